#include "imageio/wcs/wcs_coordinates.h"

#include <algorithm>
#include <cmath>

#include "imageio/wcs/wcs_message.h"
#include "system/math/matrix.h"
#include "system/message.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double twopi = 6.283185307179586;
constexpr double arcsec = 4.84813681109536e-6; // one arc second in radians

// Euler angles of the galactic frame on the 1950 equator.
constexpr double gal_node = 4.926191813753995;        // 282.25 degrees
constexpr double gal_inclination = 1.0925760851168393; // 62.6 degrees
constexpr double gal_longitude = 0.5759586531581288;   // 33 degrees

double julian_date(float year)
{
    return (static_cast<double>(year) - 2000.0) * 365.25 + 2451545.0;
}

void precession_matrix(float equinox_in, float equinox_out, double m[9])
{
    double angles[6];
    qprec(julian_date(equinox_in), julian_date(equinox_out), angles);
    eulmat(pi / 2 - angles[0], angles[2], -angles[1] - pi / 2, m);
}

void unit_matrix(double m[9])
{
    for (int k = 0; k < 9; ++k)
        m[k] = k % 4 == 0 ? 1.0 : 0.0;
}

bool is_unknown(float equinox)
{
    return equinox == qwcs_unknown_equinox;
}

// Matrix, the equinoxes it was built for (galactic recorded as 0) and the last
// position converted with it.
struct conversion_cache {
    bool valid = false;
    double matrix[9]{};
    float equinox_in = 0.0f;
    float equinox_out = 0.0f;
    double last_in[2]{};
    double last_out[2]{};
};

struct coordinates_caches {
    conversion_cache equ_gal;
    conversion_cache gal_equ;
    conversion_cache equ_equ;
};
coordinates_caches caches;

void convert_cached(conversion_cache &cache, std::string_view from, std::string_view to,
                    float equinox_in, float equinox_out, const double in[2],
                    const float offsets_in[2], double out[2], float offsets_out[2])
{
    // The equinoxes of the cache key: galactic counts as 0.
    const float key_in = from == "GA" ? 0.0f : equinox_in;
    const float key_out = to == "GA" ? 0.0f : equinox_out;
    if (!cache.valid || cache.equinox_in != key_in || cache.equinox_out != key_out) {
        chgcoo(from, to, equinox_in, equinox_out, cache.matrix);
        cache.valid = true;
        cache.equinox_in = key_in;
        cache.equinox_out = key_out;
        chgref(cache.matrix, in, cache.last_out);
    } else if (in[0] != cache.last_in[0] || in[1] != cache.last_in[1]) {
        chgref(cache.matrix, in, cache.last_out);
    }
    cache.last_in[0] = in[0];
    cache.last_in[1] = in[1];
    out[0] = cache.last_out[0];
    out[1] = cache.last_out[1];
    if (offsets_in[0] != 0.0f || offsets_in[1] != 0.0f) {
        chgoff(cache.matrix, in, offsets_in, out, offsets_out);
    } else {
        offsets_out[0] = 0.0f;
        offsets_out[1] = 0.0f;
    }
}

constexpr std::string_view unknown_equ_gal =
    "Cannot convert from EQUATORIAL with unknown Equinox to GALACTIC";
constexpr std::string_view unknown_gal_equ =
    "Cannot convert from GALACTIC to EQUATORIAL with unknown Equinox";
constexpr std::string_view unknown_equ_equ =
    "Cannot convert EQUATORIAL to/from EQUATORIAL with unknown Equinox";

bool refuse(bool unknown, std::string_view text, bool &error)
{
    if (!unknown)
        return false;
    qwcs_message(seve.e, "SYSTEM", text);
    error = true;
    return true;
}

bool exactly_one_unknown(float a, float b)
{
    return is_unknown(a) != is_unknown(b);
}

void rotate_all(const double m[9], const double *lon, const double *lat, double *lon_out,
                double *lat_out, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const double in[2] = {lon[i], lat[i]};
        double out[2];
        chgref(m, in, out);
        lon_out[i] = out[0];
        lat_out[i] = out[1];
    }
}

} // namespace

void qprec(double jd0, double jd1, double angles[6])
{
    if (jd1 == jd0) {
        std::fill(angles, angles + 6, 0.0);
        return;
    }
    const double T = (jd0 - 2451545.0) / 36525.0;
    const double t = (jd1 - jd0) / 36525.0;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double w = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    angles[0] = (w * t + (0.30188 - 0.000345 * T) * t2 + 0.017998 * t3) * arcsec;
    angles[1] = (w * t + (1.09468 + 0.000066 * T) * t2 + 0.018203 * t3) * arcsec;
    angles[2] = ((2004.3109 - 0.8533 * T - 0.000217 * T * T) * t - (0.42665 + 0.000217 * T) * t2 -
                 0.041833 * t3) *
                arcsec;
    angles[3] = ((47.0029 - 0.06603 * T + 0.000598 * T * T) * t - (0.03302 - 0.000598 * T) * t2 +
                 0.00006 * t3) *
                arcsec;
    angles[4] = (629554.982 + 3289.4789 * T + 0.60622 * T * T - (869.8089 + 0.50491 * T) * t +
                 0.03536 * t2) *
                arcsec;
    angles[5] = ((5029.0966 + 2.22226 * T - 0.000042 * T * T) * t + (1.11113 - 0.000042 * T) * t2 -
                 0.000006 * t3) *
                arcsec;
}

void chgcoo(std::string_view from, std::string_view to, float equinox_in, float equinox_out,
            double matrix[9])
{
    from = from.substr(0, 2);
    to = to.substr(0, 2);
    if (from == "EQ" && to == "EQ") {
        if (equinox_in == equinox_out)
            unit_matrix(matrix);
        else
            precession_matrix(equinox_in, equinox_out, matrix);
    } else if (from == "EQ" && to == "GA") {
        double p[9], g[9];
        precession_matrix(equinox_in, 1950.0f, p);
        eulmat(gal_node, gal_inclination, -gal_longitude, g);
        mulmat(p, g, matrix);
    } else if (from == "GA" && to == "EQ") {
        double g[9], p[9];
        eulmat(gal_longitude, -gal_inclination, -gal_node, g);
        precession_matrix(1950.0f, equinox_out, p);
        mulmat(g, p, matrix);
    }
}

void chgref(const double matrix[9], const double in[2], double out[2])
{
    double v[3], w[3];
    rect(in, v);
    matvec(v, matrix, w);
    double lon = std::atan2(w[1], w[0]);
    while (lon < 0.0)
        lon += twopi;
    while (lon > twopi)
        lon -= twopi;
    out[0] = lon;
    out[1] = std::atan2(w[2], std::sqrt(w[0] * w[0] + w[1] * w[1]));
}

void chgoff(const double matrix[9], const double centre_in[2], const float offsets_in[2],
            const double centre_out[2], float offsets_out[2])
{
    double point[2];
    point[1] = centre_in[1] + offsets_in[1];
    point[0] = centre_in[0] + offsets_in[0] / std::cos(point[1]);
    double rotated[2];
    chgref(matrix, point, rotated);
    // The longitude difference is taken the short way round, so that points
    // on the other side of longitude 0 from the centre keep small offsets.
    double dlon = std::remainder(rotated[0] - centre_out[0], twopi);
    offsets_out[1] = static_cast<float>(rotated[1] - centre_out[1]);
    offsets_out[0] = static_cast<float>(dlon * std::cos(rotated[1]));
}

void equ_to_gal(double ra, double dec, float ra_offset, float dec_offset, float equinox,
                double &lii, double &bii, float &l_offset, float &b_offset, bool &error)
{
    if (refuse(is_unknown(equinox), unknown_equ_gal, error))
        return;
    const double in[2] = {ra, dec};
    const float off_in[2] = {ra_offset, dec_offset};
    double out[2];
    float off_out[2];
    convert_cached(caches.equ_gal, "EQ", "GA", equinox, 0.0f, in, off_in, out, off_out);
    lii = out[0];
    bii = out[1];
    l_offset = off_out[0];
    b_offset = off_out[1];
}

void gal_to_equ(double lii, double bii, float l_offset, float b_offset, double &ra, double &dec,
                float &ra_offset, float &dec_offset, float equinox, bool &error)
{
    if (refuse(is_unknown(equinox), unknown_gal_equ, error))
        return;
    const double in[2] = {lii, bii};
    const float off_in[2] = {l_offset, b_offset};
    double out[2];
    float off_out[2];
    convert_cached(caches.gal_equ, "GA", "EQ", 0.0f, equinox, in, off_in, out, off_out);
    ra = out[0];
    dec = out[1];
    ra_offset = off_out[0];
    dec_offset = off_out[1];
}

void equ_to_equ(double ra, double dec, float ra_offset, float dec_offset, float equinox_in,
                double &ra_out, double &dec_out, float &ra_offset_out, float &dec_offset_out,
                float equinox_out, bool &error)
{
    if (refuse(exactly_one_unknown(equinox_in, equinox_out), unknown_equ_equ, error))
        return;
    const double in[2] = {ra, dec};
    const float off_in[2] = {ra_offset, dec_offset};
    double out[2];
    float off_out[2];
    convert_cached(caches.equ_equ, "EQ", "EQ", equinox_in, equinox_out, in, off_in, out, off_out);
    ra_out = out[0];
    dec_out = out[1];
    ra_offset_out = off_out[0];
    dec_offset_out = off_out[1];
}

void equ_gal_1d(const double *ra, const double *dec, float equinox, double *lii, double *bii,
                std::int64_t n, bool &error)
{
    if (refuse(is_unknown(equinox), unknown_equ_gal, error))
        return;
    double m[9];
    chgcoo("EQ", "GA", equinox, 0.0f, m);
    rotate_all(m, ra, dec, lii, bii, n);
}

void gal_equ_1d(const double *lii, const double *bii, double *ra, double *dec, float equinox,
                std::int64_t n, bool &error)
{
    if (refuse(is_unknown(equinox), unknown_gal_equ, error))
        return;
    double m[9];
    chgcoo("GA", "EQ", 0.0f, equinox, m);
    rotate_all(m, lii, bii, ra, dec, n);
}

void equ_equ_1d(const double *ra, const double *dec, float equinox_in, double *ra_out,
                double *dec_out, float equinox_out, std::int64_t n, bool &error)
{
    if (refuse(exactly_one_unknown(equinox_in, equinox_out), unknown_equ_equ, error))
        return;
    if (equinox_in == equinox_out) {
        if (n > 0) {
            std::copy(ra, ra + n, ra_out);
            std::copy(dec, dec + n, dec_out);
        }
        return;
    }
    double m[9];
    chgcoo("EQ", "EQ", equinox_in, equinox_out, m);
    rotate_all(m, ra, dec, ra_out, dec_out, n);
}

void equ_gal_0d(double ra, double dec, float equinox, double &lii, double &bii, bool &error)
{
    double l, b;
    bool failed = false;
    equ_gal_1d(&ra, &dec, equinox, &l, &b, 1, failed);
    if (failed) {
        error = true;
        return;
    }
    lii = l;
    bii = b;
}

void gal_equ_0d(double lii, double bii, double &ra, double &dec, float equinox, bool &error)
{
    double r, d;
    bool failed = false;
    gal_equ_1d(&lii, &bii, &r, &d, equinox, 1, failed);
    if (failed) {
        error = true;
        return;
    }
    ra = r;
    dec = d;
}

void equ_equ_0d(double ra, double dec, float equinox_in, double &ra_out, double &dec_out,
                float equinox_out, bool &error)
{
    double r, d;
    bool failed = false;
    equ_equ_1d(&ra, &dec, equinox_in, &r, &d, equinox_out, 1, failed);
    if (failed) {
        error = true;
        return;
    }
    ra_out = r;
    dec_out = d;
}

void equ_gal_2d(const double *ra, const double *dec, float equinox, double *lii, double *bii,
                std::int64_t rows, std::int64_t columns, bool &error)
{
    equ_gal_1d(ra, dec, equinox, lii, bii, rows * columns, error);
}

void gal_equ_2d(const double *lii, const double *bii, double *ra, double *dec, float equinox,
                std::int64_t rows, std::int64_t columns, bool &error)
{
    gal_equ_1d(lii, bii, ra, dec, equinox, rows * columns, error);
}

void equ_equ_2d(const double *ra, const double *dec, float equinox_in, double *ra_out,
                double *dec_out, float equinox_out, std::int64_t rows, std::int64_t columns,
                bool &error)
{
    equ_equ_1d(ra, dec, equinox_in, ra_out, dec_out, equinox_out, rows * columns, error);
}

void full_b1950_to_j2000(double epoch, double &ra, double &dec, double, double, double, double)
{
    // Equatorial position matrix and its rate (arc seconds per Julian century).
    static constexpr double mp[3][3] = {{0.9999256782, -0.011182061, -0.0048579477},
                                        {0.0111820609, 0.9999374784, -0.0000271765},
                                        {0.0048579479, -0.0000271474, 0.9999881997}};
    static constexpr double mv[3][3] = {{-0.00055, -0.23854, 0.43574},
                                        {0.23849, -0.00267, -0.00854},
                                        {-0.43562, 0.01225, 0.00212}};
    const double angles[2] = {ra, dec};
    double r0[3];
    rect(angles, r0);
    // E-terms of aberration at the epoch.
    const double T = (epoch - 1950.0) * 365.25 / 36524.2198781;
    const double a[3] = {-1.62557e-6 + T * 0.001245 * arcsec, -0.31919e-6 + T * -0.00158 * arcsec,
                         -0.13843e-6 + T * -0.000659 * arcsec};
    const double w = r0[0] * a[0] + r0[1] * a[1] + r0[2] * a[2];
    double r1[3];
    for (int i = 0; i < 3; ++i)
        r1[i] = (1.0 + w) * r0[i] - a[i];
    const double J = (epoch - 2000.0) * 365.25 / 36525.0;
    double x[3];
    for (int i = 0; i < 3; ++i) {
        double p = 0.0, v = 0.0;
        for (int k = 0; k < 3; ++k) {
            p += mp[i][k] * r1[k];
            v += mv[i][k] * r1[k];
        }
        x[i] = p + J * v * arcsec;
    }
    double out[2];
    spher(x, out);
    ra = out[0];
    dec = out[1];
}

void b1950_to_j2000(float epoch, double &ra, double &dec)
{
    full_b1950_to_j2000(static_cast<double>(epoch), ra, dec, 0.0, 0.0, 0.0, 0.0);
}

void do_precess(float &equinox_in, float equinox_out, double &ra, double &dec)
{
    const double angles[2] = {ra, dec};
    double v[3], w[3], m[9];
    rect(angles, v);
    precession_matrix(equinox_in, equinox_out, m);
    matvec(v, m, w);
    double out[2];
    spher(w, out);
    ra = out[0];
    dec = out[1];
    equinox_in = equinox_out;
}

void rect(const double angles[2], double vector[3])
{
    const double c = std::cos(angles[1]);
    vector[0] = std::cos(angles[0]) * c;
    vector[1] = std::sin(angles[0]) * c;
    vector[2] = std::sin(angles[1]);
}

void spher(const double vector[3], double angles[2])
{
    if (vector[0] == 0.0 && vector[1] == 0.0)
        angles[0] = 0.0;
    else
        angles[0] = std::atan2(vector[1], vector[0]);
    angles[1] = std::atan2(vector[2], std::sqrt(vector[0] * vector[0] + vector[1] * vector[1]));
}

namespace {

constexpr double cos626 = 0.4601997847838517;
constexpr double sin626 = 0.8878153851364013;

void equatorial_to_galactic_1950(const double *ra, const double *dec, double *lii, double *bii,
                                 std::int64_t n, bool reduce)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = ra[i] - gal_node;
        const double cd = std::cos(dec[i]), sd = std::sin(dec[i]);
        const double sx = std::sin(x), cx = std::cos(x);
        const double b = std::asin(sd * cos626 - cd * sx * sin626);
        double l = std::atan2(cd * sx * cos626 + sd * sin626, cd * cx) + gal_longitude;
        if (reduce && l < 0.0)
            l += twopi;
        lii[i] = l;
        bii[i] = b;
    }
}

void galactic_to_equatorial_1950(const double *lii, const double *bii, double *ra, double *dec,
                                 std::int64_t n, bool reduce)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = lii[i] - gal_longitude;
        const double cb = std::cos(bii[i]), sb = std::sin(bii[i]);
        const double sx = std::sin(x), cx = std::cos(x);
        const double d = std::asin(cb * sx * sin626 + sb * cos626);
        double a = std::atan2(cb * sx * cos626 - sb * sin626, cb * cx) + gal_node;
        if (reduce && a >= twopi)
            a -= twopi;
        ra[i] = a;
        dec[i] = d;
    }
}

} // namespace

void eq1950_to_gal(const double *ra, const double *dec, double *lii, double *bii, std::int64_t n)
{
    equatorial_to_galactic_1950(ra, dec, lii, bii, n, true);
}

void gal_to_eq1950(const double *lii, const double *bii, double *ra, double *dec, std::int64_t n)
{
    galactic_to_equatorial_1950(lii, bii, ra, dec, n, true);
}

void eq1950_gal(const double *ra, const double *dec, double *lii, double *bii, std::int64_t n)
{
    equatorial_to_galactic_1950(ra, dec, lii, bii, n, false);
}

void gal_eq1950(const double *lii, const double *bii, double *ra, double *dec, std::int64_t n)
{
    galactic_to_equatorial_1950(lii, bii, ra, dec, n, false);
}

void qwcs_coordinates_reset_for_tests()
{
    caches = coordinates_caches{};
}
