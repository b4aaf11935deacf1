// Direction cosines and small vector algebra, and the offsets about a
// projection centre on the sphere.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "karven/calibration/sphere_offsets.h"
#include "karven/core/numerics/direction.h"
#include "karven/core/report.h"
#include "karven_fixture.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double deg = pi / 180.0;

using DirectionTest = KarvenTest;

// The direction matrix of a centre (radians) with a position angle: rows
// the centre, the direction of growing longitude and of growing latitude,
// stored by columns as in the records.
karven_mat3 centre_matrix(double l0, double b0, double pa = 0.0) {
    const std::array<double, 3> c{std::cos(b0) * std::cos(l0), std::cos(b0) * std::sin(l0), std::sin(b0)};
    const std::array<double, 3> e{-std::sin(l0), std::cos(l0), 0.0};
    const std::array<double, 3> n{-std::cos(l0) * std::sin(b0), -std::sin(l0) * std::sin(b0), std::cos(b0)};
    karven_mat3 m{};
    for (int j = 0; j < 3; ++j) {
        m[j][0] = c[j];
        m[j][1] = std::cos(pa) * e[j] - std::sin(pa) * n[j];
        m[j][2] = std::sin(pa) * e[j] + std::cos(pa) * n[j];
    }
    return m;
}

const karven_mat3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

}  // namespace

TEST_F(DirectionTest, AnglesOfDirectionVectors) {
    struct row { std::array<double, 3> v; double l, b; } rows[] = {
        {{0, 0, 1}, 0, 90}, {{0, -1, 0}, 270, 0}, {{1, 0, 0}, 0, 0}, {{-1, 0, 0}, 180, 0},
        {{0.5, 0.5, std::sqrt(0.5)}, 45, 45},
    };
    for (const auto &r : rows) {
        double l = -1, b = -1;
        midirangd(r.v, l, b);
        EXPECT_NEAR(l, r.l, 1e-12);
        EXPECT_NEAR(b, r.b, 1e-12);
        midirangr(r.v, l, b);
        EXPECT_NEAR(l, r.l * deg, 1e-14);
        EXPECT_NEAR(b, r.b * deg, 1e-14);
    }
    // Vectors and back, in both units.
    std::array<double, 3> v{};
    midirvecd(123.25, -41.5, v);
    double l = 0, b = 0;
    midirangd(v, l, b);
    EXPECT_NEAR(l, 123.25, 1e-12);
    EXPECT_NEAR(b, -41.5, 1e-12);
    midirvecr(5.5, 1.2, v);
    midirangr(v, l, b);
    EXPECT_NEAR(l, 5.5, 1e-14);
    EXPECT_NEAR(b, 1.2, 1e-14);
}

TEST_F(DirectionTest, AnUnsetVectorIsReportedAndGivesZeros) {
    const std::array<double, 3> v{0.5, 0, 0};
    double l = 12, b = 34;
    karven_test::CaptureStdout cap;
    midirangd(v, l, b);
    const std::string out = cap.take();
    EXPECT_EQ(l, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(out.rfind("dirAngD: ERROR ! DIR-vector not set\n" + zfmt_string("*", {0.5, 0.0, 0.0}) + "\n", 0), 0u)
        << out;
    l = 1;
    b = 2;
    karven_test::CaptureStdout cap2;
    midirangr(std::array<double, 3>{0, 0, 0}, l, b);
    EXPECT_EQ(cap2.take().rfind("dirAngR: ERROR ! DIR-vector not set\n", 0), 0u);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(DirectionTest, MatrixProductAndItsTranspose) {
    const std::array<double, 9> a{1, 2, 3, 4, 5, 6, 7, 8, 10};
    const std::array<double, 3> x{1, -1, 2};
    std::array<double, 3> y{};
    mcvecmat(a, x, y, 3);
    EXPECT_EQ(y, (std::array<double, 3>{5, 11, 19}));
    mcvecmat(a, x, y, -3);
    EXPECT_EQ(y, (std::array<double, 3>{11, 13, 17}));
    // A direction matrix and its transposed product undo each other.
    const karven_mat3 m = centre_matrix(0.7, -0.3, 0.2);
    std::array<double, 3> v{}, w{}, back{};
    midirvecr(2.0, 0.4, v);
    mcvecmat(m, v, w, -3);
    mcvecmat(m, w, back, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v[i], 1e-15);
    // Order 0 is refused and leaves y.
    y = {9, 9, 9};
    karven_test::CaptureStdout cap;
    mcvecmat(a, x, y, 0);
    EXPECT_EQ(cap.take(), "VECMAT: Dimension = 0 !\n");
    EXPECT_EQ(y, (std::array<double, 3>{9, 9, 9}));
}

TEST_F(DirectionTest, DotProductsRoundAtTheirPrecision) {
    const std::array<float, 3> a4{1.0e8f, 1.0f, -1.0e8f}, ones4{1, 1, 1};
    EXPECT_EQ(midot4(a4, ones4, 3), 0.0f);  // 1e8 + 1 is 1e8 in 4-byte reals
    const std::array<double, 3> a8{1.0e8, 1.0, -1.0e8}, ones8{1, 1, 1};
    EXPECT_EQ(midot8(a8, ones8, 3), 1.0);
    EXPECT_EQ(midot8(a8, ones8, 0), 0.0);
    EXPECT_EQ(midot8(a8, ones8, -2), 0.0);
}

TEST_F(DirectionTest, DeterminantsByRowsOrColumns) {
    const std::array<double, 9> a{2, -3, 1, 2, 0, -1, 1, 4, 5};
    const std::array<double, 9> at{2, 2, 1, -3, 0, 4, 1, -1, 5};
    double d = 0, dt = 0;
    midet3(a, d);
    midet3(at, dt);
    EXPECT_EQ(d, 49);
    EXPECT_EQ(dt, 49);
    const std::array<double, 16> b{1, 0, 2, -1, 3, 0, 0, 5, 2, 1, 4, -3, 1, 0, 5, 0};
    std::array<double, 16> bt{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) bt[4 * j + i] = b[4 * i + j];
    midet4(b, d);
    midet4(bt, dt);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(dt, 30);
}

TEST_F(DirectionTest, OffsetsAboutACentreAgreeWithTheDirectionMatrix) {
    double dl = 1, db = 1;
    mideltacntr(1.1, 0.4, 1.1, 0.4, dl, db);
    EXPECT_NEAR(dl, 0, 1e-15);
    EXPECT_NEAR(db, 0, 1e-15);
    const double l0 = 4.0, b0 = 0.9;
    const karven_mat3 m = centre_matrix(l0, b0);
    for (double l : {3.9, 4.05, 4.3})
        for (double b : {0.7, 0.95, 1.2}) {
            double x = 0, y = 0;
            mideltacntr(l, b, l0, b0, dl, db);
            miabstooffr(m, l, b, x, y);
            EXPECT_NEAR(dl, x, 1e-13) << l << " " << b;
            EXPECT_NEAR(db, y, 1e-13) << l << " " << b;
        }
}

TEST_F(DirectionTest, AnglesFromDegreesMinutesSeconds) {
    struct row { double d, m, s, angle; } rows[] = {
        {0, -30, 0, -0.5}, {360, 0, 0, 360}, {-12, 30, 36, -12.51}, {0, 0, -36, -0.01}, {45, 0, 0, 45},
    };
    for (const auto &r : rows) {
        double angle = 99;
        int flag = 0;
        micompangd(r.d, r.m, r.s, angle, flag);
        EXPECT_NEAR(angle, r.angle, 1e-12);
        EXPECT_EQ(flag, 0);
    }
    double angle = 99;
    int flag = 0;
    karven_test::CaptureStdout cap;
    micompangd(360, 0, 1, angle, flag);
    EXPECT_EQ(cap.take(), "compAngD: Angles only ge.-360 and le.360 degs !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(angle, 99);
}

TEST_F(DirectionTest, CoordinatesOfARegularAxis) {
    std::array<double, 4> c{};
    int flag = 0;
    micoor(c, 3, 0.5, 10, 2, flag);
    EXPECT_EQ(c, (std::array<double, 4>{11, 13, 15, 0}));
    micoor(c, 4, 2, 0, 1, flag);
    EXPECT_EQ(c, (std::array<double, 4>{-1, 0, 1, 2}));
    EXPECT_EQ(flag, 0);
    karven_test::CaptureStdout cap;
    micoor(c, 5, 1, 0, 1, flag);
    EXPECT_EQ(cap.take(), "coor: Buffer for grid coordinates too small\n" +
                              zfmt_string("*", {"     Available:", std::int64_t{4}, ", required:", std::int64_t{5}}) +
                              "\n");
    EXPECT_EQ(flag, 1);
}

TEST_F(DirectionTest, AbsolutePositionsRefuseARotation) {
    karven_mat3 m = identity;
    double angle = 5;
    int flag = 0;
    karven_test::CaptureStdout cap;
    misetproj2(m, 10, 20, angle, 1, 1, flag);
    EXPECT_EQ(cap.take(), "setProj2: ROTATION of absolute co-ordinate systems not allowed\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(m, identity);
    EXPECT_EQ(angle, 5);
}

TEST_F(DirectionTest, OffsetsWrapAtHalfATurn) {
    struct row { double l, b, x, y; } rows[] = {
        {350, 10, -10, 10}, {180, 0, 180, 0}, {180.000001, 0, -179.999999, 0}, {10, -20, 10, -20},
    };
    for (const auto &r : rows) {
        double x = 0, y = 0;
        miabstooffd(identity, r.l, r.b, x, y);
        EXPECT_NEAR(x, r.x, 1e-9) << r.l;
        EXPECT_NEAR(y, r.y, 1e-9) << r.l;
    }
    double x = 0, y = 0;
    miabstooffr(identity, 1.5 * pi, 0.1, x, y);
    EXPECT_NEAR(x, -0.5 * pi, 1e-15);
    // The other direction never wraps: a negative offset comes back in [0, 360).
    double l = 0, b = 0;
    miofftoabsd(identity, -10, 5, l, b);
    EXPECT_NEAR(l, 350, 1e-12);
    EXPECT_NEAR(b, 5, 1e-12);
    miofftoabsr(identity, -0.5, 0.25, l, b);
    EXPECT_NEAR(l, 2 * pi - 0.5, 1e-15);
}

TEST_F(DirectionTest, OffsetsAndBackAboutACentre) {
    const karven_mat3 m = centre_matrix(200 * deg, -35 * deg, 30 * deg);
    double x = 1, y = 1;
    miabstooffd(m, 200, -35, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    double l = 0, b = 0;
    miofftoabsd(m, 0, 0, l, b);
    EXPECT_NEAR(l, 200, 1e-12);
    EXPECT_NEAR(b, -35, 1e-12);
    for (double lx : {195.0, 201.5, 210.0})
        for (double by : {-40.0, -35.5, -20.0}) {
            miabstooffd(m, lx, by, x, y);
            // Outputs may be the inputs.
            miofftoabsd(m, x, y, x, y);
            EXPECT_NEAR(x, lx, 1e-10);
            EXPECT_NEAR(y, by, 1e-10);
        }
}
