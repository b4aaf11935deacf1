#include "karven/core/numerics/elementwise.h"

#include <cmath>

#include "karven/core/message.h"
#include "karven/core/numerics/report.h"

namespace {

constexpr double degree = 0.017453292519943295;

bool blanked(double v, double lo, double hi) { return (lo <= v && v <= hi) || std::isnan(v); }

// Replaces every unblanked value of the range by f(v).
template <class F> void each(std::span<double> x, int off, int n, double lo, double hi, F f) {
    for (int i = off; i < off + n; ++i) {
        double &v = x[static_cast<std::size_t>(i)];
        if (!blanked(v, lo, hi)) v = f(v);
    }
}

bool outside(std::span<double> x, int off, int n) {
    return off < 0 || static_cast<long>(off) + n > static_cast<long>(x.size());
}

// sin or cos of degrees: stops at the first value outside -360 .. 360.
template <class F>
void angles(std::span<double> x, int off, int n, double lo, double hi, int &error, const char *check,
            const char *range, F f) {
    if (outside(x, off, n)) {
        mimessage3(check);
        error = 1;
        return;
    }
    for (int i = off; i < off + n; ++i) {
        double &v = x[static_cast<std::size_t>(i)];
        if (blanked(v, lo, hi)) continue;
        if (v < -360.0 || v > 360.0) {
            mimessage3(range);
            numerics_terminal("*", {v});
            error = 2;
            return;
        }
        v = f(v * degree);
    }
}

} // namespace

void mipower(std::span<double> x, int off, int n, double blank, double lo, double hi, double p, int &error) {
    if (x.empty() || outside(x, off, n)) {
        mimessage3("power: DATA not defined");
        error = 1;
    }
    if (n <= 0) {
        mimessage3("power: Have no DATA !");
        error = 2;
    }
    if (error != 0) return;
    if (p < 0.0) each(x, off, n, lo, hi, [&](double v) { return v < 0.0 ? blank : std::pow(v, p); });
    else each(x, off, n, lo, hi, [&](double v) { return std::pow(v, p); });
}

void misin(std::span<double> x, int off, int n, double lo, double hi, int &error) {
    angles(x, off, n, lo, hi, error, "sin: ERROR !", "sin: Argument for SIN not within +-360",
           [](double r) { return std::sin(r); });
}

void micos(std::span<double> x, int off, int n, double lo, double hi, int &error) {
    angles(x, off, n, lo, hi, error, "cos: ERROR !", "cos: Argument for COSINE not within +-360",
           [](double r) { return std::cos(r); });
}

void miexp(std::span<double> x, int off, int n, double lo, double hi, int &error) {
    if (n <= 0) {
        mimessage3("exp: Have no DATA !");
        error = 1;
    }
    if (outside(x, off, n)) {
        mimessage3("exp: ERROR !");
        error = 2;
    }
    if (error != 0) return;
    each(x, off, n, lo, hi, [](double v) { return std::exp(v); });
}

void milog(std::span<double> x, int off, int n, double blank, double lo, double hi, int &error) {
    if (outside(x, off, n)) {
        mimessage3("log: ERROR !");
        error = 1;
        return;
    }
    each(x, off, n, lo, hi, [&](double v) { return v <= 1.0e-35 ? blank : std::log(v); });
}

void misqrt(std::span<double> x, int off, int n, double blank, double lo, double hi, int &error) {
    if (outside(x, off, n)) {
        mimessage3("sqrt: ERROR !");
        error = 1;
        return;
    }
    each(x, off, n, lo, hi, [&](double v) { return v <= 1.0e-35 ? blank : std::sqrt(v); });
}

double michisqnw(std::span<const double> observed, std::span<const double> model, int n, double norm) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = observed[static_cast<std::size_t>(i)] - model[static_cast<std::size_t>(i)];
        sum += d * d;
    }
    return sum / norm;
}

double michisqwt(std::span<const double> observed, std::span<const double> weight, std::span<const double> model,
                 int n, double norm) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = observed[static_cast<std::size_t>(i)] - model[static_cast<std::size_t>(i)];
        sum += weight[static_cast<std::size_t>(i)] * (d * d);
    }
    return sum / norm;
}
