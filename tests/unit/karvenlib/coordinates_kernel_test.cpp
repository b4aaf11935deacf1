// The astrometric kernel against the ERFA and PAL libraries computed in the
// same run: constants, precession, rotations, the galactic frame, FK4 to
// FK5, epochs and the sexagesimal split.
#include <gtest/gtest.h>

#include <erfa.h>
#include <star/pal.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/conversions.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/coordinates/spherical.h"
#include "karven_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;
constexpr double arcsec = pi / 648000.0;

struct KernelTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        misetupprec();
    }
};

// Element (i, j) of a karven matrix against ERFA's row-major r[i][j].
void expect_matrix(const karven_mat3 &m, const double (&r)[3][3], double tolerance) {
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(m[j][i], r[i][j], tolerance) << i + 1 << "," << j + 1;
}

// Angular distance between two positions.
double separation(double a1, double d1, double a2, double d2) { return eraSeps(a1, d1, a2, d2); }

} // namespace

TEST_F(KernelTest, ConstantsAreTheCalendarAndUnitValues) {
    const auto &k = karven_precession;
    EXPECT_EQ(k.dtor, 0.017453292519943295);
    EXPECT_EQ(k.rtod, 57.29577951308232);
    EXPECT_DOUBLE_EQ(k.astor, 4.84813681109536e-06);
    EXPECT_DOUBLE_EQ(k.rtoas, 206264.80624709636);
    EXPECT_DOUBLE_EQ(k.htor, 0.2617993877991494);
    EXPECT_DOUBLE_EQ(k.rtoh, 3.819718634205488);
    EXPECT_DOUBLE_EQ(k.stor, 7.27220521664304e-05);
    EXPECT_DOUBLE_EQ(k.rtos, 13750.987083139758);
    EXPECT_EQ(k.b1950, 2433282.42345905);
    EXPECT_EQ(k.j2000, 2451545.0);
    EXPECT_EQ(k.cctropy, 365.242198781);
    EXPECT_EQ(k.ccjulcen, 36525.0);
    EXPECT_DOUBLE_EQ(k.ccend1, 0.0227 * k.stor);
    EXPECT_DOUBLE_EQ(k.ccend2, 11.25 * k.htor);
    EXPECT_DOUBLE_EQ(k.ccend3, 0.341 * k.astor);
    EXPECT_DOUBLE_EQ(k.ccend4, 0.029 * k.astor);
}

TEST_F(KernelTest, Iau1976PrecessionAgreesWithErfa) {
    const double pairs[][2] = {{2433282.42345905, 2451545.0}, {2451545.0, 2462502.5}, {2415020.3135, 2469807.5},
                               {2456475.77, 2451545.0},       {2440000.5, 2440000.5}, {2460000.5, 2420000.5}};
    for (const auto &p : pairs) {
        karven_mat3 m{}, inv{};
        miprecnew(p[0], p[1], m, inv);
        double zeta = 0, z = 0, theta = 0;
        eraPrec76(p[0], 0.0, p[1], 0.0, &zeta, &z, &theta);
        double r[3][3];
        eraIr(r);
        eraRz(-zeta, r);
        eraRy(theta, r);
        eraRz(-z, r);
        expect_matrix(m, r, 1e-14);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(inv[i][j], m[j][i]);
    }
    // Equal dates: the identity; forward then back returns the position.
    karven_mat3 m{}, inv{};
    miprecnew(2451545.0, 2451545.0, m, inv);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(m[j][i], i == j ? 1.0 : 0.0);
    miprecnew(karven_precession.b1950, karven_precession.j2000, m, inv);
    double a = 0, d = 0;
    mitrc(m, 1.2, 0.4, a, d);
    EXPECT_GT(separation(a, d, 1.2, 0.4), 1e-3);
    mitrc(inv, a, d, a, d);
    EXPECT_NEAR(a, 1.2, 1e-14);
    EXPECT_NEAR(d, 0.4, 1e-14);
}

TEST_F(KernelTest, NewcombPrecessionAgreesWithPal) {
    const double pairs[][2] = {{1950.0, 1975.0}, {1950.0, 2000.0}, {1900.0, 1950.0}, {1980.0, 1940.0}};
    for (const auto &p : pairs) {
        karven_mat3 m{};
        miprecold(p[0], p[1], m);
        double r[3][3];
        palPrebn(p[0], p[1], r);
        expect_matrix(m, r, 1e-7);
    }
    karven_mat3 m{};
    miprecold(1950.0, 1950.0, m);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(m[j][i], i == j ? 1.0 : 0.0);
}

TEST_F(KernelTest, RotationOfPositions) {
    karven_mat3 id{};
    for (std::size_t i = 0; i < 3; ++i) id[i][i] = 1.0;
    double a = 0, d = 0;
    mitrc(id, -0.5, 0.3, a, d);
    EXPECT_NEAR(a, 2.0 * pi - 0.5, 1e-15);
    EXPECT_NEAR(d, 0.3, 1e-15);
    // A rotated vector exactly at a pole: longitude 0.
    karven_mat3 tilt{};
    tilt[2][0] = -1.0;  // element (1, 3)
    tilt[1][1] = 1.0;
    tilt[0][2] = 1.0;  // element (3, 1)
    mitrc(tilt, 0.0, 0.0, a, d);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(d, pi / 2.0);
    tilt[0][2] = -1.0;
    mitrc(tilt, 0.0, 0.0, a, d);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(d, -pi / 2.0);
    miuvc(0.0, 0.0, -2.0, a, d);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(d, -pi / 2.0);
    // Against ERFA's direction cosines, rotation and angles.
    karven_mat3 m{}, inv{};
    miprecnew(2400000.5, 2470000.5, m, inv);
    double r[3][3];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = m[j][i];
    for (double lon = -3.0; lon < 7.0; lon += 0.7)
        for (double lat = -1.5; lat <= 1.5; lat += 0.25) {
            double p[3], q[3], el = 0, eb = 0;
            eraS2c(lon, lat, p);
            eraRxp(r, p, q);
            eraC2s(q, &el, &eb);
            mitrc(m, lon, lat, a, d);
            EXPECT_NEAR(a, eraAnp(el), 1e-14);
            EXPECT_NEAR(d, eb, 1e-14);
            EXPECT_GE(a, 0.0);
            EXPECT_LT(a, 2.0 * pi);
        }
}

TEST_F(KernelTest, SexagesimalToRadians) {
    EXPECT_DOUBLE_EQ(mihdtorad(-2, 0, 30, 0.0), -0.5 * deg);
    EXPECT_DOUBLE_EQ(mihdtorad(2, -12, 30, 0.0), -12.5 * deg);
    EXPECT_DOUBLE_EQ(mihdtorad(1, 12, 30, 36.0), (12.51) * 15.0 * deg);
    EXPECT_DOUBLE_EQ(mihdtorad(-1, 3, 0, 0.0), 3.0 * 15.0 * deg);
    EXPECT_EQ(mihdtorad(0, 12, 30, 0.0), 0.0);
    EXPECT_EQ(mihdtorad(3, 12, 30, 0.0), 0.0);
}

TEST_F(KernelTest, GalacticFrame) {
    karven_mat3 gb{}, bg{}, pnbj{}, pnjb{}, tjg{}, tgj{};
    migaleq(gb, bg, pnbj, pnjb, tjg, tgj);
    EXPECT_NEAR(bg[0][0], -0.066988739415, 1e-12);
    EXPECT_NEAR(bg[1][0], -0.872755765852, 1e-12);
    EXPECT_NEAR(bg[2][0], -0.483538914632, 1e-12);
    double l = 0, b = 0;
    mitrc(bg, 192.25 * deg, 27.4 * deg, l, b);
    EXPECT_NEAR(b, pi / 2.0, 1e-7);
    // The galactic centre of the B1950.0 frame, and back.
    mitrc(bg, 265.6108 * deg, -28.9168 * deg, l, b);
    EXPECT_LT(separation(l, b, 0.0, 0.0), 0.5 * arcsec);
    double ra = 0, dec = 0;
    mitrc(gb, l, b, ra, dec);
    EXPECT_LT(separation(ra, dec, 265.6108 * deg, -28.9168 * deg), 1e-12);
    // tjg takes J2000.0 positions: the precessed galactic centre.
    mitrc(pnbj, 265.6108 * deg, -28.9168 * deg, ra, dec);
    mitrc(tjg, ra, dec, l, b);
    EXPECT_LT(separation(l, b, 0.0, 0.0), 0.5 * arcsec);
    mitrc(tgj, l, b, l, b);
    EXPECT_LT(separation(l, b, ra, dec), 1e-12);
}

TEST_F(KernelTest, GalacticAndEquatorialAgreeWithPal) {
    // PAL adds the E-terms of aberration to the B1950.0 positions; the frame
    // itself is the same within half an arcsecond.
    const double sp = std::sin(27.4 * deg), cp = std::cos(27.4 * deg);
    for (double l = -170.0; l <= 360.0; l += 37.0)
        for (double b = -80.0; b <= 80.0; b += 20.0) {
            double ra = 0, dec = 0, pr = 0, pd = 0;
            miradec8(ra, dec, l * deg, b * deg, sp, cp, 33.0 * deg, 192.25 * deg);
            palGe50(l * deg, b * deg, &pr, &pd);
            EXPECT_LT(separation(ra, dec, pr, pd), 0.5 * arcsec) << l << " " << b;
            EXPECT_GE(ra, 192.25 * deg);
            EXPECT_LT(ra, (192.25 + 360.0) * deg);
            double gl = 0, gb = 0;
            miglgb(pr, pd, gl, gb, sp, cp, 192.25 * deg, 33.0 * deg);
            EXPECT_LT(separation(gl, gb, l * deg, b * deg), 0.5 * arcsec) << l << " " << b;
            EXPECT_GE(gl, -327.0 * deg);
            EXPECT_LT(gl, 33.0 * deg);
        }
    // The pole of the galactic frame, and the quadrant cases of the angle.
    double l = 0, b = 0;
    miglgb(192.25 * deg, 27.4 * deg, l, b, sp, cp, 192.25 * deg, 33.0 * deg);
    EXPECT_NEAR(b, pi / 2.0, 1e-7);
    EXPECT_TRUE(l == 123.0 * deg || std::fabs(l - 303.0 * deg) < 1e-12) << l / deg;
    double ra = 0, dec = 0;
    // C exactly 0 with S >= 0 (lon = node, lat = 0, sp = 0): origin + pi/2.
    miradec8(ra, dec, 0.3, 0.0, 0.0, 1.0, 0.3, 1.0);
    EXPECT_EQ(ra, 1.0 + pi / 2.0);
    miradec8(ra, dec, 0.3 + pi, 0.0, 0.0, 1.0, 0.3, 1.0);
    EXPECT_NEAR(ra, 1.0 + 1.5 * pi, 1e-15);
    // The old frame's pole has latitude asin(sp).
    miradec8(ra, dec, 0.0, pi / 2.0, sp, cp, 33.0 * deg, 0.0);
    EXPECT_NEAR(dec, 27.4 * deg, 1e-15);
}

TEST_F(KernelTest, Fk4ToFk5AgreesWithPal) {
    const double positions[][2] = {{0.1, 0.2}, {1.5, -0.9}, {3.0, 0.05}, {4.4, 1.2}, {5.9, -0.3}, {2.2, -1.3}};
    for (double epoch : {1950.0, 1975.5, 1990.0, 2005.0}) {
        for (const auto &p : positions) {
            double ra = 0, dec = 0, pr = 0, pd = 0;
            j2000e(p[0], p[1], 1, epoch, ra, dec);
            palFk45z(p[0], p[1], epoch, &pr, &pd);
            EXPECT_LT(separation(ra, dec, pr, pd), 0.05 * arcsec) << epoch << " " << p[0] << " " << p[1];
            // Without the E-terms the difference is their size, up to 0.35".
            double ra0 = 0, dec0 = 0;
            j2000e(p[0], p[1], 0, epoch, ra0, dec0);
            EXPECT_LT(separation(ra0, dec0, ra, dec), 0.36 * arcsec);
            double l1 = 0, b1 = 0, ra2 = 0, dec2 = 0, l2 = 0, b2 = 0;
            j2000eg(p[0], p[1], 1, epoch, l1, b1, ra2, dec2, l2, b2);
            EXPECT_EQ(ra2, ra);
            EXPECT_EQ(dec2, dec);
            // Both galactic pairs name nearly the same point (the frames
            // differ by the FK4/FK5 corrections only).
            EXPECT_LT(separation(l1, b1, l2, b2), 1.0 * arcsec);
        }
    }
}

TEST_F(KernelTest, EpochsAndJulianDates) {
    struct { double epoch, jd; } rows[] = {{1950.0, 2433282.42345905}, {2000.0, 2451545.0},
                                           {1900.0, 2415020.31352},    {2013.5, 2456475.76968354},
                                           {2020.0, 2458849.84397562}, {1990.0, 2447892.57801219}};
    for (const auto &r : rows) {
        double jd = 0;
        miepochtojd(r.epoch, jd);
        EXPECT_NEAR(jd, r.jd, 1e-8) << r.epoch;
    }
    // Before 1990 the Besselian epochs of PAL.
    for (double e = 1850.0; e < 1990.0; e += 13.7) {
        double jd = 0;
        miepochtojd(e, jd);
        EXPECT_NEAR(jd, palEpb2d(e) + 2400000.5, 1e-8) << e;
    }
    double e = 0;
    mijdtoepoch(2451545.0, e);
    EXPECT_EQ(e, 2000.0);
    mijdtoepoch(2433282.42345905, e);
    EXPECT_EQ(e, 1950.0);
    mijdtoepoch(2447892.3, e);
    EXPECT_NEAR(e, 1990.00052, 1e-5);
    mijdtoepoch(2456475.76968354, e);
    EXPECT_NEAR(e, 2013.5, 1e-10);
}

TEST_F(KernelTest, SexagesimalSplit) {
    struct { double a; int d, m; double s; } rows[] = {
        {12.5, 12, 30, 0.0}, {-0.5, 0, -30, 0.0}, {-0.001, 0, 0, -3.6}, {-12.5, -12, 30, 0.0},
        {187.70593 / 15.0, 12, 30, 49.4232}, {12.39112, 12, 23, 28.032}, {0.0, 0, 0, 0.0},
        // Within 1e-11 seconds of a whole degree: the next degree.
        {13.0 - 1e-15, 13, 0, 0.0}, {-(13.0 - 1e-15), -13, 0, 0.0}};
    for (const auto &r : rows) {
        int d = -99, m = -99;
        double s = -99.0;
        midecompangd(r.a, d, m, s);
        EXPECT_EQ(d, r.d) << r.a;
        EXPECT_EQ(m, r.m) << r.a;
        EXPECT_NEAR(s, r.s, 1e-6) << r.a;
        EXPECT_LT(std::fabs(s), 60.0) << r.a;
    }
    int d = 0, m = 0;
    double s = 0;
    midecompangd(std::nan(""), d, m, s);
    EXPECT_EQ(d, 0);
    EXPECT_TRUE(std::isnan(s));
}

TEST_F(KernelTest, GalacticBufferConversions) {
    // Absolute positions in degrees: the factors turn degrees into radians
    // and back.
    const double sp = std::sin(27.4 * deg), cp = std::cos(27.4 * deg);
    const double blank = -99999999.5;
    std::vector<double> x = {33.0, 0.0, 180.0, blank}, y = {0.0, 0.0, 0.0, 5.0};
    double x0 = 0.0, y0 = 0.0;
    milb2rd(x, y, 0, 4, 1, deg, 1.0 / deg, x0, y0, sp, cp, blank - 0.01, blank + 0.01);
    EXPECT_NEAR(x[0], 282.25, 1e-9);
    EXPECT_NEAR(y[0], 0.0, 1e-9);
    EXPECT_NEAR(x[1], 265.6108, 1e-4);
    EXPECT_NEAR(y[1], -28.9168, 1e-4);
    EXPECT_NEAR(x[2], 85.6108, 1e-4);  // not 445.6108
    EXPECT_NEAR(y[2], 28.9168, 1e-4);
    EXPECT_EQ(x[3], blank);
    EXPECT_EQ(y[3], 5.0);
    EXPECT_NEAR(x0, 265.6108, 1e-4);
    x = {266.4, 83.8, 0.0};
    y = {-28.9, -5.4, 0.0};
    x0 = 266.4, y0 = -28.9;
    int status = 0;
    mird2lb(x, y, 0, 2, 1, deg, 1.0 / deg, x0, y0, sp, cp, blank - 0.01, blank + 0.01, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x[0], 0.3756, 1e-4);
    EXPECT_NEAR(y[0], -0.5801, 1e-4);
    EXPECT_NEAR(x[1], -150.7226, 1e-4);
    EXPECT_NEAR(y[1], -18.8466, 1e-4);
    EXPECT_EQ(x[2], 0.0);  // beyond the count
    EXPECT_NEAR(x0, 0.3756, 1e-4);
    // Offsets about a centre of negative right ascension are refused; as
    // absolute positions the same centre converts.
    x = {1.0};
    y = {1.0};
    x0 = -0.1, y0 = 10.0;
    testing::internal::CaptureStdout();
    mird2lb(x, y, 0, 1, 2, deg, 1.0 / deg, x0, y0, sp, cp, blank - 0.01, blank + 0.01, status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RDLB: R.A. of map centre < 0 !\n");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x0, -0.1);
    status = 0;
    mird2lb(x, y, 0, 1, 1, deg, 1.0 / deg, x0, y0, sp, cp, blank - 0.01, blank + 0.01, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(x0, -0.1);
    // Arrays shorter than the count: only what they hold.
    x = {10.0};
    y = {0.0};
    milb2rd(x, y, 0, 5, 1, deg, 1.0 / deg, x0, y0, sp, cp, blank - 0.01, blank + 0.01);
    EXPECT_NE(x[0], 10.0);
}

TEST_F(KernelTest, ObservationDates) {
    auto &u = karven_utpar;
    karven_text<8> date;
    double jd = 0.0, epoch = 0.0;
    int status = -1;
    testing::internal::CaptureStdout();
    midateobs("2013-05-12T10:11:12.5", std::span<char>(date.data(), 8), jd, epoch, status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(u.utyear, 2013);
    EXPECT_EQ(u.utmonth, 5);
    EXPECT_EQ(u.utday, 12);
    EXPECT_EQ(u.uthour, 10);
    EXPECT_EQ(u.utminute, 11);
    EXPECT_EQ(u.utsecond, 12.5);
    EXPECT_EQ(date, "20130512");
    double mjd0 = 0;
    int j = 0;
    palCldj(2013, 5, 12, &mjd0, &j);
    EXPECT_NEAR(jd, mjd0 + 2400000.5 + (10.0 + 11.0 / 60.0 + 12.5 / 3600.0) / 24.0, 1e-8);
    double e = 0;
    mijdtoepoch(jd, e);
    EXPECT_EQ(epoch, e);
    midateobs("2013-05-12", std::span<char>(date.data(), 8), jd, epoch, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(u.uthour, 0);
    EXPECT_EQ(u.utsecond, 0.0);
    EXPECT_NEAR(jd, mjd0 + 2400000.5, 1e-8);
    // No date: reported; the Julian date and the record stay, the epoch is
    // that of the Julian date given.
    jd = 2451545.0;
    testing::internal::CaptureStdout();
    midateobs("   ", std::span<char>(date.data(), 8), jd, epoch, status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "dateObs: Don't have the DATE-xxx !\n");
    EXPECT_NE(status, 0);
    EXPECT_EQ(jd, 2451545.0);
    EXPECT_EQ(epoch, 2000.0);
    EXPECT_EQ(u.utday, 12);
    EXPECT_EQ(date, "");
    // A word of digits is no date: the date string is the text's copy.
    testing::internal::CaptureStdout();
    midateobs("20130512", std::span<char>(date.data(), 8), jd, epoch, status);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("reaUTCdate: ERROR ! Cant't read the UT date"),
              std::string::npos);
    EXPECT_NE(status, 0);
    EXPECT_EQ(jd, 2451545.0);
    EXPECT_EQ(date, "20130512");
}
