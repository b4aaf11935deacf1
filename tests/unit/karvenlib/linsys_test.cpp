// Linear systems and matrix inversion, element-wise functions and chi-square
// sums, and the non-linear least-squares routines built on them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "karven/core/numerics/elementwise.h"
#include "karven/core/numerics/linsys.h"
#include "karven/core/numerics/nllsf.h"
#include "karven_fixture.h"

namespace {

constexpr double blankv = -99999999.5, lo = blankv - 0.01, hi = blankv + 0.01;

} // namespace

TEST_F(KarvenTest, MatrixInversionWithCompletePivoting) {
    struct row {
        std::vector<double> a, b;
        int m;
        std::vector<double> inverse, solution;
        double determinant;
    };
    const row rows[] = {
        {{1, 0, 0, 1}, {}, 0, {1, 0, 0, 1}, {}, 1},
        {{0, 1, 1, 0}, {}, 0, {0, 1, 1, 0}, {}, -1},
        {{2, 0, 0, 4}, {2, 4}, 1, {0.5, 0, 0, 0.25}, {1, 1}, 8},
        // Column after column: [[4, 7], [2, 6]] has the inverse [[0.6, -0.7], [-0.2, 0.4]].
        {{4, 2, 7, 6}, {1, 0, 0, 1}, 2, {0.6, -0.2, -0.7, 0.4}, {0.6, -0.2, -0.7, 0.4}, 10},
    };
    for (const auto &r : rows) {
        auto a = r.a, b = r.b;
        double det = 0;
        int error = 5;
        mimatrinv(a, 2, b, r.m, det, error);
        EXPECT_EQ(error, 0);
        EXPECT_NEAR(det, r.determinant, 1e-12);
        for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], r.inverse[k], 1e-12);
        for (std::size_t k = 0; k < b.size(); ++k) EXPECT_NEAR(b[k], r.solution[k], 1e-12);
    }
    // A 3 x 3 system against its known inverse.
    std::vector<double> a{2, -1, 0, -1, 2, -1, 0, -1, 2}, b{1, 0, 1};
    double det = 0;
    int error = 0;
    mimatrinv(a, 3, b, 1, det, error);
    EXPECT_NEAR(det, 4, 1e-12);
    const double inverse[] = {0.75, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.75};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(a[static_cast<std::size_t>(k)], inverse[k], 1e-12);
    for (double v : b) EXPECT_NEAR(v, 1, 1e-12);
}

TEST_F(KarvenTest, SingularMatricesStopTheInversion) {
    // [[1, 2], [2, 4]] and the zero matrix: no pivot is left.
    for (std::vector<double> a : {std::vector<double>{1, 2, 2, 4}, std::vector<double>{0, 0, 0, 0}}) {
        std::vector<double> b{1, 1};
        double det = 7;
        int error = 0;
        karven_test::CaptureStdout cap;
        mimatrinv(a, 2, b, 1, det, error);
        EXPECT_EQ(cap.take(), "matrInv: Singular matrix !\n");
        EXPECT_NE(error, 0);
        EXPECT_EQ(det, 0.0);
    }
}

TEST_F(KarvenTest, GaussianEliminationWithPartialPivoting) {
    std::vector<double> a{1, 3, 2, 4}, b{5, 11};  // x + 2y = 5, 3x + 4y = 11
    int error = 9;
    misimq(a, b, 2, error);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(b[0], 1, 1e-12);
    EXPECT_NEAR(b[1], 2, 1e-12);
    // Equal pivots: the first row wins; the result is the same.
    std::vector<double> e{2, -2, 1, 1}, f{3, -1};  // 2x + y = 3, -2x + y = -1
    misimq(e, f, 2, error);
    EXPECT_NEAR(f[0], 1, 1e-12);
    EXPECT_NEAR(f[1], 1, 1e-12);
    std::vector<double> one{2}, rhs{4};
    karven_test::CaptureStdout cap;
    misimq(one, rhs, 1, error);
    EXPECT_EQ(error, 3);
    std::vector<double> same{1, 1, 2, 2}, r2{3, 3};
    misimq(same, r2, 2, error);
    EXPECT_EQ(error, 4);
    EXPECT_EQ(cap.take(), "simQ: Number of equations < 2 !\nsimQ: singular set of equations !\n");
}

TEST_F(KarvenTest, ParabolaThroughThreePoints) {
    std::array<double, 3> x{0, 1, 2}, y{1, 3, 7};
    double c2 = 0, c1 = 0, c0 = 0;
    int error = 0;
    misolvele3(x, y, c2, c1, c0, error);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(c0, 1, 1e-12);
    EXPECT_NEAR(c1, 1, 1e-12);
    EXPECT_NEAR(c2, 1, 1e-12);
    std::array<double, 3> same{1, 1, 2};
    karven_test::CaptureStdout cap;
    misolvele3(same, y, c2, c1, c0, error);
    const std::string out = cap.take();
    EXPECT_EQ(out.substr(0, 28), "solvEle3: Singular matrix !\n");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
    EXPECT_EQ(error, 1);
    EXPECT_NEAR(c0, 1, 1e-12);  // unchanged
}

TEST_F(KarvenTest, MatrixProductOfRowStoredMatrices) {
    const std::vector<double> p{1, 2, 3, 4}, q{5, 6, 7, 8};
    std::vector<double> r(4, -1);
    mimatrmul(p, q, r, 2);
    EXPECT_EQ(r, (std::vector<double>{19, 22, 43, 50}));
    std::vector<double> keep(4, -1);
    mimatrmul(p, q, keep, 0);
    EXPECT_EQ(keep, std::vector<double>(4, -1));
}

TEST_F(KarvenTest, ElementWiseFunctionsKeepBlankedValues) {
    // Values on the window's bounds and not-a-number values are blanked.
    const double nan = std::nan("");
    struct row {
        const char *name;
        double in, out;
    };
    const row rows[] = {
        {"sin", 30, 0.5}, {"sin", 360, 0}, {"cos", 60, 0.5}, {"exp", 0, 1},
        {"log", std::exp(1.0), 1}, {"log", 1.0e-35, blankv}, {"log", 0, blankv},
        {"sqrt", 4, 2}, {"sqrt", 0, blankv}, {"power-1", -2, blankv}, {"power-1", 4, 0.25}, {"power0.5", 4, 2},
    };
    for (const auto &r : rows) {
        std::vector<double> x{lo, r.in, hi, nan, blankv};
        int error = 0;
        const std::string n = r.name;
        if (n == "sin") misin(x, 0, 5, lo, hi, error);
        else if (n == "cos") micos(x, 0, 5, lo, hi, error);
        else if (n == "exp") miexp(x, 0, 5, lo, hi, error);
        else if (n == "log") milog(x, 0, 5, blankv, lo, hi, error);
        else if (n == "sqrt") misqrt(x, 0, 5, blankv, lo, hi, error);
        else if (n == "power-1") mipower(x, 0, 5, blankv, lo, hi, -1, error);
        else mipower(x, 0, 5, blankv, lo, hi, 0.5, error);
        EXPECT_EQ(error, 0) << n;
        EXPECT_NEAR(x[1], r.out, 1e-12) << n << ' ' << r.in;
        EXPECT_EQ(x[0], lo);
        EXPECT_EQ(x[2], hi);
        EXPECT_TRUE(std::isnan(x[3]));
        EXPECT_EQ(x[4], blankv);
    }
}

TEST_F(KarvenTest, ElementWiseFunctionsRefuseBadRanges) {
    std::vector<double> x{10, 360.5, 20};
    int error = 0;
    karven_test::CaptureStdout cap;
    misin(x, 0, 3, lo, hi, error);
    EXPECT_EQ(error, 2);
    EXPECT_NEAR(x[0], std::sin(10 * 0.017453292519943295), 1e-15);  // replaced before the bad value
    EXPECT_EQ(x[1], 360.5);
    EXPECT_EQ(x[2], 20);
    std::vector<double> y{1, 2};
    int e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0;
    miexp(y, 0, 0, lo, hi, e1);
    mipower(y, 1, 2, blankv, lo, hi, 2, e2);
    micos(y, 2, 1, lo, hi, e3);
    milog(y, 0, 3, blankv, lo, hi, e4);
    misqrt(y, 1, 2, blankv, lo, hi, e5);
    EXPECT_EQ(cap.take(), "sin: Argument for SIN not within +-360\n    360.500000000000\nexp: Have no DATA !\n"
                          "power: DATA not defined\ncos: ERROR !\nlog: ERROR !\nsqrt: ERROR !\n");
    EXPECT_EQ((std::vector<int>{e1, e2, e3, e4, e5}), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(y, (std::vector<double>{1, 2}));
    // A flag set on entry stops the computation of power and exp.
    int set = 7;
    miexp(y, 0, 2, lo, hi, set);
    mipower(y, 0, 2, blankv, lo, hi, 2, set);
    EXPECT_EQ(y, (std::vector<double>{1, 2}));
}

TEST_F(KarvenTest, ChiSquareSums) {
    const std::vector<double> obs{1, 2}, model{0, 0}, w{1, 0.5};
    EXPECT_DOUBLE_EQ(michisqwt(obs, w, model, 2, 2), 1.5);
    EXPECT_DOUBLE_EQ(michisqnw(obs, model, 2, 2), 2.5);
    EXPECT_DOUBLE_EQ(michisqnw(obs, model, 0, 4), 0.0);
}

namespace {

// y = a1 + a2 (x - a3)^2, the focus parabola.
void parabola(std::span<const double> x, int n, std::span<const double> a, int, std::span<double> yfit) {
    for (int i = 0; i < n; ++i) {
        const double d = x[static_cast<std::size_t>(i)] - a[2];
        yfit[static_cast<std::size_t>(i)] = a[0] + a[1] * d * d;
    }
}

} // namespace

TEST_F(KarvenTest, GridSearchFitsConverge) {
    std::vector<double> x, y, w;
    for (int i = -5; i <= 5; ++i) {
        x.push_back(i);
        y.push_back(2.0 - 0.5 * (i - 1.3) * (i - 1.3));
        w.push_back(1.0);
    }
    const int n = static_cast<int>(x.size());
    std::vector<double> a{1.5, -0.4, 1.0}, amin{-10, -10, -10}, amax{10, 10, 10}, da{0.1, 0.05, 0.1}, sa(3), yfit(11);
    double chi = -1;
    for (int it = 0; it < 60; ++it) minllsf1(x, y, w, n, a, amin, amax, da, sa, 3, 0, yfit, chi, parabola);
    EXPECT_NEAR(a[0], 2.0, 1e-3);
    EXPECT_NEAR(a[1], -0.5, 1e-3);
    EXPECT_NEAR(a[2], 1.3, 1e-3);
    EXPECT_LT(chi, 1e-5);
    // The twins with their model arguments reach the same parameters.
    std::vector<double> b{1.5, -0.4, 1.0}, db{0.1, 0.05, 0.1}, c = b, dc = db;
    const std::vector<double> extra{1.0};
    for (int it = 0; it < 60; ++it) {
        minllsf12(x, y, w, n, b, amin, amax, db, sa, 3, extra, 1, 1, yfit, chi,
                  [](std::span<const double> xx, int nn, std::span<const double> aa, int nt, std::span<const double> e,
                     int count, std::span<double> yy) {
                      EXPECT_EQ(count, 1);
                      EXPECT_EQ(e.size(), 1u);
                      parabola(xx, nn, aa, nt, yy);
                  });
        minllsf13(x, y, w, n, c, amin, amax, dc, sa, 3, 2, 0, yfit, chi,
                  [](std::span<const double> xx, int nn, std::span<const double> aa, int nt, int count,
                     std::span<double> yy) {
                      EXPECT_EQ(count, 2);
                      parabola(xx, nn, aa, nt, yy);
                  });
    }
    EXPECT_NEAR(b[2], 1.3, 1e-3);
    EXPECT_NEAR(c[2], 1.3, 1e-3);
}

TEST_F(KarvenTest, GridSearchEdgeCases) {
    std::vector<double> x{1, 2, 3}, y{1, 2, 3}, w{1, 1, 1}, yfit(3);
    // As many parameters as points: chi-square 0, nothing touched.
    std::vector<double> a{1, 2, 3}, amin(3, -1e9), amax(3, 1e9), da{0.1, 0.1, 0.1}, sa{7, 7, 7};
    double chi = -1;
    minllsf1(x, y, w, 3, a, amin, amax, da, sa, 3, 0, yfit, chi, parabola);
    EXPECT_EQ(chi, 0.0);
    EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(sa, (std::vector<double>{7, 7, 7}));
    // A parameter the model ignores: flat chi-square, error 1000.
    const auto constant = [](std::span<const double>, int n, std::span<const double> p, int, std::span<double> f) {
        for (int i = 0; i < n; ++i) f[static_cast<std::size_t>(i)] = p[0];
    };
    std::vector<double> b{0.5, 9.0}, bmin(2, -1e9), bmax(2, 1e9), db{0.1, 0.3}, sb(2);
    minllsf1(x, y, w, 3, b, bmin, bmax, db, sb, 2, 0, yfit, chi, constant);
    EXPECT_EQ(sb[1], 1000.0);
    EXPECT_NEAR(db[1], 0.1, 1e-15);  // one step of the falling search: 0.3 * 1 / 3
    EXPECT_NEAR(b[0], 2.0, 1e-9);    // the parabola's minimum of the mean
    // A parameter started at its upper limit with a positive step is held there.
    karven_verbose.verboselevel = 10;
    std::vector<double> c{5.0, 0.0}, cmax{5.0, 1e9}, dcv{0.5, 0.1}, sc(2);
    karven_test::CaptureStdout cap;
    minllsf1(x, y, w, 3, c, bmin, cmax, dcv, sc, 2, 0, yfit, chi, constant);
    const std::string out = cap.take();
    EXPECT_NE(out.find("nllsf1: param"), std::string::npos) << out;
    EXPECT_NE(out.find(" reached the upper lim"), std::string::npos) << out;
}

TEST_F(KarvenTest, ConvergenceTestAndReport) {
    const std::vector<double> a{1, 2}, eps{0.01, 0.01}, small{0.001, 0.001}, large{0.5, 0.001};
    int iteration = 3, count = -1, stop = 0;
    minllsf2conv(a, eps, small, 2, 10, iteration, true, count, stop);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(iteration, 3);
    EXPECT_EQ(stop, 0);
    minllsf2conv(a, eps, large, 2, 10, iteration, true, count, stop);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(iteration, 4);
    iteration = 10;
    karven_test::CaptureStdout cap;
    minllsf2conv(a, eps, large, 2, 10, iteration, true, count, stop);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(cap.take(), "NLLSF2: No conversion for    1 parameters\n"
                          "        parameter  1 =   0.100000E+01 not converged\n"
                          "        parameter  2 =   0.200000E+01 converged\n");
}

TEST_F(KarvenTest, ParameterErrorsFromTheCurvature) {
    const std::vector<double> y{1, 2, 3, 4, 5}, w(5, 1.0), yfit{1.1, 1.9, 3.2, 3.9, 5.0};
    std::vector<double> alpha{4, 0, 0, 0, 9, 0, 0, 0, 16}, sigma(3), work(3), minor(4);
    double chisq = 0;
    int error = 0;
    minllsf2perr(y, w, yfit, 5, sigma, work, alpha, minor, 3, false, chisq, error);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(chisq, (0.01 + 0.01 + 0.04 + 0.01) / 2.0, 1e-12);
    const double diag[] = {4, 9, 16};
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(sigma[static_cast<std::size_t>(j)], std::sqrt(chisq / diag[j]), 1e-12);
    // A singular curvature matrix stops on the inversion's flag.
    std::vector<double> singular{1, 2, 2, 4};
    std::vector<double> s2(2), w2(2), m2(1);
    karven_test::CaptureStdout cap;
    minllsf2perr(y, w, yfit, 5, s2, w2, singular, m2, 2, false, chisq, error);
    EXPECT_EQ(cap.take(), "matrInv: Singular matrix !\n");
    EXPECT_NE(error, 0);
    // nterms >= npts: chi-square and errors 0.
    std::vector<double> s3{5, 5};
    minllsf2perr(y, w, yfit, 2, s3, w2, singular, m2, 2, true, chisq, error);
    EXPECT_EQ(chisq, 0.0);
    EXPECT_EQ(s3, (std::vector<double>{0, 0}));
}
