// Precession, nutation and aberration of positions, against PAL.
#include <gtest/gtest.h>

#include <star/pal.h>

#include <cmath>

#include "karven/core/numerics/precession.h"
#include "karven/core/rec_setupepoch.h"
#include "karven_fixture.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double arcsec = pi / 180.0 / 3600.0;

// The epoch-pair quantities for the change from epoch e0 to epoch e, by the
// formulae of the coordinate layer's epoch set-up; without the nutation and
// aberration terms when full is false.
void epoch_quantities(double e, double e0, bool full) {
    const double t = (e - e0) / 100, T = (e0 - 1900) / 100;
    const double zeta = (2304.25 + 1.396 * T) * t + 0.302 * t * t + 0.018 * t * t * t;
    const double z = zeta + 0.791 * t * t;
    const double theta = (2004.682 - 0.853 * T) * t - 0.426 * t * t - 0.042 * t * t * t;
    setupepoch = {};
    setupepoch.precm = (zeta + z) * 4.848136811e-06;
    setupepoch.precn = theta * 4.848136811e-06;
    if (!full) return;
    const double L = (278.5 + 0.985647 * (e - std::trunc(e)) * 365.2421988) * pi / 180;
    const double node = (259.183275 - 1934.142 * (e - 1900) / 100) * pi / 180;
    setupepoch.sinsunl = std::sin(L);
    setupepoch.dpsi = -8.3597e-05 * std::sin(node);
    setupepoch.deps = 4.4678e-05 * std::cos(node);
    setupepoch.coblcosl = 0.91745051 * std::cos(L);
    setupepoch.soblcosl = 0.39784993 * std::cos(L);
    setupepoch.sobldpsi = 0.39784993 * setupepoch.dpsi;
}

using PrecessionTest = KarvenTest;

}  // namespace

TEST_F(PrecessionTest, WithoutAChangeThePositionsStay) {
    setupepoch = {};
    double a1 = 0, d1 = 0, dx = 0, dy = 0, a2 = 1.2, d2 = -0.4;
    miprec(3, a1, d1, dx, dy, a2, d2);
    EXPECT_EQ(a1, 1.2);
    EXPECT_EQ(d1, -0.4);
    a1 = 2.5;
    d1 = 0.3;
    miprec(1, a1, d1, dx, dy, a2, d2);
    EXPECT_EQ(a2, 2.5);
    EXPECT_EQ(d2, 0.3);
    // Mode 2: the offsets of (a1, d1) from (a2, d2).
    a2 = 2.4;
    d2 = 0.35;
    miprec(2, a1, d1, dx, dy, a2, d2);
    EXPECT_DOUBLE_EQ(dx, (2.5 - 2.4) * std::cos(0.3));
    EXPECT_DOUBLE_EQ(dy, 0.3 - 0.35);
    double ex = 0, ey = 0;
    miprec2(a1, d1, ex, ey, a2, d2);
    EXPECT_EQ(ex, dx);
    EXPECT_EQ(ey, dy);
    // Offsets enter through the cosine of the declination that holds them.
    dx = 0.01;
    dy = 0.02;
    miprec(3, a1, d1, dx, dy, a2, d2);
    EXPECT_DOUBLE_EQ(d1, 0.37);
    EXPECT_DOUBLE_EQ(a1, 2.4 + 0.01 / std::cos(0.37));
}

TEST_F(PrecessionTest, APrecessionInRightAscensionOnly) {
    setupepoch = {};
    setupepoch.precm = 1e-3;
    double a1 = 0, d1 = 0, dx = 0, dy = 0, a2 = 0.7, d2 = 0.5;
    miprec(3, a1, d1, dx, dy, a2, d2);
    EXPECT_DOUBLE_EQ(a1, 0.701);
    EXPECT_EQ(d1, 0.5);
    double da = 0, dd = 0;
    miprec_simple(0.7, 0.5, da, dd);
    EXPECT_EQ(da, 1e-3);
    EXPECT_EQ(dd, 0);
}

TEST_F(PrecessionTest, ThereAndBackToSecondOrder) {
    epoch_quantities(2024.5, 2000.0, true);
    for (double a : {0.2, 2.0, 4.5})
        for (double d : {-1.0, 0.1, 1.2}) {
            double a1 = 0, d1 = 0, dx = 0, dy = 0, a2 = a, d2 = d;
            miprec(3, a1, d1, dx, dy, a2, d2);
            EXPECT_GT(std::hypot((a1 - a) * std::cos(d), d1 - d), 10 * arcsec);
            miprec(1, a1, d1, dx, dy, a2, d2);
            EXPECT_LT(std::hypot((a2 - a) * std::cos(d), d2 - d), 0.01 * arcsec) << a << " " << d;
        }
}

TEST_F(PrecessionTest, PrecessionAgreesWithPalWithinHalfAnArcsecondOverFiftyYears) {
    double worst = 0;
    for (double e0 : {1950.0, 2000.0})
        for (double years : {-50.0, -20.0, 20.0, 50.0})
            for (double a = 0.1; a < 2 * pi; a += 0.7)
                for (double d = -1.2; d < 1.3; d += 0.3) {
                    epoch_quantities(e0 + years, e0, false);
                    double a1 = 0, d1 = 0, dx = 0, dy = 0, a2 = a, d2 = d;
                    miprec(3, a1, d1, dx, dy, a2, d2);
                    double ra = a, dec = d;
                    palPreces("FK5", e0, e0 + years, &ra, &dec);
                    worst = std::max(worst, palDsep(a1, d1, ra, dec) / arcsec);
                }
    EXPECT_LT(worst, 0.5);
}

TEST_F(PrecessionTest, MeanToApparentAgreesWithPalWithinThreeArcseconds) {
    double worst = 0;
    for (double epoch : {1995.5, 2010.3, 2020.7, 2035.1})
        for (double a = 0.1; a < 2 * pi; a += 0.7)
            for (double d = -1.2; d < 1.3; d += 0.3) {
                epoch_quantities(epoch, 2000.0, true);
                double a1 = 0, d1 = 0, dx = 0, dy = 0, a2 = a, d2 = d;
                miprec(3, a1, d1, dx, dy, a2, d2);
                double ra = 0, dec = 0;
                palMap(a, d, 0, 0, 0, 0, 2000.0, palEpj2d(epoch), &ra, &dec);
                worst = std::max(worst, palDsep(a1, d1, ra, dec) / arcsec);
                // Mode 2 takes the apparent position back to offsets from the mean centre.
                double ox = 0, oy = 0;
                miprec2(a1, d1, ox, oy, a, d);
                EXPECT_LT(std::hypot(ox, oy), 0.01 * arcsec);
            }
    EXPECT_LT(worst, 3.0);
    EXPECT_GT(worst, 0.5);  // the terms the formulae leave out
}

TEST_F(PrecessionTest, AnUnknownModeChangesNothing) {
    epoch_quantities(2020, 2000, true);
    for (int mode : {0, 4}) {
        double a1 = 1, d1 = 2, dx = 3, dy = 4, a2 = 5, d2 = 6;
        karven_test::CaptureStdout cap;
        miprec(mode, a1, d1, dx, dy, a2, d2);
        EXPECT_EQ(cap.take(), "PREC: Unknown MODE =   " + std::to_string(mode) + "\n");
        EXPECT_EQ(a1 + d1 + dx + dy + a2 + d2, 21);
        EXPECT_EQ(a1, 1);
        EXPECT_EQ(d2, 6);
    }
}
