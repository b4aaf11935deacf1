#include "karven/core/numerics/vector_stats.h"

#include <algorithm>
#include <cmath>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/numerics/means.h"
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
    if (n <= 0 || m <= 1) {
        mimessage3("rmsNeg0: No usable data !");
        flag = 1;
    }
    if (rms <= 1.0e-35) {
        mimessage3("rmsNeg0: No noise in the data !");
        flag = 2;
    }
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
    const auto r = karven_range(x, k, n);
    double single = 0.0;
    for (const double v : r) {
        if (karven_counts(v, lo, hi)) {
            sum += v;
            single = v;
            ++count;
        }
    }
    if (count == 0) {
        none();
        return;
    }
    if (count == 1) {
        mean = single;
        rms = 0.0;
        return;
    }
    mean = sum / static_cast<double>(count);
    double s = 0.0;
    for (const double v : r) {
        if (karven_counts(v, lo, hi)) {
            const double d = v - mean;
            s += d * d;
        }
    }
    rms = std::sqrt(s / static_cast<double>(count - 1));
}

void mixymnmx8(std::span<const double> x, std::span<const double> y, std::int64_t k, std::int64_t n, double lo,
               double hi, double &xmin, double &xmax, double &ymin, double &ymax, int &flag) {
    if (n < 1) {
        mimessage3("xyMnMx8: No data !");
        flag = 1;
        return;
    }
    double x0 = karven_min_start, x1 = karven_max_start, y0 = karven_min_start, y1 = karven_max_start;
    const auto rx = karven_range(x, k, n);
    const auto ry = karven_range(y, k, n);
    for (const double v : rx) {
        if (karven_counts(v, lo, hi)) {
            if (v <= x0) x0 = v;
            if (v >= x1) x1 = v;
        }
    }
    for (const double v : ry) {
        if (karven_counts(v, lo, hi)) {
            if (v <= y0) y0 = v;
            if (v >= y1) y1 = v;
        }
    }
    xmin = x0;
    xmax = x1;
    ymin = y0;
    ymax = y1;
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
    if (h < 1) {
        mimessage3("rmsOO: NO usable ONs !");
        flag = 1;
    }
    if (k < 1) {
        mimessage3("rmsOO: NO usable OFFs !");
        flag = 1;
        return;
    }
    if (flag != 0) return;
    if (h != k) {
        mimessage3("rmsOO: Cancelled OO or blanked subscans ?");
        karven_report_line("(2(A,I4),A)", {"       ", h, " ON and", k, " OFF"});
    }
    const double dh = static_cast<double>(h), dk = static_cast<double>(k);
    const double oo = 0.5 * (on_mean / dh - off_mean / dk);
    karven_report_line("(3(A,E15.7))", {"rmsOO: OO", oo, " rms ON", on_rms / dh, " rms OFF", off_rms / dk});
}
