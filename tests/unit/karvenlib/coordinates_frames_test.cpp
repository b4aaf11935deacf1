// Direction matrices, epoch quantities, map axes and the horizontal offset
// transform against PAL's horizontal conversions.
#include <gtest/gtest.h>

#include <erfa.h>
#include <star/pal.h>

#include <cmath>
#include <numbers>

#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/rec_ang.h"
#include "karven/coordinates/spherical.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/map_axes.h"
#include "karven/core/rec_setupepoch.h"
#include "karven_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

struct FramesTest : KarvenTest {
    std::string run(const std::function<void()> &f) {
        karven_test::CaptureStdout cap;
        f();
        return cap.take();
    }
};

void to_rows(const karven_mat3 &m, double (&r)[3][3]) {
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = m[j][i];
}

void expect_same(const karven_mat3 &a, const karven_mat3 &b, double tolerance = 0.0) {
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(a[j][i], b[j][i], tolerance) << i + 1 << "," << j + 1;
}

karven_mat3 filled(double v) {
    karven_mat3 m{};
    for (auto &c : m) c.fill(v);
    return m;
}

// Fills karven_ang for a centre declination at date and a latitude.
void fill_ang(double dec, double lat) {
    auto &a = karven_ang;
    a.sindec = std::sin(dec);
    a.cosdec = std::cos(dec);
    a.sinlat = std::sin(lat);
    a.coslat = std::cos(lat);
    a.sinsin = a.sinlat * a.sindec;
    a.coscos = a.coslat * a.cosdec;
}

} // namespace

TEST_F(FramesTest, DirectionMatricesOfCentres) {
    karven_mat3 m{};
    // Without a centre: the identity, or the system matrix itself.
    int flag = 0;
    miseteqprodirmd(5, m, 10.0, 20.0, 30.0, flag);
    EXPECT_EQ(flag, 0);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(m[j][i], i == j ? 1.0 : 0.0);
    for (int base : {0, 2}) {
        miseteqprodirmd(base, m, 10.0, 20.0, 30.0, flag);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(m[j][i], karven_system_matrices[base][3 * i + j]);
    }
    // Horizontal is equatorial, with a message; the angle needs code 20.
    karven_mat3 m11{}, m16{}, m21{}, m11pa{};
    miseteqprodirmd(11, m11, 40.0, -20.0, 0.0, flag);
    EXPECT_EQ(run([&] { miseteqprodirmd(16, m16, 40.0, -20.0, 0.0, flag); }),
              "setEqProDirMD: HORIZONTAL system -> handle as equatorial\n");
    miseteqprodirmd(21, m21, 40.0, -20.0, 0.0, flag);
    miseteqprodirmd(11, m11pa, 40.0, -20.0, 33.0, flag);
    EXPECT_EQ(flag, 0);
    expect_same(m11, m16);
    expect_same(m11, m21);
    expect_same(m11, m11pa);
    // The centre goes to (1, 0, 0); a step in longitude to +y, in latitude to +z.
    double r[3][3], v[3], u[3];
    to_rows(m11, r);
    eraS2c(40.0 * deg, -20.0 * deg, v);
    eraRxp(r, v, u);
    EXPECT_NEAR(u[0], 1.0, 1e-15);
    EXPECT_NEAR(u[1], 0.0, 1e-15);
    EXPECT_NEAR(u[2], 0.0, 1e-15);
    eraS2c(40.001 * deg, -20.0 * deg, v);
    eraRxp(r, v, u);
    EXPECT_GT(u[1], 0.0);
    eraS2c(40.0 * deg, -19.999 * deg, v);
    eraRxp(r, v, u);
    EXPECT_GT(u[2], 0.0);
    // A position angle turns (y, z): D = Rx(p) Ry(b) Rz(-l), built by ERFA's
    // frame rotations (whose angles count the other way).
    karven_mat3 m25{};
    miseteqprodirmr(21, m25, 40.0 * deg, -20.0 * deg, 25.0 * deg, flag);
    double e[3][3];
    eraIr(e);
    eraRz(40.0 * deg, e);
    eraRy(20.0 * deg, e);
    eraRx(-25.0 * deg, e);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(m25[j][i], e[i][j], 1e-15);
    // The degree and radian twins, and the matrix of the galactic system
    // with a centre: S first, then the centre.
    karven_mat3 md{}, mr{};
    miseteqprodirmd(20, md, 120.0, -2.25, 10.0, flag);
    miseteqprodirmr(20, mr, 120.0 * deg, -2.25 * deg, 10.0 * deg, flag);
    expect_same(md, mr, 1e-15);
    misetdirmatd(21, md, 40.0, -20.0, 25.0);
    expect_same(md, m25, 1e-15);
    misetdirmatr(11, mr, 90.0 * deg, 0.0, 0.0);
    to_rows(mr, r);
    v[0] = 0.0, v[1] = 1.0, v[2] = 0.0;
    eraRxp(r, v, u);
    EXPECT_NEAR(u[0], 1.0, 1e-15);
    misetdirmatr(5, mr, 1.0, 1.0, 1.0);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(mr[j][i], i == j ? 1.0 : 0.0);
}

TEST_F(FramesTest, RefusedSystemCodesLeaveTheMatrix) {
    struct { int code, flag; const char *out; } rows[] = {
        {17, 3, "setEqProDirMD: CARTESIAN system does not have any defined rotation\n"},
        {28, 1, "setEqProDirMD: Wrong code:  28\n"},
        {19, 4, "setEqProDirMD: Unknown system:   9\n"},
        {8, 4, "setEqProDirMD: Unknown system:   8\n"},
        {-1, 1, "setEqProDirMD: Wrong code:  -1\n"},
    };
    for (const auto &row : rows) {
        karven_mat3 m = filled(7.0);
        int flag = 0;
        EXPECT_EQ(run([&] { miseteqprodirmd(row.code, m, 1.0, 2.0, 3.0, flag); }), row.out) << row.code;
        EXPECT_EQ(flag, row.flag);
        expect_same(m, filled(7.0));
    }
    karven_mat3 m = filled(7.0);
    int flag = 5;
    EXPECT_EQ(run([&] { miseteqprodirmr(28, m, 1.0, 2.0, 3.0, flag); }), "setEqProDirMR: Wrong code:  28\n");
    EXPECT_EQ(flag, 1);
    // A flag set on entry: no matrix.
    flag = 2;
    EXPECT_EQ(run([&] { miseteqprodirmr(11, m, 1.0, 2.0, 3.0, flag); }), "");
    EXPECT_EQ(flag, 2);
    expect_same(m, filled(7.0));
}

TEST_F(FramesTest, EpochQuantities) {
    misetupep(1987.3, 1987.3);
    EXPECT_EQ(setupepoch.precm, 0.0);
    EXPECT_EQ(setupepoch.precn, 0.0);
    misetupep(2000.0, 1950.0);
    EXPECT_DOUBLE_EQ(setupepoch.sinsunl, std::sin(278.5 * pi / 180.0));
    const double T = 0.5, t = 0.5;
    const double zeta = (2304.25 + 1.396 * T) * t + 0.302 * t * t + 0.018 * t * t * t;
    EXPECT_DOUBLE_EQ(setupepoch.precm, (2.0 * zeta + 0.791 * t * t) * 4.848136811e-06);
    EXPECT_DOUBLE_EQ(setupepoch.precn, ((2004.682 - 0.853 * T) * t - 0.426 * t * t - 0.042 * t * t * t) *
                                           4.848136811e-06);
    const double node = (259.183275 - 1934.142) * pi / 180.0;
    EXPECT_DOUBLE_EQ(setupepoch.dpsi, -8.3597e-05 * std::sin(node));
    EXPECT_DOUBLE_EQ(setupepoch.deps, 4.4678e-05 * std::cos(node));
    EXPECT_DOUBLE_EQ(setupepoch.coblcosl, 0.91745051 * std::cos(278.5 * pi / 180.0));
    EXPECT_DOUBLE_EQ(setupepoch.sobldpsi, 0.39784993 * setupepoch.dpsi);
}

TEST_F(FramesTest, MapAxes) {
    struct Axes {
        double xinc, yinc, xleft, xright, xincsy, ybottom, ytop, yincsy, xref, xval, yref, yval;
    };
    auto set = [](int cls, double xinc, double yinc) {
        Axes a{xinc, yinc, 0, 0, 0, -7, -8, 0, 0, 0, 0, 0};
        misetsizpar1(cls, -10.0, 20.0, a.xinc, -5.0, 15.0, a.yinc, a.xleft, a.xright, a.xincsy, a.ybottom, a.ytop,
                     a.yincsy, a.xref, a.xval, a.yref, a.yval);
        return a;
    };
    Axes a = set(1, 2.0, 3.0);
    EXPECT_EQ(a.xleft, 20.0);
    EXPECT_EQ(a.xright, -10.0);
    EXPECT_EQ(a.xincsy, -2.0);
    EXPECT_EQ(a.ybottom, -5.0);
    EXPECT_EQ(a.ytop, 15.0);
    EXPECT_EQ(a.yincsy, 3.0);
    EXPECT_EQ(a.xval, 20.0);
    EXPECT_EQ(a.yval, -5.0);
    EXPECT_EQ(a.xref, 1.0);
    EXPECT_EQ(a.yref, 1.0);
    a = set(2, -2.0, -3.0);
    EXPECT_EQ(a.xleft, -10.0);
    EXPECT_EQ(a.xincsy, 2.0);
    EXPECT_EQ(a.xinc, 2.0);
    EXPECT_EQ(a.ybottom, 15.0);
    EXPECT_EQ(a.ytop, -5.0);
    EXPECT_EQ(a.yincsy, -3.0);
    EXPECT_EQ(a.yinc, 3.0);
    a = set(0, 2.0, 1e-40);  // no y sense: bottom and top stay
    EXPECT_EQ(a.ybottom, -7.0);
    EXPECT_EQ(a.ytop, -8.0);
    EXPECT_EQ(a.yval, -7.0);
}

TEST_F(FramesTest, HorizontalOffsetsAgreeWithPal) {
    // The truth: the centre's azimuth and elevation (palDe2h), the sample's
    // absolute horizontal position from its offsets about them, back to
    // hour angle and declination (palDh2e), and the equatorial offsets.
    const double lat = 37.0684 * deg;
    struct { double ra0, dec0, lst; } centres[] = {
        {83.6 * deg, 22.0 * deg, 1.2}, {83.6 * deg, 22.0 * deg, 2.6}, {266.4 * deg, -28.9 * deg, 4.9},
        {10.0 * deg, 80.0 * deg, 5.5}, {200.0 * deg, 5.0 * deg, 3.2},
    };
    const double offsets[][2] = {{0.0, 0.0}, {30.0, 0.0}, {0.0, -45.0}, {-600.0, 300.0}, {1800.0, 1800.0}};
    for (const auto &c : centres) {
        fill_ang(c.dec0, lat);
        double az0 = 0, el0 = 0;
        palDe2h(c.lst - c.ra0, c.dec0, lat, &az0, &el0);
        karven_mat3 mh{}, me{};
        misetdirmatr(11, mh, az0, el0, 0.0);
        misetdirmatr(11, me, c.ra0, c.dec0, 0.0);
        double rh[3][3], re[3][3];
        to_rows(mh, rh);
        to_rows(me, re);
        for (const auto &o : offsets) {
            const double x = o[0] * pi / 648000.0, y = o[1] * pi / 648000.0;
            double v[3], w[3], az = 0, el = 0, ha = 0, dec = 0;
            eraS2c(x, y, v);
            eraTrxp(rh, v, w);
            eraC2s(w, &az, &el);
            palDh2e(az, el, lat, &ha, &dec);
            eraS2c(c.lst - ha, dec, v);
            eraRxp(re, v, w);
            double ex = 0, ey = 0;
            eraC2s(w, &ex, &ey);
            double xo = 0, yo = 0;
            EXPECT_TRUE(miradec1(x, y, c.lst, c.ra0, xo, yo));
            EXPECT_NEAR(xo, ex, 1e-12) << o[0] << " " << o[1];
            EXPECT_NEAR(yo, ey, 1e-12) << o[0] << " " << o[1];
        }
    }
    // On the meridian south of the zenith the rotation is nil: x' = -x.
    fill_ang(10.0 * deg, lat);
    double xo = 0, yo = 0;
    EXPECT_TRUE(miradec1(1e-3, 2e-3, 1.0, 1.0, xo, yo));
    EXPECT_EQ(xo, -1e-3);
    EXPECT_NEAR(yo, 2e-3, 1e-15);
    // At the zenith the angle is not defined: no NaN, the sample refused.
    fill_ang(lat, lat);
    EXPECT_FALSE(miradec1(1e-3, 2e-3, 1.0, 1.0, xo, yo));
    EXPECT_EQ(xo, -1e-3);
    EXPECT_EQ(yo, 2e-3);
    fill_ang(pi / 2.0, lat);
    EXPECT_FALSE(miradec1(1e-3, 2e-3, 1.0, 0.3, xo, yo));
}
