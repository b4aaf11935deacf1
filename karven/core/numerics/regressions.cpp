#include "karven/core/numerics/regressions.h"

#include <algorithm>
#include <cmath>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"

karven_ang2_t ang2;

namespace {

constexpr double tiny = 1.0e-35;

struct line_sums {
    double sxy = 0.0, sxx = 0.0, sy = 0.0, sx = 0.0;
    void add(double x, double y) {
        sxy += x * y;
        sxx += x * x;
        sy += y;
        sx += x;
    }
    // a and b over count points; false when the denominator vanishes.
    bool solve(double count, double &a, double &b) const {
        const double d = count * sxx - sx * sx;
        if (std::fabs(d) <= tiny) return false;
        a = (sxx * sy - sxy * sx) / d;
        b = (count * sxy - sy * sx) / d;
        return true;
    }
};

std::int64_t pairs(std::span<const double> x, std::span<const double> y, std::int64_t n) {
    return std::max<std::int64_t>(0, std::min({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size())}));
}

}  // namespace

void milinregr1(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b) {
    line_sums s;
    const std::int64_t m = pairs(x, y, n);
    for (std::int64_t i = 0; i < m; ++i) s.add(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
    if (s.solve(static_cast<double>(n), a, b)) return;
    mimessage3("linRegr1: DENOMIN = 0 !");
    a = 0.0;
    b = 1.0;
}

void milinregr3(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b,
                double &siga, double &sigb, double &r, int &flag) {
    flag = 0;
    b = 0.0;
    const std::int64_t m = pairs(x, y, n);
    const auto X = [&](std::int64_t i) { return x[static_cast<std::size_t>(i)]; };
    const auto Y = [&](std::int64_t i) { return y[static_cast<std::size_t>(i)]; };
    const double dn = static_cast<double>(n);
    double sx = 0.0, sy = 0.0;
    for (std::int64_t i = 0; i < m; ++i) {
        sx += X(i);
        sy += Y(i);
    }
    const double xm = sx / dn, ym = sy / dn;
    double st2 = 0.0;
    for (std::int64_t i = 0; i < m; ++i) {
        const double t = X(i) - xm;
        st2 += t * t;
        b += t * Y(i);
    }
    b = b / st2;
    a = (sy - sx * b) / dn;
    siga = std::sqrt((1.0 + sx * sx / (dn * st2)) / dn);
    sigb = std::sqrt(1.0 / st2);
    double chi2 = 0.0;
    for (std::int64_t i = 0; i < m; ++i) {
        const double d = Y(i) - a - b * X(i);
        chi2 += d * d;
    }
    const double sdev = std::sqrt(chi2 / (dn - 2.0));
    siga = siga * sdev;
    sigb = sigb * sdev;
    double syy = 0.0, sxy = 0.0, sxx = 0.0;
    for (std::int64_t i = 0; i < m; ++i) {
        const double dx = X(i) - xm, dy = Y(i) - ym;
        syy += dy * dy;
        sxy += dx * dy;
        sxx += dx * dx;
    }
    if (std::fabs(syy) < tiny) {
        r = 1.0;
        return;
    }
    const double q = std::sqrt(syy * sxx);
    if (q <= tiny) {
        mimessage3("linRegr3: DENOMINC = 0 !");
        flag = 1;
        return;
    }
    r = sxy / q;
}

void milinregr5(std::span<const double> x, std::span<const double> y, std::int64_t n, double lo, double hi,
                bool verbose, double &a, double &b, int &flag) {
    line_sums s;
    std::int64_t used = 0;
    const std::int64_t m = pairs(x, y, n);
    for (std::int64_t i = 0; i < m; ++i) {
        const double u = x[static_cast<std::size_t>(i)], v = y[static_cast<std::size_t>(i)];
        if (karven_counts(u, lo, hi) && karven_counts(v, lo, hi)) {
            s.add(u, v);
            ++used;
        }
    }
    if (used == 0) {
        flag = 1;
        if (verbose) mimessage3("linRegr5: Only blanked data !");
        return;
    }
    if (used == 1) {
        flag = 2;
        if (verbose) mimessage3("linRegr5: Only 1 not blanked data point !");
        return;
    }
    flag = 0;
    if (s.solve(static_cast<double>(used), a, b)) return;
    mimessage3("linRegr5: DENOMIN = 0 !");
    flag = 3;
}

void karven_ang2_fill(double delta, double phi) {
    ang2.sindelta = std::sin(delta);
    ang2.cosdelta = std::cos(delta);
    ang2.sinphi = std::sin(phi);
    ang2.cosphi = std::cos(phi);
    ang2.sindelta_sinphi = ang2.sindelta * ang2.sinphi;
    ang2.cosdelta_cosphi = ang2.cosdelta * ang2.cosphi;
    ang2.tandelta = std::tan(delta);
}

void miazdist(double xc, double yc, double pa, double ra0, double xp, double yp, double lst, double dx, double dy,
              double &dist) {
    const double h = lst - ra0;
    const double z = std::acos(std::cos(h) * ang2.cosdelta_cosphi + ang2.sindelta_sinphi);
    const double sz = std::sin(z);
    const double u = sz * (ang2.sinphi / (ang2.cosdelta * sz) - ang2.tandelta / std::tan(z));
    const double v = std::sin(h) * ang2.cosphi;
    double theta;
    if (v > tiny)
        theta = std::atan2(u, v);
    else if (v < -tiny)
        theta = std::atan2(u, v) + M_PI;
    else
        theta = M_PI / 2.0;
    if (theta > M_PI) theta -= 2.0 * M_PI;
    const double s = std::sin(theta), c = std::cos(theta);
    double w = theta + pa;
    if (w > M_PI) w -= 2.0 * M_PI;
    const double tw = std::tan(w);
    if (std::fabs(tw) <= tiny) {
        dist = 1.0e38;
        return;
    }
    const double g = (xp - xc) * ang2.cosdelta;
    const double ey = yp - yc;
    dist = (c * ey - s * g) + dx - ((s * ey + c * g) + dy) / tw;
}
