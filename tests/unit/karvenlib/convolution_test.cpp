// Convolution with the tabulated kernel and the normalisation of summed grids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "karven/buffers/normalisation4.h"
#include "karven/core/logmes.h"
#include "karven/core/numerics/convolution.h"
#include "karven/mapping/normalisation.h"
#include "karven_fixture.h"

namespace {

constexpr double blankv = -99999999.5, lo = blankv - 0.01, hi = blankv + 0.01;

// A kernel table of 1, 0.5, 0.25, ... (points per unit 1, scale 1).
std::vector<double> kernel(int m) {
    std::vector<double> cf(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) cf[static_cast<std::size_t>(i)] = std::pow(0.5, i);
    return cf;
}

struct ConvolutionTest : KarvenTest {};

} // namespace

TEST_F(ConvolutionTest, SinglePixelSpreadsOverTheSupports) {
    const int nx = 5, ny = 5;
    std::vector<double> in(nx * ny, blankv), S(nx * ny), W(nx * ny);
    in[static_cast<std::size_t>(2 * nx + 2)] = 5.0;  // column 3, row 2 (0-based row)
    const auto cf = kernel(10);
    int planes = 0, flag = 0;
    karven_test::CaptureStdout cap;
    miconvsour28(in, S, W, cf, 0, nx, planes, ny, nx * ny, blankv, lo, hi, 0.01, 0, 1, 1, 1.5, 1, 1.5, flag);
    EXPECT_EQ(cap.take(), "sNorm88: 16 low-weight pixels\n");
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(flag, 0);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            const double v = S[static_cast<std::size_t>(r * nx + c)];
            if (std::abs(r - 2) <= 1 && std::abs(c - 2) <= 1) EXPECT_DOUBLE_EQ(v, 5.0) << r << ' ' << c;
            else EXPECT_EQ(v, blankv) << r << ' ' << c;
        }
    // Without the pixel's own contribution: blank there, 5 around it.
    std::vector<double> S2(nx * ny), W2(nx * ny);
    karven_test::CaptureStdout cap2;
    miconvsour282(in, S2, W2, cf, 0, nx, planes, ny, nx * ny, blankv, lo, hi, 0.01, 0, 1, 1, 1.5, 1, 1.5, flag);
    EXPECT_EQ(cap2.take(), "sNorm88: 17 low-weight pixels\n");
    EXPECT_EQ(S2[12], blankv);
    EXPECT_DOUBLE_EQ(S2[13], 5.0);
    EXPECT_DOUBLE_EQ(S2[6], 5.0);
}

TEST_F(ConvolutionTest, ConstantPlanesStayAndEdgesAreCut) {
    const int nx = 6, ny = 4, planes_in = 2, k = 3;
    std::vector<double> in(static_cast<std::size_t>(k + planes_in * nx * ny), 2.5);
    std::vector<double> S(in.size()), W(in.size());
    int planes = planes_in, flag = 0;
    karven_test::CaptureStdout cap;
    miconvsour28(in, S, W, kernel(8), k, nx, planes, ny, nx * ny, blankv, lo, hi, 0.01, 0, 2, 1, 2, 1, 2, flag);
    EXPECT_EQ(cap.take(), "sNorm88: 0 low-weight pixels\n");
    for (std::size_t i = k; i < S.size(); ++i) EXPECT_NEAR(S[i], 2.5, 1e-14);
    // A corner gets less weight than the centre: the supports stop at the edges.
    EXPECT_LT(W[k], W[static_cast<std::size_t>(k + nx + 2)]);
}

TEST_F(ConvolutionTest, OverloadedKernelAndSmallBuffers) {
    bool error = false;
    mioplm(1, error);  // a MES file for the overload lines
    ASSERT_FALSE(error);
    const int nx = 4, ny = 1;
    std::vector<double> in{1, blankv, blankv, blankv}, S(4), W(4);
    int planes = 1, flag = 0;
    karven_test::CaptureStdout cap;
    // A table of 2 points: distances 2 and 3 are beyond it.
    miconvsour28(in, S, W, kernel(2), 0, nx, planes, ny, nx, blankv, lo, hi, 0.01, 0, 1, 1, 3, 1, 0, flag);
    EXPECT_EQ(cap.take(), "sNorm88: 2 low-weight pixels\n");
    EXPECT_DOUBLE_EQ(S[0], 1.0);
    EXPECT_DOUBLE_EQ(S[1], 1.0);
    EXPECT_EQ(S[2], blankv);
    zib_close(karven_message.lunmes);
    const std::string mes = karven_test::read_file("OLVU.MES");
    EXPECT_NE(mes.find("convSour28: Attempted to overload convolution function in X at           3"), std::string::npos)
        << mes;
    EXPECT_NE(mes.find("in X at           4"), std::string::npos);
    std::vector<double> small(3, 9.0), ok(4);
    flag = 0;
    karven_test::CaptureStdout cap2;
    miconvsour282(in, small, small, kernel(2), 0, nx, planes, ny, nx, blankv, lo, hi, 0.01, 0, 1, 1, 1, 1, 0, flag);
    EXPECT_EQ(cap2.take(), "convSour282: Dimension of buffer RGS too small\n                      3 <           4\n"
                           "convSour282: Dimension of buffer RGW too small\n                      3 <           4\n");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(small, std::vector<double>(3, 9.0));
}

TEST_F(ConvolutionTest, NormalisationOfSummedGrids) {
    // Limit given: |w| above it is divided; a negative weight counts by magnitude.
    std::vector<double> s{2, 4, 6, 8}, w{2, -5, 0.5, std::nan("")};
    karven_test::CaptureStdout cap;
    misnorm88(s, w, 0, 4, blankv, 1.0, true);
    EXPECT_EQ(cap.take(), "sNorm88: 1 low-weight pixels\n");
    EXPECT_EQ(s[0], 1.0);
    EXPECT_EQ(s[1], -0.8);
    EXPECT_EQ(s[2], blankv);
    EXPECT_TRUE(std::isnan(s[3]));  // a weight that is not a number is divided
    // No limit: 0.2 |smallest non-zero weight|; all weights zero: 2e37, all blanked.
    std::vector<double> t{1, 1, 1}, u{1, 2, 10};
    misnorm88(t, u, 0, 3, blankv, -1, false);
    EXPECT_EQ(t, (std::vector<double>{1, 0.5, 0.1}));
    std::vector<double> z{1, 1}, zw{0, 0};
    misnorm88(z, zw, 0, 2, blankv, 0, false);
    EXPECT_EQ(z, (std::vector<double>{blankv, blankv}));
    double mn = 0, mx = 0;
    miwmnmx(zw, 0, 2, mn, mx, false);
    EXPECT_EQ(mn, 1.0e38);
    EXPECT_EQ(mx, -1.0000000000000001e37);
    // The 4-byte twin.
    std::vector<float> s4{3, 3}, w4{-0.5f, 0.1f};
    karven_test::CaptureStdout cap4;
    misnorm44(s4, w4, 0, 2, -1.0f, 0.1f, true);
    EXPECT_EQ(cap4.take(), "sNorm44: 1 low-weight pixels\n");
    EXPECT_EQ(s4[0], -6.0f);
    EXPECT_EQ(s4[1], -1.0f);
}
