#include "karven/core/numerics/convolution.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karven/core/numerics/report.h"
#include "karven/mapping/normalisation.h"

namespace {

// The smallest whole number not below t, a fractional part of at most
// 1.0e-9 counting as zero.
long first_at_or_above(double t) {
    const double f = std::floor(t);
    return t - f <= 1.0e-9 ? static_cast<long>(f) : static_cast<long>(f) + 1;
}

void convolve(const char *tag, bool self, std::span<const double> data, std::span<double> S, std::span<double> W,
              std::span<const double> cf, int k, int nx, int &nplanes, int ny, int planesize, double blank,
              double lower, double upper, double wlimit, double threshold, double p, double xscale, double xsupport,
              double yscale, double ysupport, int &flag) {
    if (nplanes < 1) nplanes = 1;
    const long need = static_cast<long>(k) + static_cast<long>(nplanes) * planesize;
    const bool entry_clear = flag == 0;
    bool fits = true;
    if (static_cast<long>(S.size()) < need) {
        numerics_terminal("(A)", {std::string(tag) + ": Dimension of buffer RGS too small"});
        numerics_terminal("*", {"          ", static_cast<int>(S.size()), " <", static_cast<int>(need)});
        flag = 1;
        fits = false;
    }
    if (static_cast<long>(W.size()) < need) {
        numerics_terminal("(A)", {std::string(tag) + ": Dimension of buffer RGW too small"});
        numerics_terminal("*", {"          ", static_cast<int>(W.size()), " <", static_cast<int>(need)});
        flag = 2;
        fits = false;
    }
    if (!fits || !entry_clear) return;
    std::fill(S.begin() + k, S.begin() + need, 0.0);
    std::fill(W.begin() + k, W.begin() + need, 0.0);
    const long m = static_cast<long>(cf.size());
    // Kernel index of a distance of d pixels (1-based into cf).
    const auto index = [&](long d, double scale) { return static_cast<long>(std::floor(d * scale * p + 0.5)) + 1; };
    const std::string overload = std::string(tag) + ": Attempted to overload convolution function in ";
    // Kernel indices of the column distances that can occur, once.
    std::vector<long> xindex;
    try {
        const long dmax = std::min<long>(nx, static_cast<long>(std::floor(std::max(0.0, xsupport))) + 1);
        xindex.resize(static_cast<std::size_t>(dmax + 1));
        for (long d = 0; d <= dmax; ++d) xindex[static_cast<std::size_t>(d)] = index(d, xscale);
    } catch (...) {
        xindex.clear();
    }
    const auto column_index = [&](long d) {
        return d < static_cast<long>(xindex.size()) ? xindex[static_cast<std::size_t>(d)] : index(d, xscale);
    };
    const long input_size = static_cast<long>(data.size());
    for (int plane = 0; plane < nplanes; ++plane) {
        const long base = k + static_cast<long>(plane) * planesize;
        for (long y = 0; y < ny; ++y) {
            const long r0 = std::max(0L, first_at_or_above(y - ysupport));
            const long r1 = std::min<long>(ny - 1, static_cast<long>(std::floor(y + ysupport)));
            for (long x = 1; x <= nx; ++x) {
                const long at = base + y * nx + x - 1;
                if (at >= input_size) continue;
                const double v = data[static_cast<std::size_t>(at)];
                if (!(v < lower || v > upper)) continue;
                if (r0 > r1) continue;
                const long c0 = std::max(1L, first_at_or_above(x - xsupport));
                const long c1 = std::min<long>(nx, static_cast<long>(std::floor(x + xsupport)));
                for (long r = r0; r <= r1; ++r) {
                    const long iy = index(std::labs(y - r), yscale);
                    if (iy > m) {
                        numerics_mes_file("*", {overload + "Y at", static_cast<int>(r)});
                        continue;
                    }
                    const double cy = cf[static_cast<std::size_t>(iy - 1)];
                    double *srow = S.data() + base + r * nx - 1;
                    double *wrow = W.data() + base + r * nx - 1;
                    for (long c = c0; c <= c1; ++c) {
                        if (self && c == x && r == y) continue;
                        const long ix = column_index(std::labs(x - c));
                        if (ix > m) {
                            numerics_mes_file("*", {overload + "X at", static_cast<int>(c)});
                            continue;
                        }
                        const double w = cy * cf[static_cast<std::size_t>(ix - 1)];
                        if (threshold > 0.0 && std::fabs(w) < threshold) continue;
                        srow[c] += w * v;
                        wrow[c] += w;
                    }
                }
            }
        }
    }
    misnorm88(S, W, k, static_cast<int>(need - k), blank, wlimit, true);
}

} // namespace

void miconvsour28(std::span<const double> data, std::span<double> S, std::span<double> W, std::span<const double> cf,
                  int k, int nx, int &nplanes, int ny, int planesize, double blank, double lower, double upper,
                  double wlimit, double threshold, double p, double xscale, double xsupport, double yscale,
                  double ysupport, int &flag) {
    convolve("convSour28", false, data, S, W, cf, k, nx, nplanes, ny, planesize, blank, lower, upper, wlimit,
             threshold, p, xscale, xsupport, yscale, ysupport, flag);
}

void miconvsour282(std::span<const double> data, std::span<double> S, std::span<double> W, std::span<const double> cf,
                   int k, int nx, int &nplanes, int ny, int planesize, double blank, double lower, double upper,
                   double wlimit, double threshold, double p, double xscale, double xsupport, double yscale,
                   double ysupport, int &flag) {
    convolve("convSour282", true, data, S, W, cf, k, nx, nplanes, ny, planesize, blank, lower, upper, wlimit,
             threshold, p, xscale, xsupport, yscale, ysupport, flag);
}
