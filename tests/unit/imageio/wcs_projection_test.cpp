// Map projections: known values of the standard projections, checks against
// an independent separation / position-angle library, round trips, the
// whole-sky and sinusoidal projections, set-up corrections and messages.
#include <gtest/gtest.h>

#include <cmath>
#include <erfa.h>
#include <string>
#include <vector>

#include "imageio/wcs/wcs_projection.h"
#include "wcs_messages.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double twopi = 2 * pi;
constexpr double deg = pi / 180;

qwcs_projection make(int code, double a0, double d0, double angle = 0.0)
{
    qwcs_projection p;
    bool error = false;
    qwcs_projec(a0, d0, angle, code, p, error);
    EXPECT_FALSE(error);
    return p;
}

// Difference of two angles brought into (-pi, pi].
double angle_diff(double a, double b)
{
    return std::remainder(a - b, twopi);
}

class WcsProjection : public ::testing::Test {
protected:
    void TearDown() override { wcs_messages(); }
};

// Radial functions of the zenithal projections, as the FITS world-coordinate
// conventions define them, of the distance r from the centre.
double fits_radius(int code, double r)
{
    switch (code) {
    case qwcs_proj_gnomonic: return std::tan(r);            // TAN
    case qwcs_proj_orthographic: return std::sin(r);        // SIN
    case qwcs_proj_azimuthal: return r;                     // ARC
    case qwcs_proj_stereographic: return 2 * std::tan(r / 2); // STG
    case qwcs_proj_lambert: return 2 * std::sin(r / 2);     // ZEA
    }
    return NAN;
}

} // namespace

TEST_F(WcsProjection, ZenithalKnownValuesAtThePole)
{
    // Centred on the celestial pole, native coordinates are the celestial
    // ones: x = R sin(a - a0), y = -R cos(a - a0), R a function of d.
    const double a0 = 0.4;
    const struct {
        int code;
        double d;
        double radius;
    } cases[] = {
        {qwcs_proj_gnomonic, 80 * deg, 1 / std::tan(80 * deg)},
        {qwcs_proj_gnomonic, 45 * deg, 1.0},
        {qwcs_proj_orthographic, 60 * deg, 0.5},
        {qwcs_proj_orthographic, 30 * deg, std::cos(30 * deg)},
        {qwcs_proj_azimuthal, 30 * deg, 60 * deg},
        {qwcs_proj_azimuthal, -60 * deg, 150 * deg},
        {qwcs_proj_stereographic, 0.0, 2.0},
        {qwcs_proj_stereographic, 60 * deg, 2 * std::cos(60 * deg) / (1 + std::sin(60 * deg))},
        {qwcs_proj_lambert, 0.0, std::sqrt(2.0)},
        {qwcs_proj_lambert, -30 * deg, std::sqrt(2 * (1 - std::sin(-30 * deg)))},
    };
    for (const auto &c : cases) {
        for (double da : {0.3, 2.0, -1.1}) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " d " << c.d << " da " << da);
            const qwcs_projection p = make(c.code, a0, pi / 2);
            double x, y;
            abs_to_rel_0d(p, a0 + da, c.d, x, y);
            EXPECT_NEAR(x, c.radius * std::sin(da), 1e-12);
            EXPECT_NEAR(y, -c.radius * std::cos(da), 1e-12);
            double a, d;
            rel_to_abs_0d(p, x, y, a, d);
            EXPECT_NEAR(angle_diff(a, a0 + da), 0.0, 1e-12);
            EXPECT_NEAR(d, c.d, 1e-12);
        }
    }
}

TEST_F(WcsProjection, PlateCarreeOnTheEquator)
{
    // CAR with its reference point on the equator: x = a - a0, y = d.
    const qwcs_projection p = make(qwcs_proj_cartesian, 2.0, 0.0);
    double x, y;
    abs_to_rel_0d(p, 2.5, -0.3, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, -0.3);
    // A rotated grid turns the offsets by the angle, and back.
    const qwcs_projection r = make(qwcs_proj_cartesian, 2.0, 0.1, 0.5);
    abs_to_rel_0d(r, 2.5, 0.1, x, y);
    EXPECT_NEAR(x, 0.5 * std::cos(0.5), 1e-15);
    EXPECT_NEAR(y, -0.5 * std::sin(0.5), 1e-15);
    double a, d;
    rel_to_abs_0d(r, x, y, a, d);
    EXPECT_NEAR(a, 2.5, 1e-15);
    EXPECT_NEAR(d, 0.1, 1e-15);
}

TEST_F(WcsProjection, ZenithalObliqueAgreesWithSeparationAndPositionAngle)
{
    // Radius f(r) and direction (position angle + projection angle) checked
    // against an independent spherical-astronomy library, for centres on,
    // north and south of the equator and points on both sides of longitude 0.
    const double centres[][2] = {{1.0, 0.5}, {5.0, -0.7}, {0.2, 0.0}, {6.2, 1.3}};
    const double steps[][2] = {{0.2, 0.1}, {-0.5, -0.3}, {0.9, -0.4}, {-0.05, 0.6}, {0.0, -0.2}};
    for (int code = qwcs_proj_gnomonic; code <= qwcs_proj_lambert; ++code) {
        for (const auto &c : centres) {
            for (double angle : {0.0, 0.3}) {
                const qwcs_projection p = make(code, c[0], c[1], angle);
                for (const auto &s : steps) {
                    const double a = c[0] + s[0];
                    const double d = std::clamp(c[1] + s[1], -1.5, 1.5);
                    SCOPED_TRACE(testing::Message() << "code " << code << " centre " << c[0] << ","
                                                    << c[1] << " angle " << angle << " point " << a
                                                    << "," << d);
                    double x, y;
                    abs_to_rel_0d(p, a, d, x, y);
                    const double r = eraSeps(c[0], c[1], a, d);
                    EXPECT_NEAR(std::hypot(x, y), fits_radius(code, r), 1e-12);
                    EXPECT_NEAR(angle_diff(std::atan2(x, y), eraPas(c[0], c[1], a, d) + angle), 0.0,
                                1e-11);
                    double a2, d2;
                    rel_to_abs_0d(p, x, y, a2, d2);
                    EXPECT_NEAR(angle_diff(a2, a), 0.0, 1e-11);
                    EXPECT_NEAR(d2, d, 1e-12);
                    // Longitudes come back within pi of the centre in [0, 2 pi).
                    const double centre = c[0] - twopi * std::floor(c[0] / twopi);
                    EXPECT_LE(std::abs(a2 - centre), pi + 1e-12);
                }
            }
        }
    }
}

TEST_F(WcsProjection, ZenithalKeepsPrecisionNextToTheCentre)
{
    // A point 1e-9 rad from the centre keeps its offset to 1e-6 of itself.
    for (int code = qwcs_proj_gnomonic; code <= qwcs_proj_lambert; ++code) {
        SCOPED_TRACE(code);
        const qwcs_projection p = make(code, 1.0, 0.5);
        double x, y;
        abs_to_rel_0d(p, 1.0, 0.5 + 1e-9, x, y);
        EXPECT_NEAR(x, 0.0, 1e-20);
        EXPECT_NEAR(y, 1e-9, 1e-15);
        abs_to_rel_0d(p, 1.0 + 2e-9 / std::cos(0.5), 0.5, x, y);
        EXPECT_NEAR(x, 2e-9, 2e-15);
        double a, d;
        rel_to_abs_0d(p, 0.0, 3e-9, a, d);
        EXPECT_NEAR(d, 0.5 + 3e-9, 1e-15);
        EXPECT_NEAR(a, 1.0, 1e-15);
    }
}

TEST_F(WcsProjection, EveryProjectionRoundTrips)
{
    // Forward then inverse over a patch of sky around several centres; the
    // whole-sky and sinusoidal projections are centred as they require.
    struct centre {
        double a0, d0;
    };
    const centre centres[] = {{0.7, 0.4}, {4.0, -0.3}, {0.05, 0.9}};
    for (int code = 1; code < qwcs_projection_count; ++code) {
        for (const centre &c : centres) {
            const bool equator = code == qwcs_proj_aitoff || code == qwcs_proj_mollweide;
            const qwcs_projection p =
                make(code, c.a0, code == qwcs_proj_ncp ? 1.2 : (equator ? 0.0 : c.d0));
            std::vector<double> a, d;
            for (int i = -4; i <= 4; ++i)
                for (int j = -4; j <= 4; ++j) {
                    a.push_back(p.a0 + 0.1 * i);
                    d.push_back(p.d0 + 0.08 * j);
                }
            std::vector<double> x(a.size()), y(a.size()), a2(a.size()), d2(a.size());
            abs_to_rel_1dn8(p, a.data(), d.data(), x.data(), y.data(), std::int64_t(a.size()));
            rel_to_abs_1dn4(p, x.data(), y.data(), a2.data(), d2.data(), int(a.size()));
            // MOLLWEIDE solves its latitude equation to about 1e-9.
            const double tol = code == qwcs_proj_mollweide ? 1e-8 : 1e-11;
            for (std::size_t k = 0; k < a.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "code " << code << " centre " << c.a0 << ","
                                                << c.d0 << " point " << a[k] << "," << d[k]);
                EXPECT_NEAR(angle_diff(a2[k], a[k]), 0.0, tol);
                EXPECT_NEAR(d2[k], d[k], tol);
            }
        }
    }
}

TEST_F(WcsProjection, LargeArraysMatchPointByPoint)
{
    // Large arrays are converted in slices on several threads: every point
    // comes out as it does alone.
    const std::int64_t n = 300001;
    for (int code : {int(qwcs_proj_gnomonic), int(qwcs_proj_aitoff), int(qwcs_proj_cartesian)}) {
        SCOPED_TRACE(code);
        const qwcs_projection p = make(code, 2.0, code == qwcs_proj_aitoff ? 0.0 : 0.4);
        std::vector<double> a(n), d(n), x(n), y(n), a2(n), d2(n);
        for (std::int64_t i = 0; i < n; ++i) {
            a[i] = 2.0 + 1e-6 * double(i % 1000) - 5e-4;
            d[i] = p.d0 + 1e-6 * double(i / 1000) - 1.5e-4;
        }
        abs_to_rel_1dn8(p, a.data(), d.data(), x.data(), y.data(), n);
        rel_to_abs_1dn8(p, x.data(), y.data(), a2.data(), d2.data(), n);
        int mismatches = 0;
        for (std::int64_t i = 0; i < n; i += 997) {
            double xi, yi, ai, di;
            abs_to_rel_0d(p, a[i], d[i], xi, yi);
            rel_to_abs_0d(p, x[i], y[i], ai, di);
            mismatches += xi != x[i] || yi != y[i] || ai != a2[i] || di != d2[i];
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_NEAR(a2[n - 1], a[n - 1], 1e-12);
        EXPECT_NEAR(d2[n - 1], d[n - 1], 1e-12);
    }
}

TEST_F(WcsProjection, CentreMapsToZeroAndBack)
{
    for (int code = 1; code < qwcs_projection_count; ++code) {
        SCOPED_TRACE(code);
        const qwcs_projection p = make(code, 5.5, 0.6);
        double x = 1, y = 1;
        abs_to_rel_0d(p, p.a0, p.d0, x, y);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        double a, d;
        rel_to_abs_0d(p, 0.0, 0.0, a, d);
        EXPECT_NEAR(a, p.a0, 1e-15);
        EXPECT_NEAR(d, p.d0, 1e-15);
    }
}

TEST_F(WcsProjection, InverseOutsideTheMapAndAtTheAntipode)
{
    double a, d;
    for (double a0 : {1.0, 5.0}) {
        // Outside points give (0, 0), the longitude wrapped round the centre.
        const double outside_a = a0 > pi ? twopi : 0.0;
        SCOPED_TRACE(a0);
        rel_to_abs_0d(make(qwcs_proj_orthographic, a0, 0.3), 0.8, 0.8, a, d);
        EXPECT_EQ(a, outside_a);
        EXPECT_EQ(d, 0.0);
        rel_to_abs_0d(make(qwcs_proj_azimuthal, a0, 0.3), 0.0, 4.0, a, d);
        EXPECT_EQ(a, outside_a);
        EXPECT_EQ(d, 0.0);
        rel_to_abs_0d(make(qwcs_proj_lambert, a0, 0.3), 1.5, 1.5, a, d);
        EXPECT_EQ(a, outside_a);
        EXPECT_EQ(d, 0.0);
        // The circle rho = pi of AZIMUTHAL is the antipode of the centre.
        rel_to_abs_0d(make(qwcs_proj_azimuthal, a0, 0.3), 0.0, pi, a, d);
        EXPECT_NEAR(angle_diff(a, a0 + pi), 0.0, 1e-15);
        EXPECT_EQ(d, -0.3);
    }
    // LAMBERT sends the antipode to the circle rho = 2.
    double x, y;
    abs_to_rel_0d(make(qwcs_proj_lambert, 1.0, 0.3), 1.0 + pi, -0.3, x, y);
    EXPECT_NEAR(std::hypot(x, y), 2.0, 1e-12);
}

TEST_F(WcsProjection, GnomonicPolesAndPointsBeyondThePole)
{
    const qwcs_projection p = make(qwcs_proj_gnomonic, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(p.npole, 1 / std::tan(0.5));
    EXPECT_EQ(p.spole, 1e38);
    // A point above the north pole's image lies on the far side of the pole.
    double a, d;
    rel_to_abs_0d(p, 0.1, p.npole + 0.5, a, d);
    EXPECT_GT(std::abs(angle_diff(a, 1.0)), pi / 2);
    double x, y;
    abs_to_rel_0d(p, a, d, x, y);
    EXPECT_NEAR(x, 0.1, 1e-12);
    EXPECT_NEAR(y, p.npole + 0.5, 1e-12);
    // The same with a projection angle: the pole test is made in the
    // unrotated frame.
    const qwcs_projection r = make(qwcs_proj_gnomonic, 1.0, 0.5, 0.4);
    const double beyond_a = 1.0 + 2.8, beyond_d = 1.4;
    abs_to_rel_0d(r, beyond_a, beyond_d, x, y);
    rel_to_abs_0d(r, x, y, a, d);
    EXPECT_NEAR(angle_diff(a, beyond_a), 0.0, 1e-12);
    EXPECT_NEAR(d, beyond_d, 1e-12);
    const qwcs_projection s = make(qwcs_proj_gnomonic, 1.0, -0.5);
    EXPECT_EQ(s.npole, 1e38);
    EXPECT_DOUBLE_EQ(s.spole, 1 / std::tan(-0.5));
}

TEST_F(WcsProjection, LongitudeWrapAroundTheCentre)
{
    const qwcs_projection p = make(qwcs_proj_gnomonic, -0.1, 0.2);
    double a, d;
    rel_to_abs_0d(p, 0.0, 0.1, a, d);
    EXPECT_NEAR(a, twopi - 0.1, 1e-15);
}

TEST_F(WcsProjection, WholeSkyAndSinusoidalValues)
{
    double x, y, a, d;
    // AITOFF (equal-area form): the edge of the equator, a pole, a mid point.
    const qwcs_projection ait = make(qwcs_proj_aitoff, 0.5, 0.0);
    abs_to_rel_0d(ait, 0.5 + pi, 0.0, x, y);
    EXPECT_NEAR(x, 2 * std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(y, 0.0, 1e-15);
    abs_to_rel_0d(ait, 0.5 + pi / 2, 0.0, x, y);
    EXPECT_NEAR(x, 1.5307337294603591, 1e-15);
    abs_to_rel_0d(ait, 1.7, -pi / 2, x, y);
    EXPECT_NEAR(x, 0.0, 1e-15);
    EXPECT_NEAR(y, -std::sqrt(2.0), 1e-15);
    abs_to_rel_0d(ait, 0.5 - 3 * pi / 2, 0.0, x, y); // da wraps to pi/2
    EXPECT_NEAR(x, 1.5307337294603591, 1e-15);
    rel_to_abs_0d(ait, 0.0, 2.5, a, d); // outside: the pole of the y side
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(d, pi / 2);
    rel_to_abs_0d(ait, 0.0, -2.5, a, d);
    EXPECT_EQ(d, -pi / 2);

    // RADIO and SFL: da wrapped into [-pi, pi]; poles clamped exactly.
    for (int code : {int(qwcs_proj_radio), int(qwcs_proj_sfl)}) {
        SCOPED_TRACE(code);
        const qwcs_projection p = make(code, 1.0, 0.2);
        abs_to_rel_0d(p, 1.0 + 3 * pi / 2, 0.5, x, y);
        const double factor = code == qwcs_proj_radio ? std::cos(0.5) : std::cos(0.3);
        EXPECT_NEAR(x, -pi / 2 * factor, 1e-15);
        EXPECT_NEAR(y, 0.3, 1e-15);
        rel_to_abs_0d(p, 0.3, p.npole + 0.01, a, d);
        EXPECT_EQ(d, pi / 2);
        EXPECT_EQ(a, 1.0);
        rel_to_abs_0d(p, 0.3, p.spole, a, d);
        EXPECT_EQ(d, -pi / 2);
        rel_to_abs_0d(p, 3.5, 0.0, a, d); // beyond the edge: clamped to a0 + pi
        EXPECT_NEAR(a, 1.0 + pi, 1e-15);
    }

    // MOLLWEIDE: the poles and the equator.
    const qwcs_projection mol = make(qwcs_proj_mollweide, 0.3, 0.0);
    abs_to_rel_0d(mol, 2.0, pi / 2, x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, std::sqrt(2.0));
    abs_to_rel_0d(mol, 1.3, 0.0, x, y);
    EXPECT_NEAR(x, 2 * std::sqrt(2.0) / pi, 1e-15);
    EXPECT_EQ(y, 0.0);
    // Next to a pole the iteration ends and stays close to the pole's image.
    abs_to_rel_0d(mol, 1.3, pi / 2 - 1e-12, x, y);
    EXPECT_NEAR(y, std::sqrt(2.0), 1e-6);
    EXPECT_TRUE(std::isfinite(x));

    // NCP: x = cos d sin da, y = (cos d0 - cos da cos d) / sin d0.
    const qwcs_projection ncp = make(qwcs_proj_ncp, 2.0, 1.0);
    abs_to_rel_0d(ncp, 2.3, 0.8, x, y);
    EXPECT_NEAR(x, std::cos(0.8) * std::sin(0.3), 1e-15);
    EXPECT_NEAR(y, (std::cos(1.0) - std::cos(0.3) * std::cos(0.8)) / std::sin(1.0), 1e-15);
    EXPECT_NEAR(ncp.npole, std::cos(1.0) / std::sin(1.0), 1e-15);
    EXPECT_EQ(ncp.spole, 1e38);
    // A projection angle turns the offsets as for the azimuthal family: the
    // angle adds to the position angle of the point; the inverse undoes it.
    const qwcs_projection turned = make(qwcs_proj_ncp, 2.0, 1.0, 0.4);
    double xt, yt;
    abs_to_rel_0d(turned, 2.3, 0.8, xt, yt);
    EXPECT_NEAR(std::hypot(xt, yt), std::hypot(x, y), 1e-15);
    EXPECT_NEAR(std::atan2(xt, yt), std::atan2(x, y) + 0.4, 1e-14);
    rel_to_abs_0d(turned, xt, yt, a, d);
    EXPECT_NEAR(a, 2.3, 1e-14);
    EXPECT_NEAR(d, 0.8, 1e-14);
}

TEST_F(WcsProjection, SetUpCorrectionsAndErrors)
{
    qwcs_projection p;
    bool error = false;
    wcs_messages_clear();
    qwcs_projec(1.0, 0.4, 0.1, qwcs_proj_aitoff, p, error);
    ASSERT_EQ(wcs_messages().size(), 1u);
    EXPECT_FALSE(error);
    EXPECT_EQ(p.angle, 0.0);
    EXPECT_EQ(p.d0, 0.0);
    EXPECT_EQ(p.sind0, 0.0);
    EXPECT_EQ(wcs_messages()[0].kind, 3);
    EXPECT_EQ(wcs_messages()[0].routine, "PROJECTION");
    EXPECT_EQ(wcs_messages()[0].text, "AITOFF does not support a projection angle");

    const struct {
        int code;
        double d0, angle;
        std::vector<std::string> texts;
    } warned[] = {
        {qwcs_proj_radio, 0.2, 0.1, {"RADIO does not support a projection angle"}},
        {qwcs_proj_sfl, 0.2, 0.1, {"SFL does not support a projection angle"}},
        {qwcs_proj_mollweide, 0.2, 0.1,
         {"Mollweide does not support a projection angle",
          "Mollweide projection center must be on equator"}},
        {qwcs_proj_ncp, -0.1, 0.1,
         {"North Celestial Pole projection center must be in North hemisphere"}},
        {qwcs_proj_aitoff, 0.3, 0.0, {}},
    };
    for (const auto &w : warned) {
        SCOPED_TRACE(w.code);
        wcs_messages_clear();
        qwcs_projec(1.0, w.d0, w.angle, w.code, p, error);
        ASSERT_EQ(wcs_messages().size(), w.texts.size());
        for (std::size_t i = 0; i < w.texts.size(); ++i)
            EXPECT_EQ(wcs_messages()[i].text, w.texts[i]);
    }
    EXPECT_EQ(p.d0, 0.0); // AITOFF forces its centre to the equator silently
    wcs_messages_clear();
    qwcs_projec(1.0, -0.1, 0.0, qwcs_proj_ncp, p, error);
    wcs_messages();
    EXPECT_EQ(p.d0, pi / 2);
    EXPECT_EQ(p.sind0, 1.0);
    EXPECT_FALSE(error);

    // An unknown code: error, centre and sines stored, poles kept.
    p = make(qwcs_proj_gnomonic, 1.0, 0.5);
    const double npole = p.npole;
    wcs_messages_clear();
    qwcs_projec(2.0, 0.3, 0.0, 12, p, error);
    ASSERT_EQ(wcs_messages().size(), 1u);
    EXPECT_TRUE(error);
    EXPECT_EQ(p.ptyp, 12);
    EXPECT_DOUBLE_EQ(p.sind0, std::sin(0.3));
    EXPECT_EQ(p.npole, npole);
    EXPECT_EQ(wcs_messages()[0].kind, 2);
    EXPECT_EQ(wcs_messages()[0].text, "Unsupported projection (1)");
}

TEST_F(WcsProjection, PoleImagesOfStereographicAndLambert)
{
    const qwcs_projection stg = make(qwcs_proj_stereographic, 1.0, 0.0);
    EXPECT_EQ(stg.npole, 2.0);
    EXPECT_EQ(stg.spole, -2.0);
    const qwcs_projection s2 = make(qwcs_proj_stereographic, 1.0, 0.5);
    EXPECT_NEAR(s2.npole, 2 * std::tan((pi / 2 - 0.5) / 2), 1e-15);
    const qwcs_projection zea = make(qwcs_proj_lambert, 1.0, 0.5);
    EXPECT_NEAR(zea.npole, 2 * std::sin((pi / 2 - 0.5) / 2), 1e-15);
    EXPECT_NEAR(zea.spole, -2 * std::sin((pi / 2 + 0.5) / 2), 1e-15);
}

TEST_F(WcsProjection, NoneAndUnknownCodesWriteNothing)
{
    qwcs_projection p;
    bool error = false;
    qwcs_projec(1.0, 0.5, 0.0, qwcs_proj_none, p, error);
    EXPECT_FALSE(error);
    double a[2] = {1.0, 1.1}, d[2] = {0.5, 0.6}, x[2] = {7, 7}, y[2] = {7, 7};
    wcs_messages_clear();
    abs_to_rel_1dn8(p, a, d, x, y, 2);
    rel_to_abs_1dn8(p, x, y, a, d, 2);
    p.ptyp = 13;
    abs_to_rel_1dn8(p, a, d, x, y, 2);
    rel_to_abs_1dn8(p, x, y, a, d, 2);
    wcs_messages();
    EXPECT_EQ(x[1], 7);
    EXPECT_EQ(a[1], 1.1);
    const std::vector<std::string> expected = {
        "Illegal coordinate conversion for projection NONE (3)",
        "Illegal coordinate conversion for projection NONE (2)", "Unsupported projection (3)",
        "Unsupported projection (2)"};
    ASSERT_EQ(wcs_messages().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wcs_messages()[i].text, expected[i]);
        EXPECT_EQ(wcs_messages()[i].kind, 2);
    }
}

TEST_F(WcsProjection, NamesAndClampedTrigonometry)
{
    EXPECT_EQ(projnam(4), "STEREOGRAPHIC");
    EXPECT_EQ(projnam(0), "NONE         ");
    for (int bad : {12, -1}) {
        wcs_messages_clear();
        const std::string name = projnam(bad);
        ASSERT_EQ(wcs_messages().size(), 1u);
        EXPECT_EQ(name, "UNKNOWN      ");
        EXPECT_EQ(wcs_messages()[0].routine, "PROJNAM");
        // The number in free format: right-justified in its field.
        const std::string number = std::to_string(bad);
        EXPECT_EQ(wcs_messages()[0].text, "Unrecognized projection number " +
                                              std::string(13 - number.size(), ' ') + number);
    }
    std::string names[qwcs_projection_count];
    projnam_list(names, 5);
    EXPECT_EQ(names[0], "NONE ");
    EXPECT_EQ(names[11], "CARTE");
    projnam_list(names);
    EXPECT_EQ(names[9], "MOLLWEIDE    ");

    EXPECT_EQ(arcsin(1.0000001), pi / 2);
    EXPECT_EQ(arcsin(-3.0), -pi / 2);
    EXPECT_EQ(arccos(-2.0), pi);
    EXPECT_EQ(arccos(1.5), 0.0);
    EXPECT_DOUBLE_EQ(arcsin(0.5), pi / 6);
    EXPECT_TRUE(std::isnan(arccos(NAN)));
}

TEST_F(WcsProjection, AddDistanceAlongPositionAngle)
{
    // Checked against the separation and position angle of the end point.
    const double starts[][2] = {{1.0, 0.3}, {4.0, -1.0}};
    for (const auto &s : starts) {
        for (double pa : {0.0, 0.7, 2.5, -1.2}) {
            double a2, d2;
            abs_add_distance(s[0], s[1], 0.2, pa, a2, d2);
            EXPECT_NEAR(eraSeps(s[0], s[1], a2, d2), 0.2, 1e-13);
            EXPECT_NEAR(angle_diff(eraPas(s[0], s[1], a2, d2), pa), 0.0, 1e-12);
        }
    }
}
