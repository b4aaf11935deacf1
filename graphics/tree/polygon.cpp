// Filled polygons and the scan-line span family.
//
// The spans of one line: the crossings of the line with the polygon's edges
// (an edge counts when its end ordinates differ and the line lies between
// them, ends included) are sorted; each pair of neighbouring crossings is a
// candidate, kept when its midpoint lies on the outline (a vertex, an edge
// along the line, a vertical edge through it) or inside the polygon (the
// edges seen from it sum to 180 degrees or more). The angle sum of a point off
// the outline is 360 times its winding number, less the angle of the edge
// that would close an open outline: the winding number comes from the signed
// crossings on the line. A midpoint between two crossings a few units of the
// last place apart may lie on the edges themselves: there the edges through
// it are seen from it, the others from the point just to its right. On a
// flat edge, and wherever the sum comes close to 180 degrees, every edge's
// angle is summed.
#include "graphics/tree/polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "graphics/colours/lut.h"
#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/tree.h"
#include "system/message.h"
#include "terminal/screen.h"

// ---------------------------------------------------------------- storing and drawing

void orbu_fillpoly(int n, const float *x, const float *y, bool vertical, bool &error) {
    orbu_store_in_open_segment(vertical ? orbu_kind_vpolygon : orbu_kind_hpolygon, "ORBU_FILLPOLY", n, x, y, error);
}

void gti_fillpoly(gt_output &o, const orbu_segment_data &e, int /*code*/) {
    if (!orbu_usable() || gt_protocol_of(o) == gt_protocol_none || e.count <= 0) return;
    if (e.lut_ref) gtx_pen(o, o.colour_id, *e.lut_ref);
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_x) {
        std::vector<std::int32_t> px(static_cast<std::size_t>(e.count)), py(static_cast<std::size_t>(e.count));
        for (int i = 0; i < e.count; ++i)
            world_to_pixel_i4(o, e.x[static_cast<std::size_t>(i)], e.y[static_cast<std::size_t>(i)],
                              px[static_cast<std::size_t>(i)], py[static_cast<std::size_t>(i)]);
        x_fill_poly(o.window.genv, e.count, px.data(), py.data());
        return;
    }
    if (p != gt_protocol_postscript && p != gt_protocol_svg && p != gt_protocol_png) return;
    const gt_driver *d = gt_driver_of(p);
    if (d && d->fill) d->fill(o, e.count, e.x.data(), e.y.data());
}

// ---------------------------------------------------------------- edge angles

namespace {
float angle_of(float a, float b, float d, float e) {
    const float cross = a * e - b * d, dot = a * d + b * e;
    if (cross == 0 && dot == 0) return 0;
    return std::atan2(cross, dot) * 57.29578f;
}
} // namespace

float gr4_bltgle(float xm, float yc, float x1, float y1, float x2, float y2) {
    return angle_of(x1 - xm, y1 - yc, x2 - xm, y2 - yc);
}

float gi4_bltgle(float xm, std::int32_t yc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const float c = static_cast<float>(yc);
    return angle_of(static_cast<float>(x1) - xm, static_cast<float>(y1) - c, static_cast<float>(x2) - xm,
                    static_cast<float>(y2) - c);
}

float gr8_bltgle(double xm, double yc, double x1, double y1, double x2, double y2) {
    return angle_of(static_cast<float>(x1 - xm), static_cast<float>(y1 - yc), static_cast<float>(x2 - xm),
                    static_cast<float>(y2 - yc));
}

// ---------------------------------------------------------------- the span engine

namespace {

// The nearest integer, halves away from zero, without a library call below
// 2^23 (where the fraction v - trunc(v) is exact); beyond, the value is whole.
inline std::int32_t nearest(float v) {
    if (!(std::fabs(v) < 8388608.0f)) return static_cast<std::int32_t>(std::round(v));
    const auto t = static_cast<std::int32_t>(v);
    const float f = v - static_cast<float>(t);
    return t + (f >= 0.5f ? 1 : 0) - (f <= -0.5f ? 1 : 0);
}

// What differs between the three members, by coordinate type.
template <class C> struct member;
template <> struct member<std::int32_t> {
    using out = std::int32_t;
    static float crossing(std::int32_t xk, std::int32_t yk, std::int32_t xn, std::int32_t yn, std::int32_t c) {
        return static_cast<float>(xk) + (static_cast<float>(c) - static_cast<float>(yk)) *
                                            (static_cast<float>(xn) - static_cast<float>(xk)) /
                                            (static_cast<float>(yn) - static_cast<float>(yk));
    }
    static std::int32_t mid(float m) { return nearest(m); }
    static out result(float v) { return nearest(v); }
    static float gle(float xm, std::int32_t c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        return gi4_bltgle(xm, c, x1, y1, x2, y2);
    }
};
template <> struct member<float> {
    using out = float;
    static float crossing(float xk, float yk, float xn, float yn, float c) {
        return xk + (c - yk) * (xn - xk) / (yn - yk);
    }
    static float mid(float m) { return m; }
    static out result(float v) { return v; }
    static float gle(float xm, float c, float x1, float y1, float x2, float y2) {
        return gr4_bltgle(xm, c, x1, y1, x2, y2);
    }
};
template <> struct member<double> {
    using out = double;
    static float crossing(double xk, double yk, double xn, double yn, double c) {
        return static_cast<float>(xk + (c - yk) * (xn - xk) / (yn - yk));
    }
    static double mid(float m) { return static_cast<double>(m); }
    static out result(float v) { return static_cast<double>(v); }
    static float gle(float xm, double c, double x1, double y1, double x2, double y2) {
        return gr8_bltgle(static_cast<double>(xm), c, x1, y1, x2, y2);
    }
};

struct crossing_t {
    float x;
    int sign;  // +1 or -1 when the half-open rule counts the edge, else 0
    int edge;  // the edge's first point
};

// Working storage of one caller (one thread).
template <class C> struct workspace {
    std::vector<crossing_t> crossings;
    std::vector<int> suffix;
    std::vector<C> vertices, verticals;
    std::vector<std::pair<C, C>> horizontals;
    std::vector<std::pair<float, float>> horizontals_f;
};

template <class C> bool within(C v, C a, C b) { return (a <= v && v <= b) || (b <= v && v <= a); }

// Crossings a few units of the last place apart, at the scale of the
// abscissae they are computed from: the midpoint may lie on the edges.
bool near(float u, float v, float scale) {
    scale = std::max(scale, std::max(std::fabs(u), std::fabs(v)));
    return std::fabs(u - v) <= 4 * std::numeric_limits<float>::epsilon() * scale;
}

// Sorts closed intervals and joins those that overlap.
template <class T> void merge_intervals(std::vector<std::pair<T, T>> &v) {
    if (v.size() < 2) return;
    std::sort(v.begin(), v.end());
    std::size_t out = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i].first <= v[out].second) v[out].second = std::max(v[out].second, v[i].second);
        else v[++out] = v[i];
    }
    v.resize(out + 1);
}

// Whether a value lies in one of the merged intervals.
template <class T> bool in_intervals(const std::vector<std::pair<T, T>> &v, T x) {
    auto it = std::upper_bound(v.begin(), v.end(), x, [](T value, const std::pair<T, T> &p) { return value < p.first; });
    return it != v.begin() && x <= std::prev(it)->second;
}

// The spans of one polygon (points s..e-1, 0-based) on the line c, through
// the edges k (from point k to k + 1) listed in active, which must hold every
// edge that meets the line.
template <class C>
void polygon_spans(const C *x, const C *y, int s, int e, const int *active, int nactive, C c, workspace<C> &w,
                   std::vector<typename member<C>::out> &starts, std::vector<typename member<C>::out> &ends) {
    using M = member<C>;
    auto &cr = w.crossings;
    cr.clear();
    w.vertices.clear();
    w.verticals.clear();
    w.horizontals.clear();
    w.horizontals_f.clear();
    float xscale = 0;
    for (int i = 0; i < nactive; ++i) {
        const int k = active[i];
        const C x1 = x[k], y1 = y[k], x2 = x[k + 1], y2 = y[k + 1];
        if (!(std::min(y1, y2) <= c && c <= std::max(y1, y2))) continue;
        xscale = std::max(xscale, std::max(std::fabs(static_cast<float>(x1)), std::fabs(static_cast<float>(x2))));
        if (y1 == c) w.vertices.push_back(x1);
        if (y2 == c) w.vertices.push_back(x2);
        if (y1 == y2) {
            w.horizontals.emplace_back(std::min(x1, x2), std::max(x1, x2));
            w.horizontals_f.emplace_back(static_cast<float>(std::min(x1, x2)), static_cast<float>(std::max(x1, x2)));
            continue;
        }
        if (x1 == x2) w.verticals.push_back(x1);
        int sign = 0;
        if (y1 < y2 && y1 <= c && c < y2) sign = 1;
        else if (y2 < y1 && y2 <= c && c < y1) sign = -1;
        cr.push_back({M::crossing(x1, y1, x2, y2, c), sign, k});
    }
    if (cr.size() < 2) return;
    std::sort(cr.begin(), cr.end(), [](const crossing_t &a, const crossing_t &b) { return a.x < b.x; });
    std::sort(w.vertices.begin(), w.vertices.end());
    std::sort(w.verticals.begin(), w.verticals.end());
    merge_intervals(w.horizontals);
    merge_intervals(w.horizontals_f);
    const std::size_t nc = cr.size();
    w.suffix.assign(nc + 1, 0);
    for (std::size_t j = nc; j-- > 0;) w.suffix[j] = w.suffix[j + 1] + cr[j].sign;

    // The edge that would close an open outline, from the last point to the first.
    const C cx1 = x[e - 1], cy1 = y[e - 1], cx2 = x[s], cy2 = y[s];
    const bool closing_spans = cy1 != cy2 && std::min(cy1, cy2) <= c && c <= std::max(cy1, cy2);
    const float closing_x = closing_spans ? M::crossing(cx1, cy1, cx2, cy2, c) : 0.0f;
    int closing_sign = 0;
    if (cy1 < cy2 && cy1 <= c && c < cy2) closing_sign = 1;
    else if (cy2 < cy1 && cy2 <= c && c < cy1) closing_sign = -1;
    const bool closing_flat = cy1 == cy2 && cy1 == c;
    const bool closing_point = cx1 == cx2 && cy1 == cy2;  // a closed outline: the edge subtends nothing

    auto on_outline = [&](C mid) {
        return std::binary_search(w.vertices.begin(), w.vertices.end(), mid) ||
               std::binary_search(w.verticals.begin(), w.verticals.end(), mid) || in_intervals(w.horizontals, mid);
    };
    // Every edge's angle, as seen from the midpoint.
    auto full_sum = [&](float m) {
        float sum = 0;
        for (int k = s; k + 1 < e; ++k) sum += M::gle(m, c, x[k], y[k], x[k + 1], y[k + 1]);
        return sum;
    };
    // The same sum at a midpoint that may lie on the edges whose crossings are
    // at it (within a few units of the last place): the other edges subtend
    // what they subtend just to its right, where the winding number is known
    // and each edge through the point is seen under 180 degrees, with the
    // sign of its direction; the edges through the point are then taken as
    // they are seen from the midpoint itself.
    auto sum_on_edges = [&](float m) {
        const float tol = 4 * std::numeric_limits<float>::epsilon() * std::max(xscale, std::fabs(m));
        const auto limit = [](C ya, C yb) { return ya < yb ? -180.0f : 180.0f; };
        const auto first = std::lower_bound(cr.begin(), cr.end(), m - tol,
                                            [](const crossing_t &p, float v) { return p.x < v; });
        const auto after = std::upper_bound(first, cr.end(), m + tol,
                                            [](float v, const crossing_t &p) { return v < p.x; });
        int winding = w.suffix[static_cast<std::size_t>(after - cr.begin())];
        float through = 0;
        for (auto it = first; it != after; ++it) {
            const int k = it->edge;
            through += M::gle(m, c, x[k], y[k], x[k + 1], y[k + 1]) - limit(y[k], y[k + 1]);
        }
        float closing = 0;
        if (!closing_point) {
            if (closing_spans && std::fabs(closing_x - m) <= tol) {
                closing = limit(cy1, cy2);
            } else {
                closing = M::gle(m, c, cx1, cy1, cx2, cy2);
                if (closing_sign != 0 && closing_x > m) winding += closing_sign;
            }
        }
        return 360.0f * static_cast<float>(winding) - closing + through;
    };

    for (std::size_t j = 1; j < nc; ++j) {
        const float a = cr[j - 1].x, b = cr[j].x;
        const float m = (a + b) / 2;
        bool inside = on_outline(M::mid(m));
        if (!inside) {
            float sum;
            if (in_intervals(w.horizontals_f, m) ||
                (closing_flat && within(m, static_cast<float>(cx1), static_cast<float>(cx2)))) {
                sum = full_sum(m);  // on a flat edge
            } else if (near(a, b, xscale) || (closing_spans && near(closing_x, m, xscale))) {
                sum = sum_on_edges(m);
            } else {
                int winding = w.suffix[j];
                if (closing_sign != 0 && closing_x > m) winding += closing_sign;
                sum = 360.0f * static_cast<float>(winding) - (closing_point ? 0.0f : M::gle(m, c, cx1, cy1, cx2, cy2));
            }
            // Close to 180 degrees only the sum itself, rounding included, decides.
            if (std::fabs(std::fabs(sum) - 180.0f) < 1.0f) sum = full_sum(m);
            inside = std::fabs(sum) >= 180.0f;
        }
        if (inside) {
            starts.push_back(M::result(a));
            ends.push_back(M::result(b));
        }
    }
}

template <class T> void merge_spans(std::vector<T> &starts, std::vector<T> &ends) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (out > 0 && ends[out - 1] == starts[i]) {
            ends[out - 1] = ends[i];
            continue;
        }
        starts[out] = starts[i];
        ends[out] = ends[i];
        ++out;
    }
    starts.resize(out);
    ends.resize(out);
}

template <class C>
void bltlis(int first, int start, int last, const std::int32_t *counts, const C *x, const C *y, C line,
            int &nspans, std::vector<typename member<C>::out> &starts, std::vector<typename member<C>::out> &ends) {
    thread_local workspace<C> w;
    thread_local std::vector<int> active;
    starts.clear();
    ends.clear();
    int s = start - 1;
    for (int p = first; p <= last; ++p) {
        const int n = counts[p - 1];
        const int e = s + std::max(n, 0);
        active.clear();
        for (int k = s; k + 1 < e; ++k)
            if (std::min(y[k], y[k + 1]) <= line && line <= std::max(y[k], y[k + 1])) active.push_back(k);
        if (!active.empty())
            polygon_spans(x, y, s, e, active.data(), static_cast<int>(active.size()), line, w, starts, ends);
        s = e;
    }
    merge_spans(starts, ends);
    nspans = static_cast<int>(starts.size());
}

} // namespace

void gi4_bltlis(int first, int start, int last, const std::int32_t *counts, const std::int32_t *x,
                const std::int32_t *y, std::int32_t line, int &nspans, std::vector<std::int32_t> &starts,
                std::vector<std::int32_t> &ends) {
    bltlis(first, start, last, counts, x, y, line, nspans, starts, ends);
}

void gr4_bltlis(int first, int start, int last, const std::int32_t *counts, const float *x, const float *y,
                float line, int &nspans, std::vector<float> &starts, std::vector<float> &ends) {
    bltlis(first, start, last, counts, x, y, line, nspans, starts, ends);
}

void gr8_bltlis(int first, int start, int last, const std::int32_t *counts, const double *x, const double *y,
                double line, int &nspans, std::vector<double> &starts, std::vector<double> &ends) {
    bltlis(first, start, last, counts, x, y, line, nspans, starts, ends);
}

// ---------------------------------------------------------------- many lines

struct gi4_span_scanner::state {
    struct polygon {
        int s = 0, e = 0;
        std::vector<int> by_low;   // edges sorted by their lower ordinate
        std::size_t next = 0;      // first edge of by_low not yet active
        std::vector<int> active;
    };
    const std::int32_t *x = nullptr, *y = nullptr;
    std::vector<polygon> polygons;
    std::int32_t last_line = 0;
    bool started = false;
    workspace<std::int32_t> w;
};

namespace {
// The edges k of points s..e-1 (from point k to k + 1) in increasing order of
// their lower ordinate, ties in order of k: a counting sort when the
// ordinates span a range not much wider than the edge count, else a sort of
// packed keys.
void sort_by_low(const std::int32_t *y, int s, int e, std::vector<int> &out) {
    out.clear();
    if (e - s < 2) return;
    const auto n = static_cast<std::size_t>(e - s - 1);
    std::int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int k = s; k + 1 < e; ++k) {
        const std::int32_t low = std::min(y[k], y[k + 1]);
        lo = std::min(lo, low);
        hi = std::max(hi, low);
    }
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    out.resize(n);
    if (range <= 4 * static_cast<std::uint64_t>(n) + 1024) {
        std::vector<int> start(static_cast<std::size_t>(range) + 1, 0);
        for (int k = s; k + 1 < e; ++k) ++start[static_cast<std::size_t>(std::min(y[k], y[k + 1]) - lo) + 1];
        for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        for (int k = s; k + 1 < e; ++k)
            out[static_cast<std::size_t>(start[static_cast<std::size_t>(std::min(y[k], y[k + 1]) - lo)]++)] = k;
        return;
    }
    std::vector<std::uint64_t> keys(n);
    for (int k = s; k + 1 < e; ++k) {
        const auto low = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::min(y[k], y[k + 1])) - lo);
        keys[static_cast<std::size_t>(k - s)] = low << 32 | static_cast<std::uint32_t>(k);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<int>(keys[i] & 0xffffffffu);
}
} // namespace

gi4_span_scanner::gi4_span_scanner(int first, int start, int last, const std::int32_t *counts,
                                   const std::int32_t *x, const std::int32_t *y)
    : s_(std::make_unique<state>()) {
    s_->x = x;
    s_->y = y;
    int s = start - 1;
    for (int p = first; p <= last; ++p) {
        state::polygon poly;
        poly.s = s;
        poly.e = s + std::max(counts[p - 1], 0);
        sort_by_low(y, poly.s, poly.e, poly.by_low);
        s = poly.e;
        s_->polygons.push_back(std::move(poly));
    }
}

gi4_span_scanner::~gi4_span_scanner() = default;

void gi4_span_scanner::spans(std::int32_t line, int &nspans, std::vector<std::int32_t> &starts,
                             std::vector<std::int32_t> &ends) {
    auto &S = *s_;
    starts.clear();
    ends.clear();
    if (S.started && line < S.last_line)
        for (auto &p : S.polygons) p.next = 0, p.active.clear();
    S.started = true;
    S.last_line = line;
    for (auto &p : S.polygons) {
        while (p.next < p.by_low.size()) {
            const int k = p.by_low[p.next];
            if (std::min(S.y[k], S.y[k + 1]) > line) break;
            p.active.push_back(k);
            ++p.next;
        }
        std::erase_if(p.active, [&](int k) { return std::max(S.y[k], S.y[k + 1]) < line; });
        if (!p.active.empty())
            polygon_spans(S.x, S.y, p.s, p.e, p.active.data(), static_cast<int>(p.active.size()), line, S.w,
                          starts, ends);
    }
    merge_spans(starts, ends);
    nspans = static_cast<int>(starts.size());
}
