#include "karven/coordinates/spherical.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "karven/coordinates/rec_ang.h"

namespace {

constexpr double pi = std::numbers::pi;

// Arguments of asin and sqrt that rounding pushes past 1.
double clamp1(double v) { return std::clamp(v, -1.0, 1.0); }

// The angle of (c, s) in [0, 2 pi) through atan(s / c); c = 0 gives pi/2
// or 3 pi/2 by the sign of s.
double angle_of(double c, double s) {
    if (c == 0.0) return s >= 0.0 ? pi / 2.0 : 1.5 * pi;
    double w = std::atan(s / c);
    if (c < 0.0) w += pi;
    else if (s < 0.0) w += 2.0 * pi;
    return w;
}

} // namespace

bool miradec1(double x, double y, double t, double ra0, double &xo, double &yo) {
    const auto &a = karven_ang;
    const double h = ra0 - t;
    const double c = clamp1(std::cos(h) * a.coscos + a.sinsin);
    const double d = std::sqrt(1.0 - c * c);
    // Within 1e-7 rad (0.02") of the zenith or of a pole the parallactic
    // angle is not defined: there d is rounding noise.
    if (!(d > 1e-7 && a.cosdec > 1e-7)) {
        xo = -x;
        yo = y;
        return false;
    }
    const double s = std::sin(h) * a.coslat / d;
    const double k = (a.sinlat - c * a.sindec) / (d * a.cosdec);
    const double sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
    const double y1 = std::asin(clamp1(k * sy - s * sx * cy));
    const double cy1 = std::cos(y1);
    double x1 = 0.0;
    if (std::fabs(s) < 1e-15) x1 = -x;
    else if (cy1 > 0.0) x1 = std::atan2((k * std::sin(y1) - sy) / (s * cy1), std::cos(x) * cy / cy1);
    xo = x1;
    yo = y1;
    return true;
}

void miradec8(double &newlon, double &newlat, double lon, double lat, double sp, double cp, double node,
              double origin) {
    const double d = lon - node;
    const double sb = std::sin(lat), cb = std::cos(lat), sd = std::sin(d);
    newlat = std::asin(clamp1(sb * sp + cb * sd * cp));
    newlon = origin + angle_of(sb * cp - cb * sd * sp, cb * std::cos(d));
}

void miglgb(double ra, double dec, double &lon, double &lat, double sp, double cp, double pole_ra, double node) {
    const double d = ra - pole_ra;
    const double sd = std::sin(dec), cd = std::cos(dec);
    const double b = std::asin(clamp1(sp * sd + std::cos(d) * cd * cp));
    const double x = std::sin(d) * cd * cp;
    const double y = sd - sp * std::sin(b);
    if (std::fabs(x) > 1e-35) lon = node + angle_of(x, y) - 2.0 * pi;
    else lon = y >= 0.0 ? 2.1467549799530254 : 5.288347633542818;
    lat = b;
}
