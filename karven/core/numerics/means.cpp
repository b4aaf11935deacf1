#include "karven/core/numerics/means.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/numerics/sort.h"
#include "karven/core/numerics/windowed_stats.h"
#include "karven/core/report.h"

namespace {

double plain_sum(std::span<const double> r) {
    double sum = 0.0;
    for (const double v : r) sum += v;
    return sum;
}

// rms about mean of the values of r, with m - 1.
double plain_rms(std::span<const double> r, double mean) {
    double s = 0.0;
    for (const double v : r) {
        const double d = v - mean;
        s += d * d;
    }
    return std::sqrt(s / static_cast<double>(static_cast<std::int64_t>(r.size()) - 1));
}

void mean_rms_plain(std::span<const double> r, double &mean, double &rms) {
    if (r.size() == 1) {
        mean = r[0];
        rms = 0.0;
        return;
    }
    mean = plain_sum(r) / static_cast<double>(r.size());
    rms = plain_rms(r, mean);
}

void count_line(std::string_view head, std::int64_t n) {
    mimessage3(head);
    karven_terminal_line("*", {"         # of data =", n});
}

}  // namespace

void mimean0(std::span<const double> x, std::int64_t k, std::int64_t n, double &mean) {
    const auto r = karven_range(x, k, n);
    if (n == 1 && !r.empty()) {
        mean = r[0];
        return;
    }
    mean = plain_sum(r) / static_cast<double>(n);
}

void mimean1(std::span<const double> x, std::int64_t k, std::int64_t n, double &mean, int &flag) {
    const auto size = static_cast<std::int64_t>(x.size());
    if (k + n > size) {
        mimessage3("mean1: Dimensions ERROR !");
        karven_report_line("*", {"      available", size, " required", k + n});
        flag = 1;
        return;
    }
    if (n <= 0) {
        karven_report_line("(A,I3)", {"mean1: ERROR ! nDat =", n});
        flag = 2;
        return;
    }
    mimean0(x, k, n, mean);
}

namespace {

void windowed_mean(std::string_view name, std::span<const double> x, std::int64_t k, std::int64_t n, double lo,
                   double hi, double &mean, std::int64_t *count, int &flag) {
    if (n <= 0) {
        karven_free_message({std::string(name) + ": # of data =", n});
        if (count != nullptr) *count = 0;
        flag = 1;
        return;
    }
    const auto r = karven_range(x, k, n);
    if (n == 1) {
        if (r.empty()) return;
        mean = r[0];
        const bool counted = karven_counts(r[0], lo, hi);
        if (count != nullptr) *count = counted ? 1 : 0;
        if (!counted) flag = 2;
        return;
    }
    mean = 0.0;
    double sum = 0.0;
    std::int64_t m = 0;
    for (const double v : r) {
        if (karven_counts(v, lo, hi)) {
            sum += v;
            ++m;
        }
    }
    if (count != nullptr) *count = m;
    if (m == 0) {
        if (count != nullptr) mimessage3(std::string(name) + ": Only blanked data !");
        flag = 3;
        return;
    }
    mean = sum / static_cast<double>(m);
}

}  // namespace

void mimean3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean, int &flag) {
    windowed_mean("mean3", x, k, n, lo, hi, mean, nullptr, flag);
}

void mimean4(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
             std::int64_t &count, int &flag) {
    windowed_mean("mean4", x, k, n, lo, hi, mean, &count, flag);
}

void mimeanrms0(std::span<const double> x, std::int64_t n, double &mean, double &rms) {
    rms = 0.0;
    const auto r = karven_range(x, 0, n);
    if (r.empty()) {
        mean = 0.0;
        return;
    }
    mean_rms_plain(r, mean, rms);
}

void mimeanrms1(std::span<const double> x, std::int64_t n, double &mean, double &rms, int &flag) {
    if (n < 1) {
        count_line("meanRMS1: ERROR !", n);
        flag = 1;
        return;
    }
    const auto r = karven_range(x, 0, n);
    if (!r.empty()) mean_rms_plain(r, mean, rms);
}

void mimeanrms2(std::span<const double> x, std::int64_t k, std::int64_t n, double &mean, double &rms, int &flag) {
    if (n <= 0) {
        count_line("meanRMS2: ERROR !", n);
        flag = 1;
        return;
    }
    const auto r = karven_range(x, k, n);
    if (!r.empty()) mean_rms_plain(r, mean, rms);
}

void mimeanrms3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                double &rms, int &flag) {
    mean = 0.0;
    rms = 0.0;
    karven_fails(karven_windowed_mean_rms(karven_range(x, k, n), lo, hi, mean, rms).count == 0,
                 "meanRMS3: Only blanked data !", 1, flag);
}

void mimeanrms34(std::span<const float> x, std::int64_t k, std::int64_t n, float lo, float hi, float &mean,
                 float &rms, int &flag) {
    mean = 0.0f;
    karven_fails(karven_windowed_mean_rms(karven_range(x, k, n), lo, hi, mean, rms).count == 0,
                 "meanRMS34: Only blanked data !", 1, flag);
}

void mimeanrms4(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                double &rms, std::int64_t &count, int &flag) {
    mean = 0.0;
    rms = 0.0;
    count = karven_windowed_mean_rms(karven_range(x, k, n), lo, hi, mean, rms).count;
    if (count == 0) flag = 1;
}

void mimeanrms1su1(std::span<const double> x, std::span<const double> y, std::int64_t n, double a, double b,
                   double &rms) {
    rms = 0.0;
    n = std::min({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size())});
    if (n <= 1) return;
    double s = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double d = y[static_cast<std::size_t>(i)] - b * x[static_cast<std::size_t>(i)] - a;
        s += d * d;
    }
    rms = std::sqrt(s / static_cast<double>(n - 1));
}

void mimeanrms1su2(std::span<const double> x, std::span<const double> y, std::int64_t n, double b, double &mean,
                   double &rms) {
    n = std::min({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size())});
    if (n <= 0) {
        if (!y.empty()) mean = y[0];
        rms = 0.0;
        return;
    }
    double sum = 0.0;
    for (std::int64_t i = 0; i < n; ++i) sum += y[static_cast<std::size_t>(i)] - b * x[static_cast<std::size_t>(i)];
    mean = sum / static_cast<double>(n);
    rms = 0.0;
    if (n == 1) return;
    double s = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double d = y[static_cast<std::size_t>(i)] - b * x[static_cast<std::size_t>(i)] - mean;
        s += d * d;
    }
    rms = std::sqrt(s / static_cast<double>(n - 1));
}

void mcmeanw(std::span<const double> x, std::span<const double> w, std::int64_t n, double wmin, double fallback,
             double &result) {
    n = std::min({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(w.size())});
    double sx = 0.0, sw = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        sx += x[static_cast<std::size_t>(i)];
        sw += w[static_cast<std::size_t>(i)];
    }
    result = wmin <= sw && sw != 0.0 ? sx / sw : fallback;
}

void mcmeanw2(std::span<double> x, std::span<double> w, std::int64_t n, std::int64_t nbest, double wmin,
              double fallback, double &result) {
    if (n == 1 && !x.empty() && !w.empty()) {
        result = wmin <= w[0] && w[0] != 0.0 ? x[0] / w[0] : fallback;
        return;
    }
    if (n >= 2) miqsortxy_x(x, w, n);
    const std::int64_t m = n <= 0 ? 0 : std::max<std::int64_t>(std::min(n, nbest), 0);
    mcmeanw(x, w, m, wmin, fallback, result);
}
