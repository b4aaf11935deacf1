#include "karven/core/numerics/vector_stats.h"

#include <algorithm>
#include <cmath>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/means.h"
#include "karven/core/numerics/windowed_stats.h"
#include "karven/core/report.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"

void mirmsneg0(std::span<const double> x, std::int64_t n, double &rms, int &flag) {
    rms = 0.0;
    std::int64_t m = 0;
    for (const double v : karven_range(x, 0, n)) {
        if (v <= 0.0) {
            ++m;
            rms += v * v;
        }
    }
    karven_fails(n <= 0 || m <= 1, "rmsNeg0: No usable data !", 1, flag);
    karven_fails(rms <= 1.0e-35, "rmsNeg0: No noise in the data !", 2, flag);
    if (flag == 0) rms = std::sqrt(2.0 * rms / static_cast<double>(2 * m - 1));
}

void mimeanrmssum4(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                   double &rms, double &sum, std::int64_t &count, int &flag) {
    sum = 0.0;
    count = 0;
    const auto none = [&] {
        mean = 0.0;
        mimessage3("meanRMSsum4: Only blanked data !");
        flag = 1;
    };
    if (n <= 0) {
        none();
        return;
    }
    const auto w = karven_windowed_mean_rms(karven_range(x, k, n), lo, hi, mean, rms);
    sum = w.sum;
    count = w.count;
    if (count == 0) none();
}

void mixymnmx8(std::span<const double> x, std::span<const double> y, std::int64_t k, std::int64_t n, double lo,
               double hi, double &xmin, double &xmax, double &ymin, double &ymax, int &flag) {
    if (karven_fails(n < 1, "xyMnMx8: No data !", 1, flag)) return;
    std::int64_t count = 0;
    mimnmx4r8(x, k, n, lo, hi, count, xmin, xmax);
    mimnmx4r8(y, k, n, lo, hi, count, ymin, ymax);
}

void mirmsoo(std::span<const double> data, std::span<double> work, std::int64_t lhead, std::int64_t nx,
             std::int64_t ny, std::int64_t nz, std::int64_t nd, std::int64_t ndrp, double /*blank*/, double lo,
             double hi, bool /*timeseries*/, bool /*listing*/, std::int64_t irp, double clip, int &flag) {
    karven_terminal_line("*", {"rmsoo: rp", irp, " valRMS", clip});
    const std::int64_t first = lhead + ndrp * (irp - 1);
    if (irp < 1 || ndrp < 1 || first < 0 || first + ndrp > static_cast<std::int64_t>(data.size()) ||
        ndrp > static_cast<std::int64_t>(work.size())) {
        mimessage3("rmsOO: Receiver pixel outside the data !");
        flag = 1;
        return;
    }
    std::copy_n(data.begin() + first, ndrp, work.begin());
    const double major = karven_tdhea.hpbwmajorigas, minor = karven_tdhea.hpbwminorigas;
    const double limit =
        std::fabs(major) >= 1.0e-35 && std::fabs(minor) >= 1.0e-35 ? std::sqrt(major * minor) / 3.0 : 3.0;
    const std::span<const double> block(work.data(), static_cast<std::size_t>(ndrp));
    const std::int64_t rows = std::min<std::int64_t>(ny, karven_max_subscans);
    const auto offset = [](std::int64_t j) { return karven_subspar.x1[static_cast<std::size_t>(j - 1)]; };
    double on_mean = 0.0, on_rms = 0.0, off_mean = 0.0, off_rms = 0.0;
    std::int64_t h = 0, k = 0;
    for (std::int64_t l = 1; l <= nz; ++l) {
        for (std::int64_t j = 1; j <= rows; ++j) {
            double mean = 0.0, rms = 0.0;
            std::int64_t count = 0;
            int e = 0;
            mimeanrms4(block, (l - 1) * nd + (j - 1) * nx, nx, lo, hi, mean, rms, count, e);
            if (e != 0) continue;
            if (std::fabs(offset(j) - offset(1)) < limit) {
                on_mean += mean;
                on_rms += rms;
                ++h;
            } else {
                off_mean += mean;
                off_rms += rms;
                ++k;
            }
        }
    }
    karven_fails(h < 1, "rmsOO: NO usable ONs !", 1, flag);
    if (karven_fails(k < 1, "rmsOO: NO usable OFFs !", 1, flag)) return;
    if (flag != 0) return;
    if (h != k) {
        mimessage3("rmsOO: Cancelled OO or blanked subscans ?");
        karven_report_line("(2(A,I4),A)", {"       ", h, " ON and", k, " OFF"});
    }
    const double dh = static_cast<double>(h), dk = static_cast<double>(k);
    const double oo = 0.5 * (on_mean / dh - off_mean / dk);
    karven_report_line("(3(A,E15.7))", {"rmsOO: OO", oo, " rms ON", on_rms / dh, " rms OFF", off_rms / dk});
}
