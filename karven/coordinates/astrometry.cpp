#include "karven/coordinates/astrometry.h"

#include <cmath>
#include <numbers>

#include "karven/coordinates/rec_precession.h"

namespace {

constexpr double pi = std::numbers::pi;

// Element (i, j), 1-based.
double &at(karven_mat3 &m, int i, int j) {
    return m[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
}

// P = R3(-z) R2(theta) R3(-zeta).
void precession_matrix(double zeta, double z, double theta, karven_mat3 &p) {
    const double cz = std::cos(zeta), sz = std::sin(zeta);
    const double cZ = std::cos(z), sZ = std::sin(z);
    const double ct = std::cos(theta), st = std::sin(theta);
    at(p, 1, 1) = cz * ct * cZ - sz * sZ;
    at(p, 1, 2) = -sz * ct * cZ - cz * sZ;
    at(p, 1, 3) = -st * cZ;
    at(p, 2, 1) = cz * ct * sZ + sz * cZ;
    at(p, 2, 2) = -sz * ct * sZ + cz * cZ;
    at(p, 2, 3) = -st * sZ;
    at(p, 3, 1) = cz * st;
    at(p, 3, 2) = -sz * st;
    at(p, 3, 3) = ct;
}

// The E-terms of aberration: the correction that takes them out of a
// position.
void eterms_correction(double &ra, double &dec) {
    const auto &k = karven_precession;
    const double a = ra + k.ccend2;
    const double ra1 = ra + k.ccend1 * std::sin(a) / std::cos(dec);
    const double dec1 = dec + k.ccend3 * std::cos(a) * std::sin(dec) + k.ccend4 * std::cos(dec);
    ra = ra1;
    dec = dec1;
}

} // namespace

void misetupprec() {
    auto &k = karven_precession;
    k.dtor = pi / 180.0;
    k.rtod = 180.0 / pi;
    k.astor = pi / 648000.0;
    k.rtoas = 648000.0 / pi;
    k.htor = pi / 12.0;
    k.rtoh = 12.0 / pi;
    k.stor = pi / 43200.0;
    k.rtos = 43200.0 / pi;
    k.b1950 = 2433282.42345905;
    k.j2000 = 2451545.0;
    k.cctropy = 365.242198781;
    k.ccjuly = 365.25;
    k.ccjulcen = 100.0 * k.ccjuly;
    k.ccend1 = 0.0227 * k.stor;
    k.ccend2 = 11.25 * k.htor;
    k.ccend3 = 0.341 * k.astor;
    k.ccend4 = 0.029 * k.astor;
}

void miprecold(double epoch_from, double epoch_to, karven_mat3 &matrix) {
    const double T = (epoch_from - 1900.0) / 100.0;
    const double t = (epoch_to - epoch_from) / 100.0;
    const double astor = karven_precession.astor;
    const double zeta = ((2304.25 + 1.396 * T) * t + 0.302 * t * t + 0.018 * t * t * t) * astor;
    const double z = zeta + 0.791 * t * t * astor;
    const double theta = ((2004.682 - 0.853 * T) * t - 0.426 * t * t - 0.042 * t * t * t) * astor;
    precession_matrix(zeta, z, theta, matrix);
}

void miprecnew(double jd_from, double jd_to, karven_mat3 &matrix, karven_mat3 &inverse) {
    // The IAU 1976 polynomials: zeta and theta in T (the starting date) and
    // t (the interval), Julian centuries from J2000.0; z - zeta apart.
    static constexpr double DCZET[6] = {2306.2181, 1.39656, -0.000139, 0.30188, -0.000344, 0.017998};
    static constexpr double DCZTT[3] = {0.7928, 0.00041, 0.000205};
    static constexpr double DCTHE[6] = {2004.3109, -0.85330, -0.000217, -0.42665, -0.000217, -0.041833};
    static constexpr double DCJ20C = 2451545.0;
    static constexpr double DCJCEN = 36525.0;
    static constexpr double astor = pi / 648000.0;
    const double T = (jd_from - DCJ20C) / DCJCEN;
    const double t = (jd_to - jd_from) / DCJCEN;
    const double zeta_as =
        (DCZET[0] + (DCZET[1] + DCZET[2] * T) * T) * t + ((DCZET[3] + DCZET[4] * T) + DCZET[5] * t) * t * t;
    const double z_as = zeta_as + ((DCZTT[0] + DCZTT[1] * T) + DCZTT[2] * t) * t * t;
    const double theta_as =
        (DCTHE[0] + (DCTHE[1] + DCTHE[2] * T) * T) * t + ((DCTHE[3] + DCTHE[4] * T) + DCTHE[5] * t) * t * t;
    karven_mat3 p{};
    precession_matrix(zeta_as * astor, z_as * astor, theta_as * astor, p);
    mitrmat1(p, inverse);
    matrix = p;
}

void micuv(double lon, double lat, double &x, double &y, double &z) {
    const double cb = std::cos(lat);
    x = cb * std::cos(lon);
    y = cb * std::sin(lon);
    z = std::sin(lat);
}

void miuvc(double x, double y, double z, double &lon, double &lat) {
    if (x == 0.0 && y == 0.0) {
        lon = 0.0;
        lat = (z >= 0.0 || std::isnan(z)) ? pi / 2.0 : -pi / 2.0;
        return;
    }
    double l = std::atan2(y, x);
    if (l < 0.0) l += 2.0 * pi;
    lon = l;
    lat = std::atan2(z, std::sqrt(x * x + y * y));
}

void mitrc(const karven_mat3 &m, double lon, double lat, double &newlon, double &newlat) {
    double x = 0.0, y = 0.0, z = 0.0;
    micuv(lon, lat, x, y, z);
    const double u = m[0][0] * x + m[1][0] * y + m[2][0] * z;
    const double v = m[0][1] * x + m[1][1] * y + m[2][1] * z;
    const double w = m[0][2] * x + m[1][2] * y + m[2][2] * z;
    miuvc(u, v, w, newlon, newlat);
}

void mitrmat1(const karven_mat3 &in, karven_mat3 &out) {
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) out[i][j] = in[j][i];
}

void mitrmat2(const karven_mat3 &in, karven_mat3 &out) { mitrmat1(in, out); }

double mihdtorad(int unit, int whole, int minutes, double seconds) {
    double v = std::abs(whole) + minutes / 60.0 + seconds / 3600.0;
    if (unit == 1 || unit == -1) v *= karven_precession.htor;
    else if (unit == 2 || unit == -2) v *= karven_precession.dtor;
    else return 0.0;
    if (whole < 0 || (whole == 0 && unit < 0)) v = -v;
    return v;
}

void migaleq(karven_mat3 &gb, karven_mat3 &bg, karven_mat3 &pnbj, karven_mat3 &pnjb, karven_mat3 &tjg,
             karven_mat3 &tgj) {
    // The node of the galactic equator on the B1950.0 equator (R.A. 282 15'),
    // 360 - 33 degrees (33: the node's galactic longitude), the inclination.
    const double a1 = mihdtorad(2, 282, 15, 0.0);
    const double a2 = mihdtorad(2, 327, 0, 0.0);
    const double a3 = mihdtorad(2, 62, 36, 0.0);
    const double c1 = std::cos(a1), s1 = std::sin(a1);
    const double c2 = std::cos(a2), s2 = std::sin(a2);
    const double c3 = std::cos(a3), s3 = std::sin(a3);
    at(gb, 1, 1) = c1 * c2 - c3 * s1 * s2;
    at(gb, 2, 1) = c3 * c1 * s2 + c2 * s1;
    at(gb, 3, 1) = s2 * s3;
    at(gb, 1, 2) = -c1 * s2 - c3 * c2 * s1;
    at(gb, 2, 2) = c3 * c1 * c2 - s1 * s2;
    at(gb, 3, 2) = c2 * s3;
    at(gb, 1, 3) = s1 * s3;
    at(gb, 2, 3) = -c1 * s3;
    at(gb, 3, 3) = c3;
    mitrmat2(gb, bg);
    miprecnew(karven_precession.b1950, karven_precession.j2000, pnbj, pnjb);
    karven_mat3 r{};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += at(bg, i, k) * at(pnjb, k, j);
            at(r, i, j) = s;
        }
    tjg = r;
    mitrmat2(tjg, tgj);
}

void j2000e(double ra1950, double dec1950, int eterms, double epoch, double &ra2000, double &dec2000) {
    const auto &k = karven_precession;
    karven_mat3 premold{}, premnew{}, dummy{};
    miprecold(1950.0, epoch, premold);
    double ra = 0.0, dec = 0.0;
    mitrc(premold, ra1950, dec1950, ra, dec);
    const double jd = (epoch - 1950.0) * k.cctropy + k.b1950;
    const double T = (jd - k.j2000) / k.ccjulcen;
    ra += (0.0775 + 0.0851 * T + 0.0002 * T * T) * k.stor;
    miprecnew(jd, k.j2000, premnew, dummy);
    mitrc(premnew, ra, dec, ra, dec);
    if (eterms != 0) eterms_correction(ra, dec);
    ra2000 = ra;
    dec2000 = dec;
}

void j2000eg(double ra1950, double dec1950, int eterms, double epoch, double &l1950, double &b1950,
             double &ra2000, double &dec2000, double &l2000, double &b2000) {
    struct frames {
        karven_mat3 gb{}, bg{}, pnbj{}, pnjb{}, tjg{}, tgj{};
    };
    static const frames f = [] {
        frames r;
        migaleq(r.gb, r.bg, r.pnbj, r.pnjb, r.tjg, r.tgj);
        return r;
    }();
    mitrc(f.bg, ra1950, dec1950, l1950, b1950);
    j2000e(ra1950, dec1950, eterms, epoch, ra2000, dec2000);
    mitrc(f.tjg, ra2000, dec2000, l2000, b2000);
}
