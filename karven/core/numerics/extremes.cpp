#include "karven/core/numerics/extremes.h"

#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/report.h"

namespace {

// Running extremes without positions: replaced by every value not beyond
// them; a running value that is not a number (a first value) gives way too.
template <class T> inline void lower(T v, T &m) {
    if (v <= m || m != m) m = v;
}
template <class T> inline void higher(T v, T &m) {
    if (v >= m || m != m) m = v;
}

bool beyond(std::span<const double> x, std::int64_t k, std::int64_t n) {
    return k + n > static_cast<std::int64_t>(x.size());
}

template <class T> void min_max_from_first(std::span<const T> r, T &xmin, T &xmax) {
    T mn = r[0], mx = r[0];
    for (std::size_t i = 1; i < r.size(); ++i) {
        lower(r[i], mn);
        higher(r[i], mx);
    }
    xmin = mn;
    xmax = mx;
}

// A counted value is a number, so the running values never are not.
template <class T> void min_max_windowed(std::span<const T> r, T lo, T hi, T &xmin, T &xmax) {
    T mn = static_cast<T>(karven_min_start), mx = static_cast<T>(karven_max_start);
    for (const T v : r) {
        if (karven_counts(v, lo, hi)) {
            if (v <= mn) mn = v;
            if (v >= mx) mx = v;
        }
    }
    xmin = mn;
    xmax = mx;
}

template <class T>
void min3(std::string_view name, std::span<const T> x, std::int64_t k, std::int64_t nx, std::int64_t ny,
          std::int64_t nz, T lo, T hi, std::int64_t &i, std::int64_t &j, std::int64_t &l, T &xmin, int &flag) {
    if (nx < 1 || ny < 1 || nz < 1) {
        mimessage3(std::string(name) + ": No data !");
        flag = 1;
        return;
    }
    T mn = static_cast<T>(karven_min_start);
    const auto size = static_cast<std::int64_t>(x.size());
    std::int64_t p = k;
    for (std::int64_t c = 1; c <= nz; ++c) {
        for (std::int64_t b = 1; b <= ny; ++b) {
            for (std::int64_t a = 1; a <= nx; ++a, ++p) {
                if (p < 0 || p >= size) continue;
                const T v = x[static_cast<std::size_t>(p)];
                if (karven_counts(v, lo, hi) && v < mn) {
                    mn = v;
                    i = a;
                    j = b;
                    l = c;
                }
            }
        }
    }
    xmin = mn;
}

}  // namespace

namespace {

// The minimum (or the maximum) of the range from its start value.
template <bool maximum> double single_extreme(std::span<const double> x, std::int64_t k, std::int64_t n) {
    double m = maximum ? karven_max_start : karven_min_start;
    for (const double v : karven_range(x, k, n)) {
        if constexpr (maximum)
            higher(v, m);
        else
            lower(v, m);
    }
    return m;
}

// The same with the checks of n and of the size (prefix "mn1" or "mx1").
template <bool maximum>
void checked_extreme(std::string_view prefix, std::span<const double> x, std::int64_t k, std::int64_t n, double &m,
                     int &flag) {
    const std::string p(prefix);
    if (karven_fails(n < 1, p + ": No data !", 1, flag)) return;
    if (karven_fails(beyond(x, k, n), p + ": ERROR !", 2, flag)) return;
    m = single_extreme<maximum>(x, k, n);
}

}  // namespace

void mimn0(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin) {
    xmin = single_extreme<false>(x, k, n);
}

void mimn1(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin, int &flag) {
    checked_extreme<false>("mn1", x, k, n, xmin, flag);
}

void mimn2(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmin, int &flag) {
    if (karven_fails(n < 1, "mn2: No data !", 1, flag)) return;
    double mn = karven_min_start;
    for (const double v : karven_range(x, k, n))
        if (karven_counts(v, lo, hi)) lower(v, mn);
    xmin = mn;
}

void mimn3r8(std::span<const double> x, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t nz, double lo,
             double hi, std::int64_t &i, std::int64_t &j, std::int64_t &l, double &xmin, int &flag) {
    min3("mn3r8", x, k, nx, ny, nz, lo, hi, i, j, l, xmin, flag);
}

void mimn3r4(std::span<const float> x, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t nz, float lo,
             float hi, std::int64_t &i, std::int64_t &j, std::int64_t &l, float &xmin, int &flag) {
    min3("mn3r4", x, k, nx, ny, nz, lo, hi, i, j, l, xmin, flag);
}

void mimnbin(std::span<const double> x, std::int64_t n, std::int64_t w, std::int64_t &i1, std::int64_t &i2,
             double &mean, int &flag) {
    karven_fails(n < 1, "mnBin: No data !", 1, flag);
    karven_fails(w < 1, "mnBin: BIN = 0 !", 2, flag);
    if (n < w) {
        karven_terminal_line("*", {"mnBin: # data", n, " bin", w});
        flag = 3;
        return;
    }
    if (flag != 0) return;
    const auto r = karven_range(x, 0, n);
    const auto m = static_cast<std::int64_t>(r.size());
    double best = karven_min_start;
    for (std::int64_t a = 0; a + w <= m; ++a) {
        double sum = 0.0;
        for (std::int64_t b = a; b < a + w; ++b) sum += r[static_cast<std::size_t>(b)];
        if (sum < best) {
            best = sum;
            i1 = a + 1;
            i2 = a + w;
        }
    }
    if (best < karven_min_start)
        mean = best / static_cast<double>(w);
    else
        flag = 1;
}

void mimnmx0r8(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin, double &xmax) {
    const auto r = karven_range(x, k, n);
    if (!r.empty()) min_max_from_first(r, xmin, xmax);
}

void mimnmx0r8dim2(std::span<const double> x, std::int64_t nrow, std::int64_t i1, std::int64_t i2, std::int64_t j,
                   double &xmin, double &xmax) {
    const std::int64_t k = (j - 1) * nrow + i1 - 1;
    const auto r = karven_range(x, k, std::max<std::int64_t>(i2 - i1 + 1, 1));
    if (k >= 0 && !r.empty()) min_max_from_first(r, xmin, xmax);
}

void mimnmx1r8(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin, double &xmax, int &flag) {
    if (karven_fails(n < 1, "mnMx1R8: No data !", 1, flag)) return;
    mimnmx0r8(x, k, n, xmin, xmax);
}

void mimnmx1r4(std::span<const float> x, std::int64_t k, std::int64_t n, float &xmin, float &xmax, int &flag) {
    if (karven_fails(n < 1, "mnMx1R4: No data !", 1, flag)) return;
    const auto r = karven_range(x, k, n);
    if (!r.empty()) min_max_from_first(r, xmin, xmax);
}

void mimnmx2r8(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmin,
               double &xmax, int &flag) {
    if (karven_fails(n < 1, "mnMx2R8: No data !", 1, flag)) return;
    min_max_windowed(karven_range(x, k, n), lo, hi, xmin, xmax);
}

void mimnmx2r4(std::span<const float> x, std::int64_t k, std::int64_t n, float lo, float hi, float &xmin,
               float &xmax, int &flag) {
    if (karven_fails(n < 1, "mnMx2R4: No data !", 1, flag)) return;
    min_max_windowed(karven_range(x, k, n), lo, hi, xmin, xmax);
}

void mimnmx3r8(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, std::int64_t &count,
               double &xmin, double &xmax, int &flag) {
    if (karven_fails(n < 1, "mnMx3R8: No data !", 1, flag)) return;
    mimnmx4r8(x, k, n, lo, hi, count, xmin, xmax);
}

void mimnmx4r8(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, std::int64_t &count,
               double &xmin, double &xmax) {
    double mn = karven_min_start, mx = karven_max_start;
    std::int64_t c = 0;
    for (const double v : karven_range(x, k, n)) {
        if (karven_counts(v, lo, hi)) {
            ++c;
            lower(v, mn);
            higher(v, mx);
        }
    }
    count = c;
    xmin = mn;
    xmax = mx;
}

void mimnmxrg48(std::span<const double> x, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t &imin,
                std::int64_t &jmin, std::int64_t &imax, std::int64_t &jmax, double &xmin, double &xmax, int &flag) {
    karven_fails(nx <= 0 || ny <= 0, "mnMxRG48: No data !", 1, flag);
    karven_fails(nx * ny + k > static_cast<std::int64_t>(x.size()), "mnMxRG48: ERROR !", 2, flag);
    if (flag != 0 || k < 0) return;
    double mn = karven_min_start, mx = karven_max_start;
    const double *p = x.data() + k;
    for (std::int64_t j = 1; j <= ny; ++j) {
        for (std::int64_t i = 1; i <= nx; ++i, ++p) {
            const double v = *p;
            if (v < mn) {
                mn = v;
                imin = i;
                jmin = j;
            }
            if (v > mx) {
                mx = v;
                imax = i;
                jmax = j;
            }
        }
    }
    xmin = mn;
    xmax = mx;
}

void mimnmxsub2(std::span<const double> x, std::int64_t k, std::int64_t nx, std::int64_t i1, std::int64_t j1,
                std::int64_t i2, std::int64_t j2, double lo, double hi, double &xmin, double &xmax) {
    double mn = karven_min_start, mx = karven_max_start;
    for (std::int64_t j = j1; j <= j2; ++j) {
        const auto row = karven_range(x, k + (j - 1) * nx + i1 - 1, i2 - i1 + 1);
        if (k + (j - 1) * nx + i1 - 1 < 0) continue;
        for (const double v : row) {
            if (karven_counts(v, lo, hi)) {
                lower(v, mn);
                higher(v, mx);
            }
        }
    }
    xmin = mn;
    xmax = mx;
}

void mimx0(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmax) {
    xmax = single_extreme<true>(x, k, n);
}

void mimx1(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmax, int &flag) {
    checked_extreme<true>("mx1", x, k, n, xmax, flag);
}

void mimx2(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmax, int &flag) {
    if (karven_fails(n <= 0, "mx2: No data !", 1, flag)) return;
    double mx = karven_max_start;
    for (const double v : karven_range(x, k, n))
        if (karven_counts(v, lo, hi) && v > mx) mx = v;
    xmax = mx;
}

void mimx4(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmax, std::int64_t &imax, int &flag) {
    karven_fails(n <= 0, "mx4: No data !", 1, flag);
    karven_fails(beyond(x, k, n), "mx4: ERROR !", 2, flag);
    if (flag != 0 || k < 0) return;
    double mx = karven_max_start;
    std::int64_t at = 0;
    for (std::int64_t p = 1; p <= n; ++p) {
        const double v = x[static_cast<std::size_t>(k + p - 1)];
        if (v > mx) {
            mx = v;
            at = k + p;
        }
    }
    xmax = mx;
    imax = at;
}

void mimx5(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmax,
           std::int64_t &imax, int &flag) {
    if (karven_fails(n <= 0, "mx5: No data !", 1, flag)) return;
    double mx = karven_max_start;
    std::int64_t at = 0;
    const auto r = karven_range(x, k, n);
    const std::int64_t first = std::max<std::int64_t>(k, 0);
    for (std::size_t p = 0; p < r.size(); ++p) {
        const double v = r[p];
        if (karven_counts(v, lo, hi) && v > mx) {
            mx = v;
            at = first + static_cast<std::int64_t>(p) + 1;
        }
    }
    xmax = mx;
    imax = at;
}
