// Gridding of randomly spaced data by Akima's bivariate interpolation
// (ACM TOMS Algorithm 526): the data points are triangulated with the
// max-min angle criterion, the partial derivatives up to the second order are
// estimated at each point from its nearest neighbours, and each grid point
// takes the value of the bivariate quintic of its triangle; outside the
// convex hull the grid gets the blank value, or the method's extrapolation.
//
// Work arrays (1-based positions as the callers know them): iwk(1..6) the
// counts, the triangles' vertices from iwk(16), the border segments (two ends
// and the triangle inside) from iwk(24·ndp + 1), the nearest points from
// iwk(27·ndp + 1); wk holds the five derivatives of each point from
// wk(8·ndp + 1).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "graphics/contours/qcont.h"
#include "graphics/contours/qcont_module.h"
#include "system/message.h"

namespace {
constexpr double collinear_tolerance = 1.0e-6;
constexpr int exchange_passes = 100;

struct point2 {
    double x, y;
};

double cross(const point2 &o, const point2 &a, const point2 &b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Smallest angle (as its sine-free measure, radians) of a triangle.
double min_angle(const point2 &a, const point2 &b, const point2 &c) {
    auto angle = [](const point2 &o, const point2 &p, const point2 &q) {
        const double ux = p.x - o.x, uy = p.y - o.y, vx = q.x - o.x, vy = q.y - o.y;
        return std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
    };
    return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}

// The triangulation: triangles counterclockwise, the border counterclockwise.
struct triangulation {
    std::vector<std::array<int, 3>> triangles;  // 0-based point numbers
    std::vector<std::array<int, 3>> border;     // a, b (hull edge a -> b) and the triangle inside
};

std::uint64_t edge_key(int a, int b) {
    const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
}

// Repeated exchange of diagonals of convex quadrilaterals while the smallest
// angle grows; at most exchange_passes passes.
void exchange_diagonals(const std::vector<point2> &p, std::vector<std::array<int, 3>> &tri) {
    for (int pass = 0; pass < exchange_passes; ++pass) {
        std::unordered_map<std::uint64_t, std::array<int, 2>> edges;
        edges.reserve(tri.size() * 3);
        for (int t = 0; t < static_cast<int>(tri.size()); ++t)
            for (int k = 0; k < 3; ++k) {
                auto [it, fresh] = edges.try_emplace(edge_key(tri[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)],
                                                               tri[static_cast<std::size_t>(t)][static_cast<std::size_t>((k + 1) % 3)]),
                                                      std::array<int, 2>{t, -1});
                if (!fresh) it->second[1] = t;
            }
        std::vector<char> touched(tri.size(), 0);
        bool changed = false;
        for (const auto &[key, pair] : edges) {
            const int t1 = pair[0], t2 = pair[1];
            if (t2 < 0 || touched[static_cast<std::size_t>(t1)] || touched[static_cast<std::size_t>(t2)]) continue;
            const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
            auto third = [&](int t) {
                for (int v : tri[static_cast<std::size_t>(t)])
                    if (v != a && v != b) return v;
                return -1;
            };
            const int c = third(t1), d = third(t2);
            const auto &A = p[static_cast<std::size_t>(a)], &B = p[static_cast<std::size_t>(b)];
            const auto &C = p[static_cast<std::size_t>(c)], &D = p[static_cast<std::size_t>(d)];
            // The new diagonal c-d must split the quadrilateral into two proper triangles.
            const double s1 = cross(C, D, A), s2 = cross(C, D, B);
            if (!(s1 * s2 < 0)) continue;
            const double old_min = std::min(min_angle(A, B, C), min_angle(A, B, D));
            const double new_min = std::min(min_angle(C, D, A), min_angle(C, D, B));
            if (!(new_min > old_min * (1.0 + collinear_tolerance))) continue;
            // (c, d, a) and (d, c, b) counterclockwise.
            if (s1 > 0) tri[static_cast<std::size_t>(t1)] = {c, d, a}, tri[static_cast<std::size_t>(t2)] = {d, c, b};
            else tri[static_cast<std::size_t>(t1)] = {d, c, a}, tri[static_cast<std::size_t>(t2)] = {c, d, b};
            touched[static_cast<std::size_t>(t1)] = touched[static_cast<std::size_t>(t2)] = 1;
            changed = true;
        }
        if (!changed) return;
    }
}

// Triangulates the points; irec 1, 3 (collinear) or 4 (identical, with the
// point numbers from 1).
int contng(const std::vector<point2> &p, triangulation &out, int &same1, int &same2) {
    const int n = static_cast<int>(p.size());
    // Identical points: the first pair in the order of the points.
    {
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int i, int j) {
            const auto &a = p[static_cast<std::size_t>(i)], &b = p[static_cast<std::size_t>(j)];
            return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : i < j;
        });
        same1 = same2 = -1;
        for (std::size_t k = 1; k < order.size(); ++k) {
            const auto &a = p[static_cast<std::size_t>(order[k - 1])], &b = p[static_cast<std::size_t>(order[k])];
            if (a.x == b.x && a.y == b.y) {
                const int i = std::min(order[k - 1], order[k]), j = std::max(order[k - 1], order[k]);
                if (same1 < 0 || i < same1 || (i == same1 && j < same2)) same1 = i, same2 = j;
            }
        }
        if (same1 >= 0) {
            ++same1, ++same2;
            return 4;
        }
    }
    // The closest pair starts; the others follow by their distance from its middle.
    int i1 = 0, i2 = 1;
    {
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int i, int j) { return p[static_cast<std::size_t>(i)].x < p[static_cast<std::size_t>(j)].x; });
        double best = INFINITY;
        for (std::size_t a = 0; a < order.size(); ++a)
            for (std::size_t b = a + 1; b < order.size(); ++b) {
                const auto &P = p[static_cast<std::size_t>(order[a])], &Q = p[static_cast<std::size_t>(order[b])];
                const double dx = Q.x - P.x;
                if (dx * dx >= best) break;
                const double d = dx * dx + (Q.y - P.y) * (Q.y - P.y);
                if (d < best) best = d, i1 = std::min(order[a], order[b]), i2 = std::max(order[a], order[b]);
            }
    }
    const point2 mid{(p[static_cast<std::size_t>(i1)].x + p[static_cast<std::size_t>(i2)].x) / 2,
                     (p[static_cast<std::size_t>(i1)].y + p[static_cast<std::size_t>(i2)].y) / 2};
    std::vector<int> rest;
    for (int i = 0; i < n; ++i)
        if (i != i1 && i != i2) rest.push_back(i);
    auto dist = [&](int i) {
        const double dx = p[static_cast<std::size_t>(i)].x - mid.x, dy = p[static_cast<std::size_t>(i)].y - mid.y;
        return dx * dx + dy * dy;
    };
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return dist(a) < dist(b); });
    const point2 &A = p[static_cast<std::size_t>(i1)], &B = p[static_cast<std::size_t>(i2)];
    const double lab = std::hypot(B.x - A.x, B.y - A.y);
    std::size_t first = rest.size();
    for (std::size_t k = 0; k < rest.size(); ++k) {
        const point2 &C = p[static_cast<std::size_t>(rest[k])];
        if (std::fabs(cross(A, B, C)) > collinear_tolerance * lab * std::hypot(C.x - A.x, C.y - A.y)) {
            first = k;
            break;
        }
    }
    if (first == rest.size()) return 3;
    const int i3 = rest[first];
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(first));
    // The hull as a cycle of points, counterclockwise.
    std::vector<int> next(static_cast<std::size_t>(n), -1);
    std::vector<std::array<int, 3>> &tri = out.triangles;
    tri.clear();
    if (cross(A, B, p[static_cast<std::size_t>(i3)]) > 0) {
        tri.push_back({i1, i2, i3});
        next[static_cast<std::size_t>(i1)] = i2, next[static_cast<std::size_t>(i2)] = i3, next[static_cast<std::size_t>(i3)] = i1;
    } else {
        tri.push_back({i1, i3, i2});
        next[static_cast<std::size_t>(i1)] = i3, next[static_cast<std::size_t>(i3)] = i2, next[static_cast<std::size_t>(i2)] = i1;
    }
    int start = i1;
    for (int q : rest) {
        const point2 &Q = p[static_cast<std::size_t>(q)];
        // The hull edges seen from the new point form one chain.
        std::vector<int> hull;
        for (int v = start;;) {
            hull.push_back(v);
            v = next[static_cast<std::size_t>(v)];
            if (v == start) break;
        }
        const std::size_t h = hull.size();
        std::vector<char> seen(h, 0);
        bool any = false;
        std::size_t best = 0;
        double most = INFINITY;
        for (std::size_t k = 0; k < h; ++k) {
            const double c = cross(p[static_cast<std::size_t>(hull[k])], p[static_cast<std::size_t>(hull[(k + 1) % h])], Q);
            if (c < 0) seen[k] = 1, any = true;
            if (c < most) most = c, best = k;
        }
        if (!any) seen[best] = 1;  // on the hull within rounding
        std::size_t k0 = 0;  // the start of the chain
        for (std::size_t k = 0; k < h; ++k)
            if (seen[k] && !seen[(k + h - 1) % h]) {
                k0 = k;
                break;
            }
        std::size_t k = k0;
        while (seen[k]) {
            const int a = hull[k], b = hull[(k + 1) % h];
            tri.push_back({b, a, q});
            k = (k + 1) % h;
            if (k == k0) break;
        }
        const int first_vertex = hull[k0], last_vertex = hull[k];
        next[static_cast<std::size_t>(first_vertex)] = q;
        next[static_cast<std::size_t>(q)] = last_vertex;
        start = first_vertex;
    }
    exchange_diagonals(p, tri);
    // Border segments with their triangles.
    std::unordered_map<std::uint64_t, int> owner;
    owner.reserve(tri.size() * 3);
    for (int t = 0; t < static_cast<int>(tri.size()); ++t)
        for (int k = 0; k < 3; ++k)
            owner[(static_cast<std::uint64_t>(tri[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)]) << 32) |
                  static_cast<std::uint64_t>(tri[static_cast<std::size_t>(t)][static_cast<std::size_t>((k + 1) % 3)])] = t;
    out.border.clear();
    for (int v = start;;) {
        const int w = next[static_cast<std::size_t>(v)];
        const auto it = owner.find((static_cast<std::uint64_t>(v) << 32) | static_cast<std::uint64_t>(w));
        out.border.push_back({v, w, it == owner.end() ? 0 : it->second});
        v = w;
        if (v == start) break;
    }
    return 1;
}

// The ncp nearest points of every point (iwk layout: ncp per point).
void condet(const std::vector<point2> &p, int ncp, std::int32_t *lists) {
    const int n = static_cast<int>(p.size());
    // Points sorted by x: the search widens from a point until the strip
    // cannot hold nearer points.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int i, int j) { return p[static_cast<std::size_t>(i)].x < p[static_cast<std::size_t>(j)].x; });
    std::vector<int> rank(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) rank[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k;
    std::vector<std::pair<double, int>> best;
    for (int i = 0; i < n; ++i) {
        const point2 &P = p[static_cast<std::size_t>(i)];
        best.clear();
        auto consider = [&](int j) {
            const double d = (p[static_cast<std::size_t>(j)].x - P.x) * (p[static_cast<std::size_t>(j)].x - P.x) +
                             (p[static_cast<std::size_t>(j)].y - P.y) * (p[static_cast<std::size_t>(j)].y - P.y);
            const std::pair<double, int> e{d, j};
            if (static_cast<int>(best.size()) < ncp) {
                best.insert(std::upper_bound(best.begin(), best.end(), e), e);
            } else if (e < best.back()) {
                best.pop_back();
                best.insert(std::upper_bound(best.begin(), best.end(), e), e);
            }
        };
        int lo = rank[static_cast<std::size_t>(i)] - 1, hi = rank[static_cast<std::size_t>(i)] + 1;
        while (lo >= 0 || hi < n) {
            const double limit = static_cast<int>(best.size()) < ncp ? INFINITY : best.back().first;
            bool go_on = false;
            if (lo >= 0) {
                const double dx = P.x - p[static_cast<std::size_t>(order[static_cast<std::size_t>(lo)])].x;
                if (dx * dx <= limit) consider(order[static_cast<std::size_t>(lo--)]), go_on = true;
                else lo = -1;
            }
            if (hi < n) {
                const double dx = p[static_cast<std::size_t>(order[static_cast<std::size_t>(hi)])].x - P.x;
                if (dx * dx <= limit) consider(order[static_cast<std::size_t>(hi++)]), go_on = true;
                else hi = n;
            }
            if (!go_on) break;
        }
        for (int k = 0; k < ncp; ++k)
            lists[static_cast<std::size_t>(i) * static_cast<std::size_t>(ncp) + static_cast<std::size_t>(k)] =
                best[static_cast<std::size_t>(k)].second + 1;
    }
}

// The five partial derivatives of each point from the planes through it and
// pairs of its nearest points.
void conint(const std::vector<point2> &p, const float *z, int ncp, const std::int32_t *lists, float *pd) {
    const int n = static_cast<int>(p.size());
    auto gradient = [&](int i, auto value, double &gx, double &gy) {
        double nx = 0, ny = 0, nz = 0;
        const std::int32_t *near = lists + static_cast<std::size_t>(i) * static_cast<std::size_t>(ncp);
        const point2 &P = p[static_cast<std::size_t>(i)];
        const double v0 = value(i);
        for (int a = 0; a < ncp - 1; ++a) {
            const int j = near[a] - 1;
            const double dx1 = p[static_cast<std::size_t>(j)].x - P.x, dy1 = p[static_cast<std::size_t>(j)].y - P.y, dz1 = value(j) - v0;
            for (int b = a + 1; b < ncp; ++b) {
                const int k = near[b] - 1;
                const double dx2 = p[static_cast<std::size_t>(k)].x - P.x, dy2 = p[static_cast<std::size_t>(k)].y - P.y,
                             dz2 = value(k) - v0;
                double cx = dy1 * dz2 - dz1 * dy2, cy = dz1 * dx2 - dx1 * dz2, cz = dx1 * dy2 - dy1 * dx2;
                if (cz < 0) cx = -cx, cy = -cy, cz = -cz;
                nx += cx, ny += cy, nz += cz;
            }
        }
        gx = nz != 0 ? -nx / nz : 0;
        gy = nz != 0 ? -ny / nz : 0;
    };
    for (int i = 0; i < n; ++i) {
        double gx, gy;
        gradient(i, [&](int k) { return static_cast<double>(z[k]); }, gx, gy);
        pd[5 * i] = static_cast<float>(gx);
        pd[5 * i + 1] = static_cast<float>(gy);
    }
    for (int i = 0; i < n; ++i) {
        double xx, xy, yx, yy;
        gradient(i, [&](int k) { return static_cast<double>(pd[5 * k]); }, xx, xy);
        gradient(i, [&](int k) { return static_cast<double>(pd[5 * k + 1]); }, yx, yy);
        pd[5 * i + 2] = static_cast<float>(xx);
        pd[5 * i + 3] = static_cast<float>((xy + yx) / 2);
        pd[5 * i + 4] = static_cast<float>(yy);
    }
}

// The quintic of one triangle in its own (u, v) coordinates.
struct quintic {
    double x0 = 0, y0 = 0, ap = 0, bp = 0, cp = 0, dp = 0;
    double p00 = 0, p10 = 0, p20 = 0, p30 = 0, p40 = 0, p50 = 0, p01 = 0, p11 = 0, p21 = 0, p31 = 0, p41 = 0, p02 = 0,
           p12 = 0, p22 = 0, p32 = 0, p03 = 0, p13 = 0, p23 = 0, p04 = 0, p14 = 0, p05 = 0;

    void set(const std::array<point2, 3> &v, const std::array<double, 3> &zv, const std::array<std::array<double, 5>, 3> &pd) {
        x0 = v[0].x, y0 = v[0].y;
        const double a = v[1].x - x0, b = v[2].x - x0, c = v[1].y - y0, d = v[2].y - y0;
        const double dlt = a * d - b * c;
        ap = d / dlt, bp = -b / dlt, cp = -c / dlt, dp = a / dlt;
        double zu[3], zvv_[3], zuu[3], zuv[3], zvv[3];
        for (int k = 0; k < 3; ++k) {
            const auto &q = pd[static_cast<std::size_t>(k)];
            zu[k] = a * q[0] + c * q[1];
            zvv_[k] = b * q[0] + d * q[1];
            zuu[k] = a * a * q[2] + 2 * a * c * q[3] + c * c * q[4];
            zuv[k] = a * b * q[2] + (a * d + b * c) * q[3] + c * d * q[4];
            zvv[k] = b * b * q[2] + 2 * b * d * q[3] + d * d * q[4];
        }
        const double *zvd = zvv_;
        p00 = zv[0], p10 = zu[0], p01 = zvd[0], p20 = 0.5 * zuu[0], p11 = zuv[0], p02 = 0.5 * zvv[0];
        double h1 = zv[1] - p00 - p10 - p20, h2 = zu[1] - p10 - zuu[0], h3 = zuu[1] - zuu[0];
        p30 = 10 * h1 - 4 * h2 + 0.5 * h3;
        p40 = -15 * h1 + 7 * h2 - h3;
        p50 = 6 * h1 - 3 * h2 + 0.5 * h3;
        h1 = zv[2] - p00 - p01 - p02, h2 = zvd[2] - p01 - zvv[0], h3 = zvv[2] - zvv[0];
        p03 = 10 * h1 - 4 * h2 + 0.5 * h3;
        p04 = -15 * h1 + 7 * h2 - h3;
        p05 = 6 * h1 - 3 * h2 + 0.5 * h3;
        const double lu = std::sqrt(a * a + c * c), lv = std::sqrt(b * b + d * d);
        const double thxu = std::atan2(c, a), thuv = std::atan2(d, b) - thxu, csuv = std::cos(thuv);
        p41 = 5 * lv * csuv / lu * p50;
        p14 = 5 * lu * csuv / lv * p05;
        h1 = zvd[1] - p01 - p11 - p41, h2 = zuv[1] - p11 - 4 * p41;
        p21 = 3 * h1 - h2;
        p31 = -2 * h1 + h2;
        h1 = zu[2] - p10 - p11 - p14, h2 = zuv[2] - p11 - 4 * p14;
        p12 = 3 * h1 - h2;
        p13 = -2 * h1 + h2;
        const double thus = std::atan2(d - c, b - a) - thxu, thsv = thuv - thus;
        const double aa = std::sin(thsv) / lu, bb = -std::cos(thsv) / lu, cc = std::sin(thus) / lv, dd = std::cos(thus) / lv;
        const double ac = aa * cc, ad = aa * dd, bc = bb * cc;
        const double g1 = aa * ac * (3 * bc + 2 * ad), g2 = cc * ac * (3 * ad + 2 * bc);
        h1 = -aa * aa * aa * (5 * aa * bb * p50 + (4 * bc + ad) * p41) - cc * cc * cc * (5 * cc * dd * p05 + (4 * ad + bc) * p14);
        h2 = 0.5 * zvv[1] - p02 - p12;
        h3 = 0.5 * zuu[2] - p20 - p21;
        p22 = (g1 + g2) != 0 ? (g1 * h2 + g2 * h3 - h1) / (g1 + g2) : 0;
        p32 = h2 - p22;
        p23 = h3 - p22;
    }
    double at(double x, double y) const {
        const double dx = x - x0, dy = y - y0;
        const double u = ap * dx + bp * dy, v = cp * dx + dp * dy;
        const double q0 = p00 + v * (p01 + v * (p02 + v * (p03 + v * (p04 + v * p05))));
        const double q1 = p10 + v * (p11 + v * (p12 + v * (p13 + v * p14)));
        const double q2 = p20 + v * (p21 + v * (p22 + v * p23));
        const double q3 = p30 + v * (p31 + v * p32);
        const double q4 = p40 + v * p41;
        return q0 + u * (q1 + u * (q2 + u * (q3 + u * (q4 + u * p50))));
    }
};

// The point locator: triangles sorted into cells of the data's bounding box.
struct locator {
    double x0 = 0, y0 = 0, cw = 1, ch = 1;
    int cells = 1;
    std::vector<std::vector<int>> lists;
    void build(const std::vector<point2> &p, const std::int32_t *tri, int nt) {
        double x1 = INFINITY, x2 = -INFINITY, y1 = INFINITY, y2 = -INFINITY;
        for (const auto &q : p) x1 = std::min(x1, q.x), x2 = std::max(x2, q.x), y1 = std::min(y1, q.y), y2 = std::max(y2, q.y);
        cells = std::max(3, static_cast<int>(std::sqrt(static_cast<double>(nt) / 2.0)));
        x0 = x1, y0 = y1;
        cw = (x2 - x1) / cells, ch = (y2 - y1) / cells;
        if (!(cw > 0)) cw = 1;
        if (!(ch > 0)) ch = 1;
        lists.assign(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells), {});
        for (int t = 0; t < nt; ++t) {
            double a = INFINITY, b = -INFINITY, c = INFINITY, d = -INFINITY;
            for (int k = 0; k < 3; ++k) {
                const auto &q = p[static_cast<std::size_t>(tri[3 * t + k] - 1)];
                a = std::min(a, q.x), b = std::max(b, q.x), c = std::min(c, q.y), d = std::max(d, q.y);
            }
            const int i1 = cell_x(a), i2 = cell_x(b), j1 = cell_y(c), j2 = cell_y(d);
            for (int j = j1; j <= j2; ++j)
                for (int i = i1; i <= i2; ++i) lists[static_cast<std::size_t>(j * cells + i)].push_back(t);
        }
    }
    int cell_x(double x) const { return std::clamp(static_cast<int>(std::floor((x - x0) / cw)), 0, cells - 1); }
    int cell_y(double y) const { return std::clamp(static_cast<int>(std::floor((y - y0) / ch)), 0, cells - 1); }
};

bool inside(const std::vector<point2> &p, const std::int32_t *tri, int t, const point2 &q) {
    const point2 &a = p[static_cast<std::size_t>(tri[3 * t] - 1)], &b = p[static_cast<std::size_t>(tri[3 * t + 1] - 1)],
                 &c = p[static_cast<std::size_t>(tri[3 * t + 2] - 1)];
    const double area = cross(a, b, c);
    const double eps = -1e-12 * std::fabs(area);
    return cross(a, b, q) >= eps && cross(b, c, q) >= eps && cross(c, a, q) >= eps;
}

locator cells_of_triangles;
} // namespace

void gridset(std::int32_t ncp, float blank, const bool (&flags)[7]) {
    conbdn();
    qcont_contour.ncp = ncp;
    qcont_gridder.rblank = blank;
    qcont_gridder.lextrp = flags[0];
    qcont_contour.loaded = flags[1];
    qcont_contour.repeat = flags[2];
    qcont_contour.look = flags[4];
    qcont_contour.pldvls = flags[6];
}

void gridini(std::int32_t nx, double xref, double xval, double xinc, std::int32_t ny, double yref, double yval,
             double yinc) {
    conbdn();
    auto &C = qcont_contour;
    C.ixmax = nx, C.iymax = ny;
    C.xstart = static_cast<float>(xval + (1.0 - xref) * xinc), C.xstep = static_cast<float>(xinc);
    C.ystart = static_cast<float>(yval + (1.0 - yref) * yinc), C.ystep = static_cast<float>(yinc);
}

void gridran(const float *x, const float *y, const float *z, std::int32_t ndp, float *wk, std::int32_t *iwk, float *zi,
             qcont_pen pdraw, qcont_pen pmove, qcont_write pwrite, bool &error) {
    auto &C = qcont_contour;
    error = false;
    C.nit = 0;
    C.irec = 1;
    if (C.ncp > C.ncpsz || C.ncp < 2) {
        qcont_message(seve.e, "RANDOM", "Invalid number of neighbours");
        error = true;
        return;
    }
    if (ndp < C.ncp) {
        qcont_message(seve.e, "RANDOM", "Too few data points");
        error = true;
        return;
    }
    const auto n = static_cast<std::size_t>(ndp);
    iwk[0] = ndp, iwk[1] = C.ncp, iwk[2] = 1;
    std::int32_t *tri = iwk + 15;
    std::int32_t *border = iwk + 24 * n;
    std::int32_t *lists = iwk + 27 * n;
    float *pd = wk + 8 * n;
    std::vector<point2> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = {x[i], y[i]};
    if (!C.repeat) {
        qcont_message(seve.i, "RANDOM", "Triangulating ... ");
        triangulation t;
        int same1 = 0, same2 = 0;
        C.irec = contng(p, t, same1, same2);
        if (C.irec == 3) {
            qcont_message(seve.e, "RANDOM", "All data points are collinear");
            error = true;
            return;
        }
        if (C.irec == 4) {
            char text[96];
            std::snprintf(text, sizeof text, "Identical input data points found at %5d and %5d", same1, same2);
            qcont_message(seve.e, "RANDOM", text);
            error = true;
            return;
        }
        C.nt = static_cast<std::int32_t>(t.triangles.size());
        C.nl = static_cast<std::int32_t>(t.border.size());
        for (std::size_t k = 0; k < t.triangles.size(); ++k)
            for (std::size_t j = 0; j < 3; ++j) tri[3 * k + j] = t.triangles[k][j] + 1;
        for (std::size_t k = 0; k < t.border.size(); ++k)
            border[3 * k] = t.border[k][0] + 1, border[3 * k + 1] = t.border[k][1] + 1, border[3 * k + 2] = t.border[k][2] + 1;
        iwk[4] = C.nt, iwk[5] = C.nl;
        qcont_message(seve.i, "RANDOM", "Finding neighbours ...");
        condet(p, C.ncp, lists);
    }
    if (!C.loaded) {
        qcont_message(seve.i, "RANDOM", "Gridding ... ");
        conint(p, z, C.ncp, lists, pd);
        C.nt = iwk[4], C.nl = iwk[5];
        qcont_message(seve.i, "RANDOM", "Interpolating ...");
        cells_of_triangles.build(p, tri, C.nt);
        C.nit = 1;
        quintic poly;
        C.itpv = 0;
        auto prepare = [&](int t) {  // t from 1
            std::array<point2, 3> v;
            std::array<double, 3> zv;
            std::array<std::array<double, 5>, 3> d;
            for (std::size_t k = 0; k < 3; ++k) {
                const int i = tri[3 * (t - 1) + static_cast<int>(k)] - 1;
                v[k] = p[static_cast<std::size_t>(i)];
                zv[k] = z[i];
                for (std::size_t m = 0; m < 5; ++m) d[k][m] = pd[5 * i + static_cast<int>(m)];
            }
            poly.set(v, zv, d);
            C.itpv = t;
        };
        auto value_at = [&](double xi, double yi) -> float {
            const point2 q{xi, yi};
            if (C.itpv > 0 && inside(p, tri, C.itpv - 1, q)) return static_cast<float>(poly.at(xi, yi));
            const locator &L = cells_of_triangles;
            const bool in_box = xi >= L.x0 && yi >= L.y0 && xi <= L.x0 + L.cw * L.cells && yi <= L.y0 + L.ch * L.cells;
            if (in_box)
                for (int t : L.lists[static_cast<std::size_t>(L.cell_y(yi) * L.cells + L.cell_x(xi))])
                    if (inside(p, tri, t, q)) {
                        prepare(t + 1);
                        return static_cast<float>(poly.at(xi, yi));
                    }
            if (!qcont_gridder.lextrp) return qcont_gridder.rblank;
            // Beyond a border segment: the triangle inside it; beyond a vertex: its
            // second-degree Taylor polynomial.
            for (int k = 0; k < C.nl; ++k) {
                const point2 &a = p[static_cast<std::size_t>(border[3 * k] - 1)], &b = p[static_cast<std::size_t>(border[3 * k + 1] - 1)];
                if (cross(a, b, q) >= 0) continue;
                const double ex = b.x - a.x, ey = b.y - a.y;
                const double s = ((q.x - a.x) * ex + (q.y - a.y) * ey) / (ex * ex + ey * ey);
                if (s < 0 || s > 1) continue;
                if (C.itpv != border[3 * k + 2]) prepare(border[3 * k + 2]);
                // The triangle's value and its first two derivatives across the
                // segment, at the foot of the point, carried out by a parabola.
                const double len = std::sqrt(ex * ex + ey * ey);
                const double nx = ey / len, ny = -ex / len;  // outwards
                const double fx = a.x + s * ex, fy = a.y + s * ey;
                const double t = (q.x - fx) * nx + (q.y - fy) * ny, h = 1e-3 * len;
                const double f0 = poly.at(fx, fy), f1 = poly.at(fx - h * nx, fy - h * ny),
                             f2 = poly.at(fx - 2 * h * nx, fy - 2 * h * ny);
                const double d1 = (3 * f0 - 4 * f1 + f2) / (2 * h), d2 = (f0 - 2 * f1 + f2) / (h * h);
                return static_cast<float>(f0 + t * d1 + 0.5 * t * t * d2);
            }
            int nearest = border[0] - 1;
            double best = INFINITY;
            for (int k = 0; k < C.nl; ++k) {
                const point2 &a = p[static_cast<std::size_t>(border[3 * k] - 1)];
                const double d = (a.x - xi) * (a.x - xi) + (a.y - yi) * (a.y - yi);
                if (d < best) best = d, nearest = border[3 * k] - 1;
            }
            const float *q5 = pd + 5 * nearest;
            const double dx = xi - p[static_cast<std::size_t>(nearest)].x, dy = yi - p[static_cast<std::size_t>(nearest)].y;
            return static_cast<float>(z[nearest] + q5[0] * dx + q5[1] * dy +
                                      0.5 * q5[2] * dx * dx + q5[3] * dx * dy + 0.5 * q5[4] * dy * dy);
        };
        float yj = C.ystart;
        for (int j = 1; j <= C.iymax; ++j) {
            float xi = C.xstart;
            float *row = zi + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(C.ixmax);
            for (int i = 1; i <= C.ixmax; ++i) {
                row[i - 1] = value_at(xi, yj);
                xi += C.xstep;
            }
            yj += C.ystep;
        }
    }
    if (C.pldvls)
        for (std::size_t k = 0; k < n; ++k) {
            float v = z[k], a = y[k], b = x[k];
            pwrite(v, a, b);
        }
    if (C.look)
        for (int t = 0; t < C.nt; ++t) {
            float ys[3], xs[3];
            for (int k = 0; k < 3; ++k) {
                const int i = tri[3 * t + k] - 1;
                xs[k] = x[i], ys[k] = y[i];
            }
            pmove(ys[2], xs[2]);
            pdraw(ys[1], xs[1]);
            pdraw(ys[0], xs[0]);
            pdraw(ys[2], xs[2]);
        }
}
