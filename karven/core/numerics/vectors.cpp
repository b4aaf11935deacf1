#include "karven/core/numerics/vectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"

namespace {

template <class A, class B> std::int64_t both(std::span<A> a, std::span<B> b, std::int64_t n) {
    return std::max<std::int64_t>(0, std::min({n, static_cast<std::int64_t>(a.size()), static_cast<std::int64_t>(b.size())}));
}

// floor(v + 0.5) as a count, kept within a range any grid can use.
std::int64_t nearest_count(double v) {
    const double r = std::floor(v + 0.5);
    return r != r ? 0 : static_cast<std::int64_t>(std::clamp(r, -1.0e15, 1.0e15));
}

template <class T>
void init_sw(std::string_view name, std::span<T> signals, std::span<T> weights, std::int64_t p, std::int64_t q,
             bool report) {
    const std::int64_t ns = std::max<std::int64_t>(p * q, 0), nw = std::max<std::int64_t>(q, 0);
    const auto ss = static_cast<std::int64_t>(signals.size()), sw = static_cast<std::int64_t>(weights.size());
    if (ns > ss || nw > sw) mimessage3(std::string(name) + ": ERROR !");
    std::fill_n(signals.begin(), std::min(ns, ss), T{0});
    std::fill_n(weights.begin(), std::min(nw, sw), T{0});
    if (report) mimessage3(std::string(name) + ": SIGNALS and WEIGHTS initialized");
}

}  // namespace

void micpi4tor8v(std::span<const std::int32_t> src, std::span<double> dst, std::int64_t n) {
    n = both(src, dst, n);
    for (std::int64_t i = 0; i < n; ++i) dst[static_cast<std::size_t>(i)] = src[static_cast<std::size_t>(i)];
}

void micpr8toi4v(std::span<const double> src, std::span<std::int32_t> dst, std::int64_t n) {
    n = both(src, dst, n);
    constexpr double top = std::numeric_limits<std::int32_t>::max(), bottom = std::numeric_limits<std::int32_t>::min();
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = src[static_cast<std::size_t>(i)];
        dst[static_cast<std::size_t>(i)] = v != v ? 0 : static_cast<std::int32_t>(std::clamp(std::trunc(v), bottom, top));
    }
}

void micpr8tor4v(std::span<const double> src, std::span<float> dst, std::int64_t n) {
    n = both(src, dst, n);
    constexpr double top = std::numeric_limits<float>::max();
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = src[static_cast<std::size_t>(i)];
        constexpr float inf = std::numeric_limits<float>::infinity();
        dst[static_cast<std::size_t>(i)] = std::fabs(v) > top ? (v > 0 ? inf : -inf) : static_cast<float>(v);
    }
}

void mifitdiff(std::span<const double> a, std::span<const double> b, std::span<double> c, std::int64_t n) {
    n = std::min(both(a, b, n), both(a, c, n));
    for (std::int64_t i = 0; i < n; ++i) {
        const auto p = static_cast<std::size_t>(i);
        c[p] = a[p] - b[p];
    }
}

void miswopr8(double &a, double &b) { std::swap(a, b); }

void miflipvec1(std::span<double> v, std::int64_t k, std::int64_t n) {
    if (n < 2 || k < 0) return;
    const auto r = karven_range(v, k, n);
    std::reverse(r.begin(), r.end());
}

void miflipvec2(std::span<const double> src, std::span<double> dst, std::int64_t k, std::int64_t n) {
    if (n < 2 || k < 0) return;
    n = std::min({n, static_cast<std::int64_t>(src.size()) - k, static_cast<std::int64_t>(dst.size()) - k});
    for (std::int64_t i = 1; i <= n; ++i)
        dst[static_cast<std::size_t>(k + n - i)] = src[static_cast<std::size_t>(k + i - 1)];
}

void miflipy4(std::span<float> data, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t np,
              std::int64_t nrp, std::int64_t plane_stride, std::int64_t pixel_stride) {
    if (ny < 2 || nx < 1) return;
    const auto size = static_cast<std::int64_t>(data.size());
    for (std::int64_t r = 0; r < nrp; ++r) {
        for (std::int64_t p = 0; p < np; ++p) {
            const std::int64_t start = k + r * pixel_stride + p * plane_stride;
            if (start < 0 || start + nx * ny > size) continue;
            float *plane = data.data() + start;
            for (std::int64_t j = 1; j <= ny / 2; ++j)
                std::swap_ranges(plane + (j - 1) * nx, plane + j * nx, plane + (ny - j) * nx);
        }
    }
}

void miinitsw4(std::span<float> signals, std::span<float> weights, std::int64_t p, std::int64_t q, bool report) {
    init_sw("initSW4", signals, weights, p, q, report);
}

void miinitsw8(std::span<double> signals, std::span<double> weights, std::int64_t p, std::int64_t q, bool report) {
    init_sw("initSW8", signals, weights, p, q, report);
}

void mivecextr1(std::span<const double> v, std::int64_t n, double &vmin, double &vmax, std::int64_t &imin,
                std::int64_t &imax) {
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(v.size()));
    if (n < 1) return;
    vmin = vmax = v[0];
    imin = imax = 1;
    for (std::int64_t i = 2; i <= n; ++i) {
        const double x = v[static_cast<std::size_t>(i - 1)];
        if (x < vmin) {
            vmin = x;
            imin = i;
        } else if (x > vmax) {
            vmax = x;
            imax = i;
        }
    }
}

void miabs(std::span<double> data, std::int64_t k, std::int64_t n, double lower, double upper, int &flag) {
    if (karven_fails(k + n > static_cast<std::int64_t>(data.size()), "abs: ERROR !", 1, flag)) return;
    for (double &v : karven_range(data, k, n))
        if (karven_counts(v, lower, upper)) v = std::fabs(v);
}

void mifitsubf(std::int64_t nx, std::int64_t ny, double dx, double dy, double resolution_x, double resolution_y,
               double field, std::int64_t &hx, std::int64_t &hy, bool small, int &flag) {
    constexpr double tiny = 1.0e-35;
    std::int64_t cx = 0, cy = 0;
    if (field > tiny) {
        cx = nearest_count(field / (2.0 * std::fabs(dx)));
        cy = nearest_count(field / (2.0 * std::fabs(dy)));
        if (cx < 2 || cy < 2) {
            hx = cx;
            hy = cy;
            mimessage3("fitSubf: FIELD too small !");
            flag = 1;
            return;
        }
    } else {
        if (!(resolution_x > tiny && resolution_y > tiny)) {
            mimessage3("fitSubf: Resolution (BEAM or SEEING) unknown !");
            flag = 2;
            return;
        }
        const double f = small ? 2.0 : 3.0;
        const auto f_int = static_cast<std::int64_t>(f);
        cx = std::max(f_int, nearest_count(f * resolution_x / std::fabs(dx)));
        cy = std::max(f_int, nearest_count(f * resolution_y / std::fabs(dy)));
    }
    hx = (std::min(nx, 2 * cx + 1) - 1) / 2;
    hy = (std::min(ny, 2 * cy + 1) - 1) / 2;
}
