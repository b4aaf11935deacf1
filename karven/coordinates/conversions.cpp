#include "karven/coordinates/conversions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "karven/calibration/sphere_offsets.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/rec_ang.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/spherical.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_telescopes.h"
#include "system/format.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * pi;
// Node of the galactic equator (galactic longitude 33 degrees) and right
// ascension of the galactic north pole (192.25 degrees).
constexpr double galactic_node = 0.5759586531581288;
constexpr double pole_ra = 3.3553954869590985;

bool blank(double v, double bvmn, double bvmx) { return std::isnan(v) || (v >= bvmn && v <= bvmx); }

// A longitude difference into (-pi, pi].
double offset_range(double d) {
    if (d > pi) return d - two_pi;
    if (d <= -pi) return d + two_pi;
    return d;
}

double ra_range(double a) {
    a = std::fmod(a, two_pi);
    return a < 0.0 ? a + two_pi : a;
}

// Elements i0 + 1 ... i0 + n of x and y (as far as both reach) as a range
// of 0-based indexes.
void element_range(std::size_t xs, std::size_t ys, std::int64_t i0, std::int64_t n, std::size_t &first,
                   std::size_t &end) {
    const auto size = static_cast<std::int64_t>(std::min(xs, ys));
    const std::int64_t a = std::clamp<std::int64_t>(i0, 0, size);
    const std::int64_t b = std::clamp<std::int64_t>(i0 + std::max<std::int64_t>(n, 0), a, size);
    first = static_cast<std::size_t>(a);
    end = static_cast<std::size_t>(b);
}

// The galactic conversions' loop over one transform (radians in and out);
// right_ascensions: the new longitudes are right ascensions.
template <class Transform>
void convert_buffer(std::span<double> x, std::span<double> y, std::int64_t i0, std::int64_t n, int kind, double f,
                    double g, double &x0, double &y0, double bvmn, double bvmx, bool right_ascensions,
                    Transform transform) {
    double xc = 0.0, yc = 0.0;
    transform(x0 * f, y0 * f, xc, yc);
    if (right_ascensions) xc = ra_range(xc);
    std::size_t first = 0, end = 0;
    element_range(x.size(), y.size(), i0, n, first, end);
    for (std::size_t i = first; i < end; ++i) {
        if (blank(x[i], bvmn, bvmx) || blank(y[i], bvmn, bvmx)) continue;
        double lon = 0.0, lat = 0.0;
        if (kind == 1) {
            transform(x[i] * f, y[i] * f, lon, lat);
            x[i] = (right_ascensions ? ra_range(lon) : lon) * g;
            y[i] = lat * g;
        } else if (kind == 2) {
            transform((x[i] + x0) * f, (y[i] + y0) * f, lon, lat);
            x[i] = offset_range(lon - xc) * g;
            y[i] = (lat - yc) * g;
        } else {
            const double b = (y0 + y[i]) * f;
            transform((x[i] / std::cos(b) + x0) * f, b, lon, lat);
            x[i] = std::cos(lat) * offset_range(lon - xc) * g;
            y[i] = (lat - yc) * g;
        }
    }
    x0 = xc * g;
    y0 = yc * g;
}

// One centre line of the horizontal conversion, after six blanks.
void centre_line(double ra, double dec) { micntrmesr("      ", 6, 1, ra, dec, 0.0, 6); }

} // namespace

void milb2rd(std::span<double> x, std::span<double> y, std::int64_t i0, std::int64_t n, int kind, double f,
             double g, double &x0, double &y0, double sp, double cp, double bvmn, double bvmx) {
    convert_buffer(x, y, i0, n, kind, f, g, x0, y0, bvmn, bvmx, true,
                   [sp, cp](double l, double b, double &ra, double &dec) {
                       miradec8(ra, dec, l, b, sp, cp, galactic_node, pole_ra);
                   });
}

void mird2lb(std::span<double> x, std::span<double> y, std::int64_t i0, std::int64_t n, int kind, double f,
             double g, double &x0, double &y0, double sp, double cp, double bvmn, double bvmx, int &status) {
    if ((kind == 2 || kind == 3) && x0 < 0.0) {
        mimessage3("RDLB: R.A. of map centre < 0 !");
        status = 3;
        return;
    }
    convert_buffer(x, y, i0, n, kind, f, g, x0, y0, bvmn, bvmx, false,
                   [sp, cp](double ra, double dec, double &l, double &b) {
                       miglgb(ra, dec, l, b, sp, cp, pole_ra, galactic_node);
                   });
}

void miaerd(std::span<const double> st, std::span<double> x, std::span<double> y, std::int64_t i0, int k1, int k2,
            std::int64_t n, double bvmn, double bvmx, karven_mat3 &date_matrix, const karven_mat3 &map_matrix,
            double &jd, double &epoch, double ra_out, double dec_out, double &ra_in, double &dec_in) {
    auto &c = karven_coord;
    misetupprec();
    const auto &k = karven_precession;
    if (epoch <= 0.0) {
        epoch = c.epochc;
        miepochtojd(epoch, jd);
    }
    if (std::fabs(jd - c.jdc) > 1e-35) {
        miprecnew(c.jdc, jd, c.pnbj, c.pnjb);
        mitrc(c.pnbj, ra_in, dec_in, ra_in, dec_in);
        c.epochc = epoch;
        c.jdc = jd;
    }
    miprecnew(jd, c.jdobs, c.pnbj, c.pnjb);
    double ra_out_d = 0.0, dec_out_d = 0.0, ra_in_d = 0.0, dec_in_d = 0.0;
    mitrc(c.pnbj, ra_out, dec_out, ra_out_d, dec_out_d);
    mitrc(c.pnbj, ra_in, dec_in, ra_in_d, dec_in_d);
    misetdirmatr(11, date_matrix, ra_in_d, dec_in_d, 0.0);

    const std::string out_epoch = zfmt_string("(F6.1)", {epoch});
    mimessage3("aeRD: Centre position (" + out_epoch + ") for output (RA-DEC) map:");
    centre_line(ra_out, dec_out);
    const std::string in_epoch = zfmt_string("(F6.1)", {c.epochc});
    mimessage_term("      Centre position (" + in_epoch + ") of input (AZ-EL) map:");
    mimessage_mes("aeRD: Centre position (" + in_epoch + ") of input (AZ-EL) map:");
    centre_line(ra_in, dec_in);
    mimessage3(zfmt_string("(A,F14.9,A)", {"      Precessed to ", c.epocho, ":"}));
    centre_line(ra_out_d, dec_out_d);
    centre_line(ra_in_d, dec_in_d);

    auto &a = karven_ang;
    a.sindec = std::sin(dec_in_d);
    a.cosdec = std::cos(dec_in_d);
    const double lat = karven_telescopes.tellatd * k.dtor;
    a.sinlat = std::sin(lat);
    a.coslat = std::cos(lat);
    a.sinsin = a.sinlat * a.sindec;
    a.coscos = a.coslat * a.cosdec;

    std::int64_t unconverted = 0;
    for (int kp = k1; kp <= k2; ++kp) {
        for (std::int64_t j = 1; j <= n; ++j) {
            const std::int64_t i = i0 + (kp - 1) * n + j - 1;  // 0-based
            const std::int64_t it = i0 + j - 1;
            if (i < 0 || it < 0 || static_cast<std::size_t>(i) >= std::min(x.size(), y.size()) ||
                static_cast<std::size_t>(it) >= st.size())
                continue;
            const auto ui = static_cast<std::size_t>(i);
            const double t = st[static_cast<std::size_t>(it)];
            if (blank(x[ui], bvmn, bvmx) || blank(y[ui], bvmn, bvmx) || blank(t, bvmn, bvmx)) continue;
            double xe = 0.0, ye = 0.0, lon = 0.0, latd = 0.0;
            if (!miradec1(x[ui] * k.astor, y[ui] * k.astor, t * k.stor, ra_in_d, xe, ye)) {
                ++unconverted;
                continue;
            }
            miofftoabsr(date_matrix, xe, ye, lon, latd);
            mitrc(c.pnjb, lon, latd, lon, latd);
            miabstooffr(map_matrix, lon, latd, xe, ye);
            if (!std::isfinite(xe) || !std::isfinite(ye)) {
                ++unconverted;
                continue;
            }
            x[ui] = xe * k.rtoas;
            y[ui] = ye * k.rtoas;
        }
    }
    if (unconverted > 0)
        mimessage3("aeRD: WARNING ! " + std::to_string(unconverted) +
                   " samples left unconverted: the centre passes the zenith");
}
