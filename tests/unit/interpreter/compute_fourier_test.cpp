// COMPUTE FFT+/FFT- and FOURT+/FOURT-.
#include <cmath>

#include "compute_fixture.h"

TEST_F(ComputeTest, FftOfRealColumns) {
    define("REAL X[8,2] Y[8,2] R[8] Z[8,3]");
    define("INTEGER I[8,2]");
    std::vector<float> x(16, 0.0f);
    x[1] = 1.0f;  // a delta at index 1: exp(s 2 pi i k / 8)
    fill<float>("X", x);
    ASSERT_TRUE(run("COMPUTE Y FFT+ X")) << heard_text();
    auto y = values<float>("Y");
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(y[static_cast<std::size_t>(k)], std::cos(2 * M_PI * k / 8), 1e-5);
        EXPECT_NEAR(y[static_cast<std::size_t>(8 + k)], std::sin(2 * M_PI * k / 8), 1e-5);
    }
    // Real parts only with a fourth argument.
    fill<float>("R", {1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(run("COMPUTE Y FFT- R YES")) << heard_text();
    y = values<float>("Y");
    EXPECT_NEAR(y[0], 8.0f, 1e-5);
    for (int k = 1; k < 16; ++k) EXPECT_NEAR(y[static_cast<std::size_t>(k)], 0.0f, 1e-5);
    EXPECT_FALSE(run("COMPUTE Z FFT+ X"));
    EXPECT_TRUE(said("Dimension mismatch"));
    EXPECT_FALSE(run("COMPUTE I FFT- X"));
    EXPECT_TRUE(said("Variable must be Real"));
}

TEST_F(ComputeTest, FourtTransformsPlaneByPlane) {
    define("COMPLEX C[4,4,3] D[4,4,3] E[2,1,1,1,1] F[2,1,1,1,1] S T W[4,4]");
    std::vector<float> c(96, 0.0f);
    for (int p = 0; p < 3; ++p) c[static_cast<std::size_t>(32 * p)] = static_cast<float>(p + 1);
    fill<float>("C", c);
    ASSERT_TRUE(run("COMPUTE D FOURT+ C")) << heard_text();
    const auto d = values<float>("D");
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(d[static_cast<std::size_t>(32 * p + 2 * k)], p + 1, 1e-5);
            EXPECT_NEAR(d[static_cast<std::size_t>(32 * p + 2 * k + 1)], 0, 1e-5);
        }
    // A scalar is one point: its transform is itself.
    fill<float>("S", {2, 3});
    ASSERT_TRUE(run("COMPUTE T FOURT- S")) << heard_text();
    EXPECT_EQ(values<float>("T"), (std::vector<float>{2, 3}));
    EXPECT_FALSE(run("COMPUTE F FOURT+ E"));
    EXPECT_TRUE(said("Supported up to 4D arrays"));
    EXPECT_FALSE(run("COMPUTE W FOURT+ C"));
    EXPECT_TRUE(said("Dimension mismatch"));
}
