#include "tasks/interpolate/interpol.h"

#include <algorithm>
#include <cmath>

float interpol_position(std::int64_t k, double xinc, double xref, double xval, double yinc,
                        double yref, double yval) {
    return static_cast<float>(yref + (xval + xinc * (static_cast<double>(k) - xref) - yval) / yinc);
}

bool interpol_inside(std::int64_t nx, double xinc, double xref, double xval, std::int64_t ny,
                     double yinc, double yref, double yval) {
    const float tol = 1e-7f;
    const float top = static_cast<float>(ny);
    for (std::int64_t k : {std::int64_t{1}, nx}) {
        const float p = interpol_position(k, xinc, xref, xval, yinc, yref, yval);
        if (p + tol < 1.0f || p - tol > top) return false;
    }
    return true;
}

void interpolate(std::span<float> out, std::int64_t nx, double xinc, double xref, double xval,
                 std::span<const float> in, std::int64_t ny, double yinc, double yref, double yval) {
    if (nx < 1 || ny < 1) return;
    // in(q), 1-based, held to the first and last channel at the ends.
    auto at = [&](std::int64_t q) -> float {
        if (q < 1) q = 1;
        if (q > ny) q = ny;
        return in[static_cast<std::size_t>(q - 1)];
    };
    const double g = std::abs(xinc / yinc);
    const float h = static_cast<float>(1.0 / (2.0 * g));
    for (std::int64_t k = 1; k <= nx; ++k) {
        const double l = yref + (xval + xinc * (static_cast<double>(k) - xref) - yval) / yinc;
        // Edges held where channel numbers still fit an integer.
        const double m = std::clamp(l + g / 2.0, -1e18, 1e18);
        const double o = std::clamp(l - g / 2.0, -1e18, 1e18);
        const auto nr = static_cast<std::int64_t>(m);
        const auto nl = static_cast<std::int64_t>(o + 1.0);
        float value;
        if (nr < nl) {
            value = static_cast<float>((nl - l) * at(nl - 1) + (l - nl + 1) * at(nl));
        } else {
            const double fo = (nl - o) * at(nl - 1) + (o - nl + 1) * at(nl);
            float s = static_cast<float>((nl - o) * (fo + at(nl)));
            std::int64_t q = nl;
            const std::int64_t last = nr - 1;
            if (last - q > 4 * (ny + 2)) {
                // A window reaching far beyond the ends: the end channels'
                // terms are counted rather than added one by one.
                const std::int64_t low = std::min<std::int64_t>(last, 0);
                if (low >= q) {
                    s += static_cast<float>(2.0 * at(1) * static_cast<double>(low - q + 1));
                    q = low + 1;
                }
                for (; q < ny && q <= last; ++q) s = s + at(q) + at(q + 1);
                if (q <= last) {
                    s += static_cast<float>(2.0 * at(ny) * static_cast<double>(last - q + 1));
                    q = last + 1;
                }
            }
            for (; q <= last; ++q) s = s + at(q) + at(q + 1);
            const double fm = (m - nr) * at(nr + 1) + (nr + 1 - m) * at(nr);
            s = static_cast<float>(s + (m - nr) * (at(nr) + fm));
            value = s * h;
        }
        out[static_cast<std::size_t>(k - 1)] = value;
    }
}
