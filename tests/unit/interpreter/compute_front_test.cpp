// The COMPUTE front, running sums and differences, and complex element operations.
#include <cmath>

#include "compute_fixture.h"

TEST_F(ComputeTest, FrontRefusesBlankingAndExtraArgumentsAndUnknownWords) {
    define("REAL X[4] Y[4] S");
    EXPECT_FALSE(run("COMPUTE Y INTEGRAL X /BLANKING 0"));
    EXPECT_TRUE(said("Option /BLANKING is not allowed for operation INTEGRAL    ")) << heard_text();
    EXPECT_FALSE(run("COMPUTE S SUM X 1"));
    EXPECT_TRUE(said("Operation SUM has too many arguments")) << heard_text();
    EXPECT_FALSE(run("COMPUTE S NOSUCH X"));
    EXPECT_TRUE(said("NOSUCH")) << heard_text();
}

TEST_F(ComputeTest, IntegralAndDerivative) {
    define("REAL X[4] Y[4] ONE[1] Z[1]");
    define("DOUBLE D[3]");
    define("INTEGER I[4]");
    fill<float>("X", {1, 2, 3, 4});
    ASSERT_TRUE(run("COMPUTE Y INTEGRAL X")) << heard_text();
    EXPECT_EQ(values<float>("Y"), (std::vector<float>{1, 3, 6, 10}));
    fill<float>("X", {1, 4, 9, 16});
    ASSERT_TRUE(run("COMPUTE Y DERIVATIVE X"));
    EXPECT_EQ(values<float>("Y"), (std::vector<float>{3, 5, 7, 9}));
    // Two values: the difference twice; one value: 0.
    ASSERT_TRUE(run("COMPUTE Y[1:2] DERIVATIVE X[3:4]")) << heard_text();
    EXPECT_EQ(values<float>("Y"), (std::vector<float>{7, 7, 7, 9}));
    fill<float>("ONE", {5});
    ASSERT_TRUE(run("COMPUTE Z DERIVATIVE ONE"));
    EXPECT_EQ(values<float>("Z")[0], 0.0f);
    // DOUBLE into REAL accumulates in 8 bytes.
    fill<double>("D", {1e8, 1, 1});
    ASSERT_TRUE(run("COMPUTE Y[1:3] INTEGRAL D"));
    EXPECT_EQ(values<float>("Y")[2], static_cast<float>(1e8 + 2));
    // Other types are refused and the output stays.
    EXPECT_FALSE(run("COMPUTE Y INTEGRAL I"));
    EXPECT_EQ(values<float>("Y")[0], 1e8f);
    EXPECT_FALSE(run("COMPUTE I DERIVATIVE Y"));
    EXPECT_FALSE(run("COMPUTE Y INTEGRAL D"));
    EXPECT_TRUE(said("Size do not match"));
    EXPECT_FALSE(run("COMPUTE Y INTEGRAL NOPE"));
    EXPECT_TRUE(said("Input Variable Non Existent"));
}

TEST_F(ComputeTest, ComplexPartsAndArithmetic) {
    define("COMPLEX A[3] B[3] C[3]");
    define("REAL R[3]");
    fill<float>("A", {0, 0, -1, 0, 3, 4});
    ASSERT_TRUE(run("COMPUTE R PHASE A")) << heard_text();
    EXPECT_FLOAT_EQ(values<float>("R")[0], 0.0f);
    EXPECT_FLOAT_EQ(values<float>("R")[1], static_cast<float>(M_PI));
    ASSERT_TRUE(run("COMPUTE R ABS A"));
    EXPECT_FLOAT_EQ(values<float>("R")[2], 5.0f);
    ASSERT_TRUE(run("COMPUTE R IMAG A"));
    EXPECT_EQ(values<float>("R"), (std::vector<float>{0, 0, 4}));
    EXPECT_FALSE(run("COMPUTE R REAL R"));
    EXPECT_TRUE(said("Input must be Complex"));

    fill<float>("B", {1, 1, 2, 0, 1, -1});
    ASSERT_TRUE(run("COMPUTE C CMPMUL A B"));
    EXPECT_EQ(values<float>("C"), (std::vector<float>{0, 0, -2, 0, 7, 1}));
    ASSERT_TRUE(run("COMPUTE C CMPDIV A B"));
    EXPECT_EQ(values<float>("C"), (std::vector<float>{0, 0, -0.5, 0, -0.5, 3.5}));
    ASSERT_TRUE(run("COMPUTE C CMPSUB A B"));
    EXPECT_EQ(values<float>("C"), (std::vector<float>{-1, -1, -3, 0, 2, 5}));
    EXPECT_FALSE(run("COMPUTE R CMPADD A B"));
    EXPECT_TRUE(said("Output must be Complex"));
    EXPECT_FALSE(run("COMPUTE C CMPADD A NOPE"));
    EXPECT_TRUE(said("Imaginary Input Variable Non Existent"));
}
