#include "karven/core/numerics/robust.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/numerics/medians.h"
#include "karven/core/numerics/workspace.h"
#include "karven/input/miloadv.h"

namespace {

constexpr double tiny = 1.0e-35;

template <class T> std::int64_t pairs(std::span<const T> x, std::span<const T> y, std::int64_t n) {
    return std::max<std::int64_t>(0, std::min({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size())}));
}

// Slope function of a line with intercept: a is the median of y - b x.
template <class T>
T with_intercept(std::span<const T> x, std::span<const T> y, std::span<T> work, std::int64_t n, T &a, T &abdev, T b) {
    const std::int64_t m = std::min<std::int64_t>(pairs(x, y, n), static_cast<std::int64_t>(work.size()));
    for (std::int64_t i = 0; i < m; ++i) {
        const auto p = static_cast<std::size_t>(i);
        work[p] = y[p] - b * x[p];
    }
    if constexpr (sizeof(T) == sizeof(float))
        mimedian14(work, m, a);
    else
        mimedian1(work, m, a);
    abdev = 0;
    T sum = 0;
    for (std::int64_t i = 0; i < m; ++i) {
        const auto p = static_cast<std::size_t>(i);
        const T d = y[p] - (a + b * x[p]);
        abdev += std::fabs(d);
        const T test = y[p] != 0 ? d / std::fabs(y[p]) : d;
        if (std::fabs(test) > static_cast<T>(1.0e-15)) sum += d > 0 ? x[p] : -x[p];
    }
    return sum;
}

// Least-squares sums in 8 bytes.
struct ls_sums {
    double sx = 0, sy = 0, sxy = 0, sxx = 0, d = 0;
};
template <class T> ls_sums least_squares(std::span<const T> x, std::span<const T> y, std::int64_t n) {
    ls_sums s;
    const std::int64_t m = pairs(x, y, n);
    for (std::int64_t i = 0; i < m; ++i) {
        const double u = x[static_cast<std::size_t>(i)], v = y[static_cast<std::size_t>(i)];
        s.sx += u;
        s.sy += v;
        s.sxy += u * v;
        s.sxx += u * u;
    }
    s.d = static_cast<double>(n) * s.sxx - s.sx * s.sx;
    return s;
}

// The bracket and the halving of the slope from b0 with the scatter sigma;
// the last slope formed. cap > 0 limits the evaluations of each stage:
// reaching it gives up (gave_up true).
template <class R, class F> R slope_search(R b0, R sigma, F &&f, int cap, bool &gave_up) {
    gave_up = false;
    R b1 = b0;
    R f1 = f(b1);
    const R step = std::fabs(static_cast<R>(3) * sigma);
    R b2 = f1 >= 0 ? b0 + step : b0 - step;
    R f2 = f(b2);
    R last = b0;
    int count = 0;
    // A bracket of width 0 (a scatter of 0) cannot widen.
    while (f1 * f2 > 0 && b2 != b1) {
        const R b = static_cast<R>(2) * b2 - b1;
        b1 = b2;
        f1 = f2;
        b2 = b;
        last = b;
        if (cap > 0 && ++count >= cap) {
            gave_up = true;
            return 1;
        }
        f2 = f(b2);
    }
    const R tolerance = static_cast<R>(0.01) * sigma;
    const R coincide = static_cast<R>(1.0e-15);
    count = 0;
    while (std::fabs(b2 - b1) > tolerance) {
        const R b = static_cast<R>(0.5) * (b1 + b2);
        last = b;
        if (std::fabs(b - b1) < coincide || std::fabs(b - b2) < coincide) break;
        if (cap > 0 && ++count >= cap) {
            gave_up = true;
            return 1;
        }
        const R fb = f(b);
        if (fb * f1 >= 0) {
            b1 = b;
            f1 = fb;
        } else {
            b2 = b;
            f2 = fb;
        }
    }
    return last;
}

bool no_data(std::int64_t n, const std::string &text, int &flag) {
    if (n > 0) return false;
    mimessage3(text);
    flag = 1;
    return true;
}

bool singular(const ls_sums &s, const std::string &prefix, int &flag) {
    if (std::fabs(s.d) > tiny) return false;
    mimessage3(prefix + ": DENOMIN = 0 !");
    flag = 3;
    return true;
}

// The fit with intercept (mimedfit1 and the b24r / b28r workers); R is the
// precision of the start, the scatter and the bracket.
template <class T, class R>
void fit_with_intercept(const std::string &prefix, const std::string &no_data_text, std::span<const T> x,
                        std::span<const T> y, std::span<T> work, std::int64_t n, double &a, double &b,
                        double *abdev, int &flag) {
    if (no_data(n, no_data_text, flag)) return;
    const ls_sums s = least_squares(x, y, n);
    if (singular(s, prefix, flag)) return;
    const R a0 = static_cast<R>((s.sxx * s.sy - s.sx * s.sxy) / s.d);
    const R b0 = static_cast<R>((static_cast<double>(n) * s.sxy - s.sx * s.sy) / s.d);
    R chi2 = 0;
    const std::int64_t m = pairs(x, y, n);
    for (std::int64_t i = 0; i < m; ++i) {
        const R d = static_cast<R>(y[static_cast<std::size_t>(i)]) - (a0 + b0 * static_cast<R>(x[static_cast<std::size_t>(i)]));
        chi2 += d * d;
    }
    const R sigma = static_cast<R>(std::sqrt(static_cast<double>(chi2) / s.d));
    T a_last = 0, abdev_last = 0;
    const auto f = [&](R bb) {
        return static_cast<R>(with_intercept<T>(x, y, work, n, a_last, abdev_last, static_cast<T>(bb)));
    };
    bool gave_up = false;
    b = slope_search<R>(b0, sigma, f, 0, gave_up);
    a = a_last;
    if (abdev != nullptr) *abdev = abdev_last / static_cast<double>(n);
}

// The fits through the origin: f the slope function (mirofunc2 or
// mirofunc3), b0 the start slope, chi2 about b0 x.
template <class F>
void fit_through_origin(std::span<const double> x, std::span<const double> y, std::int64_t n, double b0, F &&rofunc,
                        int cap, double &b, double &abdev, bool &gave_up, const ls_sums &s) {
    double chi2 = 0;
    const std::int64_t m = pairs(x, y, n);
    for (std::int64_t i = 0; i < m; ++i) {
        const double d = y[static_cast<std::size_t>(i)] - b0 * x[static_cast<std::size_t>(i)];
        chi2 += d * d;
    }
    const double sigma = std::sqrt(chi2 / s.d);
    double abdev_last = 0;
    const auto f = [&](double bb) { return rofunc(x, y, n, abdev_last, bb); };
    const double slope = slope_search<double>(b0, sigma, f, cap, gave_up);
    b = gave_up ? 1.0 : slope;
    abdev = abdev_last / static_cast<double>(n);
}

}  // namespace

double mirofunc(std::span<const double> x, std::span<const double> y, std::span<double> work, std::int64_t n,
                double &a, double &abdev, double b) {
    return with_intercept<double>(x, y, work, n, a, abdev, b);
}

float mirofunc4(std::span<const float> x, std::span<const float> y, std::span<float> work, std::int64_t n, float &a,
                float &abdev, float b) {
    return with_intercept<float>(x, y, work, n, a, abdev, b);
}

double mirofunc2(std::span<const double> x, std::span<const double> y, std::int64_t n, double &abdev, double b) {
    const std::int64_t m = pairs(x, y, n);
    abdev = 0;
    double sum = 0;
    for (std::int64_t i = 0; i < m; ++i) {
        const auto p = static_cast<std::size_t>(i);
        const double d = y[p] - b * x[p];
        abdev += std::fabs(d);
        const double test = y[p] != 0 ? d / std::fabs(y[p]) : d;
        if (std::fabs(test) > 1.0e-15) sum += d > 0 ? x[p] : -x[p];
    }
    return sum;
}

double mirofunc3(std::span<const double> x, std::span<const double> y, std::int64_t n, double &abdev, double b) {
    const std::int64_t m = pairs(x, y, n);
    abdev = 0;
    double sum = 0;
    const double norm = std::sqrt(b * b + 1.0);
    for (std::int64_t i = 0; i < m; ++i) {
        const auto p = static_cast<std::size_t>(i);
        const double d = y[p] - b * x[p];
        abdev += std::fabs(d);
        if (std::fabs(d) > 1.0e-15) {
            const double w = (x[p] + b * y[p]) / norm;
            sum += d > 0 ? w : -w;
        }
    }
    return sum;
}

void mimedfit1(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b,
               double &abdev, int &flag) {
    if (no_data(n, "medFit1: No data !", flag)) return;
    std::vector<double> work;
    if ((flag = karven_workspace(work, n)) != 0) {
        mimessage3("medFit1: Can't allocate memory for MEDIAN");
        return;
    }
    fit_with_intercept<double, double>("medFit1", "medFit1: No data !", x, y, work, n, a, b, &abdev, flag);
}

void mimedfit3(std::span<const double> x, std::span<const double> y, std::int64_t n, double &b, double &abdev,
               int &flag) {
    if (no_data(n, "medFit3: No data !", flag)) return;
    const ls_sums s = least_squares(x, y, n);
    if (singular(s, "medFit3", flag)) return;
    // The start slope is 1: chi2 about y = x.
    bool gave_up = false;
    fit_through_origin(x, y, n, 1.0, mirofunc2, 0, b, abdev, gave_up, s);
}

void mimedfit4(std::span<const double> x, std::span<const double> y, std::int64_t n, double &b, double &abdev,
               int &flag) {
    if (no_data(n, "medFit4: No data !", flag)) return;
    const ls_sums s = least_squares(x, y, n);
    if (singular(s, "medFit4", flag)) return;
    const double b0 = (static_cast<double>(n) * s.sxy - s.sx * s.sy) / s.d;
    bool gave_up = false;
    fit_through_origin(x, y, n, b0, mirofunc3, 1000, b, abdev, gave_up, s);
}

void mimedfit5(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b,
               double &abdev, int &flag) {
    if (no_data(n, "medFit5: No data !", flag)) return;
    const ls_sums s = least_squares(x, y, n);
    if (singular(s, "medFit5", flag)) return;
    const double a0 = (s.sxx * s.sy - s.sx * s.sxy) / s.d;
    const double b0 = (static_cast<double>(n) * s.sxy - s.sx * s.sy) / s.d;
    bool gave_up = false;
    fit_through_origin(x, y, n, b0, mirofunc3, 1000, b, abdev, gave_up, s);
    if (!gave_up) a = a0;
}

void mimedfitb28r(std::span<const double> x, std::span<const double> y, std::span<double> work, std::int64_t n,
                  double &a, double &b, int &flag) {
    fit_with_intercept<double, double>("medFitB28", "medFitB28: No usable data !", x, y, work, n, a, b, nullptr,
                                       flag);
}

void mimedfitb24r(std::span<const float> x, std::span<const float> y, std::span<float> work, std::int64_t n,
                  double &a, double &b, int &flag) {
    fit_with_intercept<float, float>("medFitB24", "medFitB24: No usable data !", x, y, work, n, a, b, nullptr, flag);
}

namespace {

template <class T, class Load, class Worker>
void fit_blanked(const std::string &prefix, std::span<T> x, std::span<T> y, std::int64_t &n, T lo, T hi, Load load,
                 Worker worker, double &a, double &b, int &flag) {
    const std::int64_t count = std::min({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size())});
    load(count);
    std::int64_t m = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto p = static_cast<std::size_t>(i);
        if (karven_counts(y[p], lo, hi)) {
            x[static_cast<std::size_t>(m)] = x[p];
            y[static_cast<std::size_t>(m)] = y[p];
            ++m;
        }
    }
    if (m == 0) {
        mimessage3(prefix + ": No usable data !");
        flag = 1;
        return;
    }
    n = m;
    std::vector<T> work;
    if ((flag = karven_workspace(work, m)) != 0) {
        mimessage3(prefix + ": Can't allocate memory for MEDIAN");
        return;
    }
    worker(std::span<const T>(x), std::span<const T>(y), std::span<T>(work), m, a, b, flag);
}

}  // namespace

void mimedfitb28(std::span<double> x, std::span<double> y, std::int64_t &n, double lo, double hi, double x0,
                 double dx, double &a, double &b, int &flag) {
    fit_blanked<double>(
        "medFitB28", x, y, n, lo, hi, [&](std::int64_t c) { miloadv8(x, c, x0, dx); }, mimedfitb28r, a, b, flag);
}

void mimedfitb24(std::span<float> x, std::span<float> y, std::int64_t &n, float lo, float hi, double x0, double dx,
                 double &a, double &b, int &flag) {
    fit_blanked<float>(
        "medFitB24", x, y, n, lo, hi,
        [&](std::int64_t c) { miloadv4(x, c, static_cast<float>(x0), static_cast<float>(dx)); }, mimedfitb24r, a, b,
        flag);
}
