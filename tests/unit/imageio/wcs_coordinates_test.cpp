// Coordinate systems: precession against an independent IAU 1976
// implementation, galactic conversions, caches, offsets, FK4 -> FK5 and the
// closed-form 1950 routines.
#include <gtest/gtest.h>

#include <cmath>
#include <erfa.h>
#include <star/pal.h>
#include <vector>

#include "imageio/wcs/wcs_coordinates.h"
#include "wcs_messages.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double twopi = 2 * pi;
constexpr double deg = pi / 180;
constexpr double arcsec = deg / 3600;

double angle_diff(double a, double b)
{
    return std::remainder(a - b, twopi);
}

double julian(double year)
{
    return (year - 2000.0) * 365.25 + 2451545.0;
}

// IAU 1976 precession matrix of the reference library.
void reference_precession(double e0, double e1, double m[3][3])
{
    double zeta, z, theta;
    eraPrec76(julian(e0), 0.0, julian(e1), 0.0, &zeta, &z, &theta);
    eraIr(m);
    eraRz(-zeta, m);
    eraRy(theta, m);
    eraRz(-z, m);
}

void reference_precess(double e0, double e1, double &ra, double &dec)
{
    double m[3][3], v[3], w[3];
    reference_precession(e0, e1, m);
    eraS2c(ra, dec, v);
    eraRxp(m, v, w);
    eraC2s(w, &ra, &dec);
}

class WcsCoordinates : public ::testing::Test {
protected:
    void SetUp() override { qwcs_coordinates_reset_for_tests(); }
    void TearDown() override { wcs_messages(); }
};

} // namespace

TEST_F(WcsCoordinates, PrecessionAngles)
{
    double angles[6] = {1, 1, 1, 1, 1, 1};
    qprec(2451545.0, 2451545.0, angles);
    for (double v : angles)
        EXPECT_EQ(v, 0.0);
    // One Julian century from J2000.
    qprec(2451545.0, 2451545.0 + 36525.0, angles);
    EXPECT_NEAR(angles[0] / arcsec, 2306.2181 + 0.30188 + 0.017998, 1e-6);
    EXPECT_NEAR(angles[1] / arcsec, 2306.2181 + 1.09468 + 0.018203, 1e-6);
    EXPECT_NEAR(angles[2] / arcsec, 2004.3109 - 0.42665 - 0.041833, 1e-6);
    EXPECT_NEAR(angles[5] / arcsec, 5029.0966 + 1.11113 - 0.000006, 1e-6);
    // The equatorial angles of the reference library, from 1950 to 2000.
    double zeta, z, theta;
    eraPrec76(julian(1950.0), 0.0, julian(2000.0), 0.0, &zeta, &z, &theta);
    qprec(julian(1950.0), julian(2000.0), angles);
    // (The coefficient of T t^2 in zeta is 0.000345 here, 0.000344 there.)
    EXPECT_NEAR(angles[0], zeta, 1e-11);
    EXPECT_NEAR(angles[1], z, 1e-11);
    EXPECT_NEAR(angles[2], theta, 1e-11);
}

TEST_F(WcsCoordinates, PrecessionMatrixMatchesReference)
{
    const float pairs[][2] = {{1950.0f, 2000.0f}, {2000.0f, 1950.0f}, {1975.5f, 2030.25f},
                              {2000.0f, 2100.0f}, {1900.0f, 1950.0f}};
    for (const auto &e : pairs) {
        SCOPED_TRACE(testing::Message() << e[0] << " -> " << e[1]);
        double m[9];
        chgcoo("EQ", "EQ", e[0], e[1], m);
        double ref[3][3];
        reference_precession(e[0], e[1], ref);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m[i + 3 * j], ref[i][j], 1e-11) << i << "," << j;
    }
    // Equal equinoxes give the unit matrix.
    double m[9];
    chgcoo("EQ", "EQ", 2000.0f, 2000.0f, m);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(m[k], k % 4 == 0 ? 1.0 : 0.0);
    // An unknown pair leaves the matrix as it was.
    chgcoo("EQ", "HO", 2000.0f, 2000.0f, m);
    EXPECT_EQ(m[0], 1.0);
}

TEST_F(WcsCoordinates, DoPrecessMatchesReferenceAndUpdatesEquinox)
{
    const double positions[][2] = {{0.0, 0.0}, {1.2, 0.7}, {5.9, -1.1}, {3.0, 1.5}};
    for (const auto &p : positions) {
        float equinox = 1950.0f;
        double ra = p[0], dec = p[1];
        do_precess(equinox, 2000.0f, ra, dec);
        EXPECT_EQ(equinox, 2000.0f);
        double rr = p[0], dd = p[1];
        reference_precess(1950.0, 2000.0, rr, dd);
        EXPECT_NEAR(angle_diff(ra, rr) * std::cos(dd), 0.0, 1e-12);
        EXPECT_NEAR(dec, dd, 1e-12);
    }
}

TEST_F(WcsCoordinates, EquatorialArraysBetweenEquinoxes)
{
    const double ra[] = {0.0, 1.0, 6.0}, dec[] = {0.0, -0.5, 1.2};
    double ro[3], dout[3];
    bool error = false;
    // Equal equinoxes, known or unknown: the inputs come out unchanged.
    for (float e : {2000.0f, qwcs_unknown_equinox}) {
        equ_equ_1d(ra, dec, e, ro, dout, e, 3, error);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ro[i], ra[i]);
            EXPECT_EQ(dout[i], dec[i]);
        }
    }
    // 1950 -> 2000 moves a point of the equator at 0h by about 0.64 degree.
    equ_equ_1d(ra, dec, 1950.0f, ro, dout, 2000.0f, 3, error);
    EXPECT_NEAR(ro[0] / deg, 0.64, 0.01);
    for (int i = 0; i < 3; ++i) {
        double rr = ra[i], dd = dec[i];
        reference_precess(1950.0, 2000.0, rr, dd);
        EXPECT_NEAR(angle_diff(ro[i], rr), 0.0, 1e-11);
        EXPECT_NEAR(dout[i], dd, 1e-12);
        EXPECT_GE(ro[i], 0.0);
    }
    EXPECT_FALSE(error);
    // The one-point and two-dimensional forms give the same.
    double r0, d0;
    equ_equ_0d(ra[1], dec[1], 1950.0f, r0, d0, 2000.0f, error);
    EXPECT_EQ(r0, ro[1]);
    double ro2[3], do2[3];
    equ_equ_2d(ra, dec, 1950.0f, ro2, do2, 2000.0f, 3, 1, error);
    EXPECT_EQ(do2[2], dout[2]);
}

TEST_F(WcsCoordinates, GalacticFrame)
{
    double lii, bii;
    float lo, bo;
    bool error = false;
    // The node of the galactic plane.
    equ_to_gal(282.25 * deg, 0.0, 0.0f, 0.0f, 1950.0f, lii, bii, lo, bo, error);
    EXPECT_NEAR(lii / deg, 33.0, 1e-12);
    EXPECT_NEAR(bii, 0.0, 1e-15);
    // The galactic north pole, short of 90 by the rounding of the inclination.
    equ_to_gal(192.25 * deg, 27.4 * deg, 0.0f, 0.0f, 1950.0f, lii, bii, lo, bo, error);
    EXPECT_NEAR(bii / deg, 89.9999985, 1e-7);
    EXPECT_FALSE(error);

    // Galactic -> equatorial of an equinox and back, one point and arrays.
    const double l[] = {0.3, 2.0, 5.5}, b[] = {0.1, -0.9, 1.3};
    double ra[3], dec[3], l2[3], b2[3];
    gal_equ_1d(l, b, ra, dec, 2000.0f, 3, error);
    equ_gal_1d(ra, dec, 2000.0f, l2, b2, 3, error);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(angle_diff(l2[i], l[i]), 0.0, 1e-11);
        EXPECT_NEAR(b2[i], b[i], 1e-11);
        double r1, d1;
        float ro, dofs;
        gal_to_equ(l[i], b[i], 0.0f, 0.0f, r1, d1, ro, dofs, 2000.0f, error);
        EXPECT_NEAR(angle_diff(r1, ra[i]), 0.0, 1e-13);
        EXPECT_NEAR(d1, dec[i], 1e-13);
    }
    // Equinox 2000 equals precession to 1950 followed by the 1950 closed form,
    // up to the rounding of the inclination (about 1.6e-6 degree).
    double l1950, b1950;
    float equinox = 2000.0f;
    double r = ra[1], d = dec[1];
    do_precess(equinox, 1950.0f, r, d);
    eq1950_to_gal(&r, &d, &l1950, &b1950, 1);
    EXPECT_NEAR(angle_diff(l1950, l[1]), 0.0, 1e-7);
    EXPECT_NEAR(b1950, b[1], 1e-7);
    EXPECT_FALSE(error);
}

TEST_F(WcsCoordinates, CachedConversionsFollowTheirInputs)
{
    // Alternating equinoxes and positions: each cached result equals the
    // array routine's.
    struct call {
        float equinox;
        double ra, dec;
    };
    const call calls[] = {{1950.0f, 1.0, 0.2}, {2000.0f, 1.0, 0.2}, {2000.0f, 2.0, -0.3},
                          {2000.0f, 2.0, -0.3}, {1950.0f, 2.0, -0.3}, {1950.0f, 1.0, 0.2}};
    bool error = false;
    for (const call &c : calls) {
        double lii, bii, l_ref, b_ref;
        float lo, bo;
        equ_to_gal(c.ra, c.dec, 0.0f, 0.0f, c.equinox, lii, bii, lo, bo, error);
        equ_gal_1d(&c.ra, &c.dec, c.equinox, &l_ref, &b_ref, 1, error);
        EXPECT_EQ(lii, l_ref);
        EXPECT_EQ(bii, b_ref);
        double r2, d2, r_ref, d_ref;
        float ro, dofs;
        equ_to_equ(c.ra, c.dec, 0.0f, 0.0f, c.equinox, r2, d2, ro, dofs, 2025.0f, error);
        equ_equ_1d(&c.ra, &c.dec, c.equinox, &r_ref, &d_ref, 2025.0f, 1, error);
        EXPECT_EQ(r2, r_ref);
        EXPECT_EQ(d2, d_ref);
        gal_to_equ(c.ra, c.dec, 0.0f, 0.0f, r2, d2, ro, dofs, c.equinox, error);
        gal_equ_1d(&c.ra, &c.dec, &r_ref, &d_ref, c.equinox, 1, error);
        EXPECT_EQ(r2, r_ref);
        EXPECT_EQ(d2, d_ref);
    }
    EXPECT_FALSE(error);
}

TEST_F(WcsCoordinates, OffsetsAroundAPosition)
{
    bool error = false;
    double lii, bii;
    float lo = 9, bo = 9;
    // Zero offsets stay zero.
    equ_to_gal(1.0, 0.3, 0.0f, 0.0f, 2000.0f, lii, bii, lo, bo, error);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(bo, 0.0f);
    // Small offsets turn with the frame: their length is kept to second order.
    const float ra_off = 1e-3f, dec_off = 2e-3f;
    equ_to_gal(1.0, 0.3, ra_off, dec_off, 2000.0f, lii, bii, lo, bo, error);
    EXPECT_NEAR(std::hypot(lo, bo), std::hypot(ra_off, dec_off), 1e-6);
    EXPECT_GT(std::abs(lo - ra_off), 1e-4); // and their direction is not
    // Identity between equal equinoxes: offsets unchanged, also when the
    // offset point lies across longitude 0 from the centre.
    double r, d;
    float ro, dofs;
    equ_to_equ(1e-4, 0.5, -1e-3f, 1e-3f, 2000.0f, r, d, ro, dofs, 2000.0f, error);
    EXPECT_NEAR(r, 1e-4, 1e-15);
    EXPECT_NEAR(ro, -1e-3f, 1e-8);
    EXPECT_NEAR(dofs, 1e-3f, 1e-8);
    EXPECT_FALSE(error);
}

TEST_F(WcsCoordinates, UnknownEquinoxIsRefused)
{
    bool errors[5] = {false, false, false, false, false};
    double lii = 7, bii = 7;
    float lo = 7, bo = 7;
    wcs_messages_clear();
    equ_to_gal(1.0, 0.3, 0.0f, 0.0f, qwcs_unknown_equinox, lii, bii, lo, bo, errors[0]);
    gal_to_equ(1.0, 0.3, 0.0f, 0.0f, lii, bii, lo, bo, qwcs_unknown_equinox, errors[1]);
    equ_to_equ(1.0, 0.3, 0.0f, 0.0f, 2000.0f, lii, bii, lo, bo, qwcs_unknown_equinox, errors[2]);
    equ_gal_0d(1.0, 0.3, qwcs_unknown_equinox, lii, bii, errors[3]);
    equ_equ_1d(&lii, &bii, qwcs_unknown_equinox, &lii, &bii, 1950.0f, 1, errors[4]);
    wcs_messages();
    for (bool e : errors)
        EXPECT_TRUE(e);
    EXPECT_EQ(lii, 7);
    EXPECT_EQ(bii, 7);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(bo, 7);
    const char *expected[] = {"Cannot convert from EQUATORIAL with unknown Equinox to GALACTIC",
                              "Cannot convert from GALACTIC to EQUATORIAL with unknown Equinox",
                              "Cannot convert EQUATORIAL to/from EQUATORIAL with unknown Equinox",
                              "Cannot convert from EQUATORIAL with unknown Equinox to GALACTIC",
                              "Cannot convert EQUATORIAL to/from EQUATORIAL with unknown Equinox"};
    ASSERT_EQ(wcs_messages().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wcs_messages()[i].text, expected[i]);
        EXPECT_EQ(wcs_messages()[i].routine, "SYSTEM");
        EXPECT_EQ(wcs_messages()[i].kind, 2);
    }
    // The refused call left the cache able to serve the previous equinox.
    bool error = false;
    double l1, b1, l2, b2;
    equ_to_gal(1.0, 0.3, 0.0f, 0.0f, 1950.0f, l1, b1, lo, bo, error);
    equ_to_gal(1.0, 0.3, 0.0f, 0.0f, qwcs_unknown_equinox, l2, b2, lo, bo, error);
    error = false;
    equ_to_gal(1.0, 0.3, 0.0f, 0.0f, 1950.0f, l2, b2, lo, bo, error);
    EXPECT_EQ(l1, l2);
    EXPECT_FALSE(error);
}

TEST_F(WcsCoordinates, Fk4ToFk5MatchesReference)
{
    // Zero proper motion at epoch 1950: agreement with the reference
    // conversion to a small fraction of an arc second.
    const double positions[][2] = {{0.0, 0.0}, {1.0, 0.5}, {3.5, -1.2}, {5.9, 1.4}, {2.2, -0.1}};
    for (const auto &p : positions) {
        double ra = p[0], dec = p[1];
        b1950_to_j2000(1950.0f, ra, dec);
        double rr, dd;
        palFk45z(p[0], p[1], 1950.0, &rr, &dd);
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        EXPECT_NEAR(angle_diff(ra, rr) * std::cos(dd) / arcsec, 0.0, 1e-3);
        EXPECT_NEAR((dec - dd) / arcsec, 0.0, 1e-3);
        // The full form ignores the motions it is given.
        double ra2 = p[0], dec2 = p[1];
        full_b1950_to_j2000(1950.0, ra2, dec2, 1e-6, 1e-6, 0.1, 30.0);
        EXPECT_EQ(ra2, ra);
        EXPECT_EQ(dec2, dec);
    }
}

TEST_F(WcsCoordinates, VectorsAndClosedForm1950)
{
    double v[3];
    const double angles[2] = {0.5, -0.2};
    rect(angles, v);
    EXPECT_NEAR(v[0], std::cos(0.5) * std::cos(-0.2), 1e-16);
    double back[2];
    spher(v, back);
    EXPECT_NEAR(back[0], 0.5, 1e-15);
    EXPECT_NEAR(back[1], -0.2, 1e-15);
    const double pole[3] = {0.0, 0.0, 1.0};
    spher(pole, back);
    EXPECT_EQ(back[0], 0.0);
    EXPECT_EQ(back[1], pi / 2);
    // spher keeps (-pi, pi], chgref [0, 2 pi].
    const double west[2] = {-1.0, 0.1};
    rect(west, v);
    spher(v, back);
    EXPECT_NEAR(back[0], -1.0, 1e-15);
    double unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, out[2];
    chgref(unit, west, out);
    EXPECT_NEAR(out[0], twopi - 1.0, 1e-15);

    // Closed forms: round trip, ranges, and the unreduced twins.
    const double ra[] = {0.1, 3.0, 6.2, 4.92}, dec[] = {0.2, -1.0, 0.5, 0.0};
    double l[4], b[4], r2[4], d2[4], lu[4], bu[4];
    eq1950_to_gal(ra, dec, l, b, 4);
    gal_to_eq1950(l, b, r2, d2, 4);
    eq1950_gal(ra, dec, lu, bu, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(l[i], 0.0);
        EXPECT_LT(l[i], twopi);
        EXPECT_GE(r2[i], 0.0);
        EXPECT_LT(r2[i], twopi);
        EXPECT_NEAR(angle_diff(r2[i], ra[i]), 0.0, 1e-12);
        EXPECT_NEAR(d2[i], dec[i], 1e-12);
        EXPECT_NEAR(angle_diff(lu[i], l[i]), 0.0, 1e-15);
        EXPECT_EQ(bu[i], b[i]);
        // Same frame as the matrix form at equinox 1950, to the rounding of
        // the inclination.
        double lm, bm;
        bool error = false;
        equ_gal_0d(ra[i], dec[i], 1950.0f, lm, bm, error);
        EXPECT_NEAR(angle_diff(lm, l[i]), 0.0, 1e-7);
        EXPECT_NEAR(bm, b[i], 1e-7);
    }
    // The node of the galactic plane: lii = 33 degrees.
    const double node = 282.25 * deg, zero = 0.0;
    double ln, bn;
    eq1950_to_gal(&node, &zero, &ln, &bn, 1);
    EXPECT_NEAR(ln, 33 * deg, 1e-15);
    // Without the reduction a longitude below 0 stays negative.
    const double lneg = 0.0, bneg = -0.2;
    double rn, dn;
    gal_eq1950(&lneg, &bneg, &rn, &dn, 1);
    double rr, dr;
    gal_to_eq1950(&lneg, &bneg, &rr, &dr, 1);
    EXPECT_NEAR(angle_diff(rn, rr), 0.0, 1e-15);
}
