// Polynomial fits in one variable and polynomial surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "karven/core/numerics/polyfit.h"
#include "karven_fixture.h"

namespace {

constexpr double blankv = -99999999.5, lo = blankv - 0.01, hi = blankv + 0.01;

struct PolyfitTest : KarvenTest {};

// Surface work storage for degree N.
struct Surface {
    std::vector<double> A, V, c;
    explicit Surface(int degree) {
        const int nt = (degree * degree + 3 * degree + 2) / 2;
        A.resize(static_cast<std::size_t>(nt * (nt + 1)));
        V.resize(static_cast<std::size_t>((nt + 1) * (nt + 1) + 1));
        c.resize(static_cast<std::size_t>(nt + 1));
    }
};

} // namespace

TEST_F(PolyfitTest, WeightedMeanAndExactLines) {
    const std::vector<double> x{1, 2, 4}, y{1, 2, 4}, w{1, 1, 2};
    std::vector<double> fit(3);
    int flag = 9;
    mipolyfit1(x, y, fit, w, 3, 0, flag);
    EXPECT_EQ(flag, 0);
    for (double f : fit) EXPECT_DOUBLE_EQ(f, 11.0 / 4.0);
    // Points on a line: degree 1 returns the line whatever the weights; a
    // point of weight 0 does not change it.
    const std::vector<double> lx{0, 1, 2, 3, 7}, ly{1, 3, 5, 7, 100}, lw{0.5, 3, 1, 2, 0};
    std::vector<double> lf(5);
    mipolyfit1(lx, ly, lf, lw, 5, 1, flag);
    EXPECT_EQ(flag, 0);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(lf[static_cast<std::size_t>(k)], 1 + 2 * lx[static_cast<std::size_t>(k)], 1e-12);
    EXPECT_NEAR(lf[4], 15, 1e-11);  // the line at the ignored point
    // Degree 2 through three points is exact; the unweighted twin agrees.
    const std::vector<double> px{-1, 0, 2}, py{6, 1, 3}, pw{1, 1, 1};
    std::vector<double> pf(3), pf12(3);
    mipolyfit1(px, py, pf, pw, 3, 2, flag);
    mipolyfit12(px, py, pf12, 3, 2, flag);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pf[static_cast<std::size_t>(k)], py[static_cast<std::size_t>(k)], 1e-12);
        EXPECT_NEAR(pf12[static_cast<std::size_t>(k)], py[static_cast<std::size_t>(k)], 1e-12);
    }
}

TEST_F(PolyfitTest, TooFewUsablePoints) {
    const std::vector<double> x{1, 2, 4}, y{1, 2, 4}, zero{0, 0, 0}, ones{1, 1, 1};
    std::vector<double> fit(3);
    int flag = 0;
    {
        karven_test::CaptureStdout cap;
        mipolyfit1(x, y, fit, zero, 3, 0, flag);
        EXPECT_EQ(cap.take(), "polyFit1: No usable data !\n          # data           3\n");
        EXPECT_EQ(flag, 2);
    }
    {
        karven_test::CaptureStdout cap;
        mipolyfit1(x, y, fit, ones, 3, 3, flag);
        EXPECT_EQ(cap.take(), "polyFit1: Not sufficient usable data !\n"
                              "          # data           3 nUdat           3 order           3\n");
        EXPECT_EQ(flag, 3);
    }
    {
        karven_message.lunmes = 0;  // the unweighted twin writes on the terminal only
        karven_test::CaptureStdout cap;
        mipolyfit12(x, y, fit, 2, 2, flag);
        EXPECT_EQ(cap.take(), "polyFit12: Not sufficient usable data !\n           # data           2\n");
        EXPECT_EQ(flag, 3);
    }
}

TEST_F(PolyfitTest, PlaneOnAGridComesBackExactly) {
    // s = 1 + 2x + 3y on a 5 x 4 grid after a header of 3 values; in scaled
    // variables the plane is S = c1 + c2 Y + c3 X.
    const int nx = 5, ny = 4, k = 3;
    std::vector<double> s(static_cast<std::size_t>(k + nx * ny), 0.0);
    const double x0 = 10, y0 = -2, dx = 0.5, dy = 2;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i)
            s[static_cast<std::size_t>(k + (j - 1) * nx + i - 1)] = 1 + 2 * (x0 + dx * (i - 1)) + 3 * (y0 + dy * (j - 1));
    s[static_cast<std::size_t>(k + 7)] = blankv;  // a blanked sample is left out
    Surface w(1);
    double smin = 0, smax = 0;
    int flag = 0;
    const double xmin = x0, xmax = x0 + dx * (nx - 1), ymin = y0, ymax = y0 + dy * (ny - 1);
    mipolyfit2rg8(s, w.A, w.V, w.c, k, nx, nx * ny, 1, 1, nx, ny, 1, lo, hi, x0, y0, dx, dy, xmin, xmax, ymin, ymax,
                  smin, smax, flag);
    ASSERT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(smin, 1 + 2 * xmin + 3 * ymin);
    EXPECT_DOUBLE_EQ(smax, 1 + 2 * xmax + 3 * ymax);
    const double range = smax - smin;
    // Term order X^0 Y^0, X^0 Y^1, X^1 Y^0.
    EXPECT_NEAR(w.c[0], 0.0, 1e-12);
    EXPECT_NEAR(w.c[1], 3 * (ymax - ymin) / range, 1e-12);
    EXPECT_NEAR(w.c[2], 2 * (xmax - xmin) / range, 1e-12);
    // The scattered fit of the same points agrees; the 4-byte grid nearly.
    std::vector<double> xs, ys, ss;
    std::vector<float> s4;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            xs.push_back(x0 + dx * (i - 1));
            ys.push_back(y0 + dy * (j - 1));
            ss.push_back(1 + 2 * xs.back() + 3 * ys.back());
            s4.push_back(static_cast<float>(ss.back()));
        }
    Surface w2(1), w4(1);
    mipolyfit2(xs, ys, ss, w2.A, w2.V, w2.c, 1, nx * ny, lo, hi, xmin, xmax, ymin, ymax, smin, smax, flag);
    ASSERT_EQ(flag, 0);
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(w2.c[static_cast<std::size_t>(t)], w.c[static_cast<std::size_t>(t)], 1e-12);
    float smin4 = 0, smax4 = 0;
    mipolyfit2rg4(s4, w4.A, w4.V, w4.c, 0, nx, nx * ny, 1, 1, nx, ny, 1, static_cast<float>(lo), static_cast<float>(hi),
                  x0, y0, dx, dy, xmin, xmax, ymin, ymax, smin4, smax4, flag);
    ASSERT_EQ(flag, 0);
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(w4.c[static_cast<std::size_t>(t)], w.c[static_cast<std::size_t>(t)], 1e-6);
}

TEST_F(PolyfitTest, SurfaceChecksAndTheirConditionLines) {
    const std::vector<double> xs{0, 1, 0, 1}, ys{0, 0, 1, 1}, ss{1, 2, 3, 5};
    {
        // N = 1 needs A of 12, V of 17, c of 4: A of 11 is refused, nothing fitted.
        std::vector<double> A(11), V(17), c(4, -3);
        int flag = 0;
        karven_test::CaptureStdout cap;
        mipolyfit2(xs, ys, ss, A, V, c, 1, 4, lo, hi, 0, 1, 0, 1, 1, 5, flag);
        EXPECT_EQ(cap.take(), "polyFit2: Max. allowed order N must:\n"
                              "            (N*N+3N+2)/2*[(N*N+3N+2)/2+1] <=          11\n");
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(c, std::vector<double>(4, -3));
    }
    {
        // Every check runs: V and c too small, no range in Y; the last code stays.
        std::vector<double> A(12), V(16), c(3);
        int flag = 0;
        karven_test::CaptureStdout cap;
        mipolyfit2(xs, ys, ss, A, V, c, 1, 4, lo, hi, 0, 1, 1, 1, 1, 5, flag);
        EXPECT_EQ(cap.take(), "polyFit2: Max. allowed order N must:\n            [(N*N+3N+2)/2+1]^2+1 <=          16\n"
                              "polyFit2: Max. allowed order N must:\n            (N*N + 3N + 2)/2 + 1 <=           3\n"
                              "polyFit2: No range in Y !\n");
        EXPECT_EQ(flag, 5);
    }
    Surface w(1);
    int flag = 0;
    karven_test::CaptureStdout cap;
    mipolyfit2(xs, ys, ss, w.A, w.V, w.c, 1, 4, lo, hi, 0, 1, 0, 1, 2, 2, flag);
    EXPECT_EQ(flag, 6);
    // A grid of equal values; a grid window with no Y range.
    const std::vector<double> flat(9, 4.0);
    double smin = 0, smax = 0;
    int f2 = 0, f3 = 0;
    mipolyfit2rg8(flat, w.A, w.V, w.c, 0, 3, 9, 1, 1, 3, 3, 1, lo, hi, 0, 0, 1, 1, 0, 2, 0, 2, smin, smax, f2);
    mipolyfit2rg8(ss, w.A, w.V, w.c, 0, 2, 4, 1, 1, 2, 1, 1, lo, hi, 0, 0, 1, 0, 0, 1, 0, 0, smin, smax, f3);
    EXPECT_EQ(cap.take(), "polyFit2: No range in S !\npolyFit2RG8: No range in RG !\npolyFit2RG8: No range in Y !\n");
    EXPECT_EQ(f2, 6);
    EXPECT_EQ(f3, 5);
}

TEST_F(PolyfitTest, SingularNormalMatrix) {
    // All points on one line of X: the X terms cannot be told apart.
    const std::vector<double> xs{0.5, 0.5, 0.5, 0.5}, ys{0, 0.3, 0.6, 1}, ss{1, 2, 3, 4};
    Surface w(1);
    int flag = 0;
    karven_test::CaptureStdout cap;
    mipolyfit2(xs, ys, ss, w.A, w.V, w.c, 1, 4, lo, hi, 0, 1, 0, 1, 1, 4, flag);
    EXPECT_EQ(cap.take(), "polyFit2: Singular matrix !\n");
    EXPECT_EQ(flag, 7);
}

TEST_F(PolyfitTest, ImagesOfTheFourByteTwin) {
    const int nx = 4, ny = 3;
    std::vector<float> s(static_cast<std::size_t>(nx * ny));
    for (int k = 0; k < nx * ny; ++k) s[static_cast<std::size_t>(k)] = static_cast<float>(k % nx + 2 * (k / nx));
    // Two images' storage; image 2 is fitted into the second half.
    Surface one(1);
    std::vector<double> A(2 * one.A.size()), V(2 * one.V.size()), c(2 * one.c.size(), -1.0);
    float smin = 0, smax = 0;
    int flag = 0;
    mipolyfit2rg24(s, A, static_cast<int>(one.A.size()), V, static_cast<int>(one.V.size()), c,
                   static_cast<int>(one.c.size()), 2, 2, 0, nx, nx * ny, 1, 1, nx, ny, 1, static_cast<float>(lo),
                   static_cast<float>(hi), 0, 0, 1, 1, 0, nx - 1, 0, ny - 1, smin, smax, flag);
    ASSERT_EQ(flag, 0);
    EXPECT_EQ(c[0], -1.0);  // image 1 untouched
    EXPECT_NEAR(c[one.c.size() + 2], 3.0 / 7.0, 1e-6);  // X: 3 of the range 7
    karven_test::CaptureStdout cap;
    flag = 0;
    mipolyfit2rg24(s, A, static_cast<int>(one.A.size()), V, static_cast<int>(one.V.size()), c,
                   static_cast<int>(one.c.size()), 2, 3, 0, nx, nx * ny, 1, 1, nx, ny, 1, static_cast<float>(lo),
                   static_cast<float>(hi), 0, 0, 1, 1, 0, nx - 1, 0, ny - 1, smin, smax, flag);
    EXPECT_EQ(cap.take(), "polyFit2RG24: ERROR ! Required image    3 possible    2\n");
    EXPECT_EQ(flag, 1);
    const std::vector<float> flat(12, 2.5f);
    flag = 0;
    karven_test::CaptureStdout cap2;
    mipolyfit2rg24(flat, A, static_cast<int>(one.A.size()), V, static_cast<int>(one.V.size()), c,
                   static_cast<int>(one.c.size()), 2, 1, 0, nx, nx * ny, 1, 1, nx, ny, 1, static_cast<float>(lo),
                   static_cast<float>(hi), 0, 0, 1, 1, 0, nx - 1, 0, ny - 1, smin, smax, flag);
    EXPECT_EQ(cap2.take(), "polyFit2RG24: No range in RG !\n              RGmn  2.500000000000E+00 RGmx  2.500000000000E+00\n");
    EXPECT_EQ(flag, 6);
}
