#include "karven/core/numerics/averaging.h"

#include <cmath>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/search.h"
#include "karven/core/numerics/sort.h"
#include "karven/core/numerics/report.h"

namespace {

bool blanked(double v, double lower, double upper) { return !(v < lower || v > upper); }

// A group of samples: the sums of its members and their number.
struct group {
    double x = 0, y = 0, s = 0, w = 0;
    long count = 0;
    void add(double xv, double yv, double sv, double wv) {
        x += xv;
        y += yv;
        s += sv;
        w += wv;
        ++count;
    }
};

// A group centre: position and weight (the means of its members).
struct centre {
    double x, y, s, w;
};

} // namespace

void miavxy_x(std::span<double> x, std::span<double> y, std::span<double> c, int offset, int &n, double blank,
              double lower, double upper, double tol, int &error) {
    if (tol <= 0.0) {
        mimessage3("avXY_X: Tolerance < or = 0 !");
        error = 1;
        return;
    }
    const long total = static_cast<long>(offset) + n;
    miqsortxy_x(x, y, total);
    std::vector<double> xin, yin;
    try {
        xin.resize(x.size());
    } catch (...) {
        mimessage3("avXY_X: Can't allocate xInN");
        error = 1;
        return;
    }
    try {
        yin.resize(y.size());
    } catch (...) {
        mimessage3("avXY_X: Can't allocate yInN");
        error = 1;
        return;
    }
    const auto X = [&](long i) -> double & { return x[static_cast<std::size_t>(i - 1)]; };
    const auto Y = [&](long i) -> double & { return y[static_cast<std::size_t>(i - 1)]; };
    const long room = static_cast<long>(std::min({x.size(), y.size(), c.size()}));
    long m = 0;
    long j = 1;
    while (j <= total) {
        if (blanked(X(j), lower, upper)) {
            ++j;
            continue;
        }
        if (++m > room) {
            mimessage3("avXY_X: ERROR ! Allocated buffers too small");
            error = 1;
            return;
        }
        const auto mi = static_cast<std::size_t>(m - 1);
        xin[mi] = X(j);
        yin[mi] = Y(j);
        long k = j + 1;
        while (k <= total && blanked(X(k), lower, upper)) ++k;
        if (k > total) {
            c[mi] = 1.0;
            break;
        }
        if (std::fabs(X(k) - X(j)) > tol) {
            c[mi] = 1.0;
            ++j;
            continue;
        }
        yin[mi] += Y(k);
        X(k) = blank;
        double count = 2.0;
        long next = total + 1;
        for (long i = j + 2; i <= total; ++i) {
            if (blanked(X(i), lower, upper)) continue;
            if (std::fabs(X(i) - X(j)) <= tol) {
                yin[mi] += Y(i);
                X(i) = blank;
                count += 1.0;
            } else {
                next = i;
                break;
            }
        }
        c[mi] = count;
        yin[mi] /= count;
        j = next;
    }
    n = static_cast<int>(m);
    for (long i = 0; i < m; ++i) {
        x[static_cast<std::size_t>(offset + i)] = xin[static_cast<std::size_t>(i)];
        y[static_cast<std::size_t>(offset + i)] = yin[static_cast<std::size_t>(i)];
    }
}

void miavf2nb1(std::span<double> x, std::span<double> y, std::span<double> s, std::span<double> w,
               std::span<double> gx, std::span<double> gy, std::span<double> gs, std::span<double> gw,
               std::span<int> flags, int first, int &last, double xtol, double ytol, bool merge, int &error) {
    numerics_both("*", {"avf2nb1:", first, last, xtol, ytol});
    const long count = static_cast<long>(last) - first;
    if (static_cast<long>(flags.size()) < count) {
        mimessage3("avF2NB1: Working buffers too small !");
        numerics_both("*", {"        Required", static_cast<int>(count), " available", static_cast<int>(flags.size())});
        error = 1;
        return;
    }
    if (count < 1) return;
    // Samples first+1 .. last, seen from here as 1 .. count.
    double *X = x.data() + first, *Y = y.data() + first, *S = s.data() + first, *W = w.data() + first;
    const auto part = [&](double *v) { return std::span<double>(v, static_cast<std::size_t>(count)); };
    miqsortxysw_y(part(X), part(Y), part(S), part(W), count);
    int *F = flags.data();
    const auto clear = [&] { std::fill(F, F + count, 0); };
    clear();
    // Y neighbourhood of y0: samples [a, e) with y0 - ytol <= y < y0 + ytol.
    const auto around = [&](double y0, long &a, long &e) {
        std::int64_t i = 1, j = 1;
        mifindr(count, part(Y), y0 - ytol, i);
        mifindr(count, part(Y), y0 + ytol, j);
        a = i;
        e = j;
    };
    const auto report_sample = [&](const char *text, long i) {
        numerics_both("*", {zfmt_string("(A,I6)", {text, static_cast<int>(first + i)}), X[i - 1], Y[i - 1], S[i - 1],
                            W[i - 1]});
    };
    std::vector<centre> groups;
    // Seeding.
    if (merge) {
        for (long d = 1; d <= count; ++d) {
            if (F[d - 1] != 0) continue;
            long a = 0, e = 0;
            around(Y[d - 1], a, e);
            if (e - a <= 1 && a != d) {
                numerics_both("(A,I5)", {"avF2NB1: ERROR 1 for #", static_cast<int>(first + d)});
                error = 1;
                return;
            }
            group g;
            if (e - a > 1) {
                for (long i = a; i < e; ++i) {
                    if (F[i - 1] != 0 || !(std::fabs(X[i - 1] - X[d - 1]) < xtol)) continue;
                    F[i - 1] = 1;
                    g.add(X[i - 1], Y[i - 1], 0.0, W[i - 1]);
                }
            }
            if (g.count == 0) {
                F[d - 1] = 1;
                groups.push_back({X[d - 1], Y[d - 1], 0.0, W[d - 1]});
            } else {
                const double nm = static_cast<double>(g.count);
                groups.push_back({g.x / nm, g.y / nm, 0.0, g.w / nm});
            }
        }
        for (long i = 1; i <= count; ++i) {
            if (F[i - 1] != 0) continue;
            report_sample("avF2NB1: ERROR, # ", i);
            groups.push_back({X[i - 1], Y[i - 1], 0.0, W[i - 1]});
        }
    }
    // A group's Y neighbourhood, reported when empty.
    const auto neighbourhood = [&](std::size_t gi, long &a, long &e) {
        around(groups[gi].y, a, e);
        if (a < e) return true;
        numerics_both("(A,I5)", {"avF2NB1: ERROR 2 for #", static_cast<int>(gi + 1)});
        numerics_both("*", {"       ", groups[gi].x, groups[gi].y, static_cast<int>(a), static_cast<int>(e)});
        error = 1;
        return false;
    };
    // Refinement.
    for (int pass = 1; merge && pass <= 5; ++pass) {
        clear();
        std::vector<centre> next;
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            long a = 0, e = 0;
            if (!neighbourhood(gi, a, e)) return;
            group g;
            for (long i = a; i < e; ++i) {
                if (F[i - 1] != 0 || !(std::fabs(X[i - 1] - groups[gi].x) < xtol)) continue;
                F[i - 1] = 1;
                g.add(X[i - 1], Y[i - 1], 0.0, W[i - 1]);
            }
            if (g.count == 0) continue;
            const double nm = static_cast<double>(g.count);
            next.push_back({g.x / nm, g.y / nm, 0.0, groups[gi].w});
        }
        for (long i = 1; i <= count; ++i)
            if (F[i - 1] == 0) next.push_back({X[i - 1], Y[i - 1], 0.0, W[i - 1]});
        numerics_both("*", {"avf2nb1_1: nrAv1", static_cast<int>(groups.size()), " nrAv2", static_cast<int>(next.size())});
        const bool settled = next.size() == groups.size();
        groups.swap(next);
        if (groups.empty()) {
            mimessage3("avF2NB1: ERROR !");
            error = 1;
            return;
        }
        if (settled) break;
    }
    // Final assignment.
    clear();
    const std::size_t before = groups.size();
    std::vector<centre> result;
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        long a = 0, e = 0;
        if (!neighbourhood(gi, a, e)) return;
        group g;
        bool reported = false;
        for (long i = a; i < e; ++i) {
            if (F[i - 1] != 0 || !(std::fabs(X[i - 1] - groups[gi].x) < xtol)) continue;
            F[i - 1] = 1;
            if (std::fabs(X[i - 1] - groups[gi].x) > 0.01 * xtol) {
                if (!reported)
                    numerics_both("*", {"avF2NB1:", X[i - 1], Y[i - 1], W[i - 1], " &", groups[gi].x, groups[gi].y,
                                        groups[gi].w});
                else
                    numerics_both("*", {"avF2NB1:", X[i - 1], Y[i - 1], W[i - 1]});
                reported = true;
            }
            g.add(X[i - 1], Y[i - 1], S[i - 1], W[i - 1]);
        }
        if (g.count == 0) continue;
        const double nm = static_cast<double>(g.count);
        result.push_back({g.x / nm, g.y / nm, g.s / nm, g.w / nm});
    }
    for (long i = 1; i <= count; ++i) {
        if (F[i - 1] != 0) continue;
        report_sample("avF2NB1: Include, # ", i);
        result.push_back({X[i - 1], Y[i - 1], S[i - 1], W[i - 1]});
    }
    if (result.empty()) {
        mimessage3("avF2NB1: ERROR in last iteration !");
        error = 1;
        return;
    }
    numerics_both("*", {"avf2nb1: nrAv1", static_cast<int>(before), " nrAv2", static_cast<int>(result.size())});
    for (std::size_t k = 0; k < result.size(); ++k) {
        X[k] = result[k].x;
        Y[k] = result[k].y;
        S[k] = result[k].s;
        W[k] = result[k].w;
        const std::size_t at = static_cast<std::size_t>(first) + k;
        if (at < gx.size()) gx[at] = result[k].x;
        if (at < gy.size()) gy[at] = result[k].y;
        if (at < gs.size()) gs[at] = result[k].s;
        if (at < gw.size()) gw[at] = result[k].w;
    }
    last = first + static_cast<int>(result.size());
}
