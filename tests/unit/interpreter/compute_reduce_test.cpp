// COMPUTE reductions along trailing axes.
#include <cmath>
#include <numeric>

#include "compute_fixture.h"

namespace {
std::vector<float> ramp(int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1.0f);
    return v;
}
}  // namespace

TEST_F(ComputeTest, ReductionsAlongTrailingAxes) {
    define("REAL A[4,5,6] P[4,5] Q[4] S W[5] T[4,5,6]");
    define("DOUBLE D[4]");
    fill<float>("A", ramp(120));
    // P[i,j] is the sum of A[i,j,1 ... 6].
    ASSERT_TRUE(run("COMPUTE P SUM A")) << heard_text();
    const auto p = values<float>("P");
    EXPECT_EQ(p[0], 1 + 21 + 41 + 61 + 81 + 101);
    EXPECT_EQ(p[4 * 4 + 3], 20 + 40 + 60 + 80 + 100 + 120);
    ASSERT_TRUE(run("COMPUTE Q MEAN A"));
    EXPECT_FLOAT_EQ(values<float>("Q")[1], 60.0f);  // mean of 2, 6, ..., 118
    ASSERT_TRUE(run("COMPUTE D MAX A"));
    EXPECT_EQ(values<double>("D"), (std::vector<double>{117, 118, 119, 120}));
    ASSERT_TRUE(run("COMPUTE S MIN A"));
    EXPECT_EQ(values<float>("S")[0], 1.0f);
    // Same shape: each element through the statistic of one value.
    ASSERT_TRUE(run("COMPUTE T RMS A"));
    EXPECT_EQ(values<float>("T"), std::vector<float>(120, 0.0f));
    ASSERT_TRUE(run("COMPUTE T PRODUCT A"));
    EXPECT_EQ(values<float>("T"), ramp(120));

    EXPECT_FALSE(run("COMPUTE W SUM A"));
    EXPECT_TRUE(said("Common dimensions do not match"));
    EXPECT_FALSE(run("COMPUTE A SUM P"));
    EXPECT_TRUE(said("OUT dim must be less than IN dim"));
    EXPECT_FALSE(run("COMPUTE P[2:3,1:2] SUM A"));
    EXPECT_TRUE(said("Output Variable Non Existent"));
    EXPECT_FALSE(run("COMPUTE S SUM NOPE"));
    EXPECT_TRUE(said("Input Variable Non Existent"));
}

TEST_F(ComputeTest, StatisticsAndBlanking) {
    define("REAL X[4] S");
    define("DOUBLE D[2] SD");
    define("INTEGER I[4]");
    define("LOGICAL L[4]");
    struct row {
        std::vector<float> x;
        const char *command;
        float expected;  // NaN: a NaN result
    };
    const float nan = std::nanf("");
    const row rows[] = {
        {{1, 2, 3, 4}, "COMPUTE S MEDIAN X", 2.5f},
        {{1, 2, 3, 4}, "COMPUTE S RMS X", std::sqrt(1.25f)},
        {{0, 2, 0, 4}, "COMPUTE S MEAN X /BLANKING 0", 3.0f},
        {{0, 2, 0, 4}, "COMPUTE S MEAN X /BLANKING 0 -1", 1.5f},
        {{0, 2, 0, 0}, "COMPUTE S PRODUCT X /BLANKING 0", 2.0f},
        {{7, 7, 7, 7}, "COMPUTE S SUM X /BLANKING 7", 7.0f},
        {{7, 7, 7, 7}, "COMPUTE S MEDIAN X /BLANKING 7 0.5", 7.0f},
        {{nan, nan, nan, nan}, "COMPUTE S SUM X", nan},
        {{nan, 1, 5, nan}, "COMPUTE S MAX X", 5.0f},
        {{1.5, -1, 5, 2}, "COMPUTE S MIN X", -1.0f},
    };
    for (const auto &r : rows) {
        fill<float>("X", r.x);
        ASSERT_TRUE(run(r.command)) << r.command << "\n" << heard_text();
        const float got = values<float>("S")[0];
        if (std::isnan(r.expected))
            EXPECT_TRUE(std::isnan(got)) << r.command;
        else
            EXPECT_FLOAT_EQ(got, r.expected) << r.command;
    }
    // DOUBLE into REAL works on the narrowed values; into DOUBLE keeps them.
    fill<double>("D", {1.0 + 1e-12, 1.0});
    ASSERT_TRUE(run("COMPUTE S RMS D"));
    EXPECT_EQ(values<float>("S")[0], 0.0f);
    ASSERT_TRUE(run("COMPUTE SD MAX D"));
    EXPECT_EQ(values<double>("SD")[0], 1.0 + 1e-12);
    // INTEGER input is converted; LOGICAL is refused.
    fill<std::int32_t>("I", {-3, 8, 1, 2});
    ASSERT_TRUE(run("COMPUTE SD SUM I"));
    EXPECT_EQ(values<double>("SD")[0], 8.0);
    EXPECT_FALSE(run("COMPUTE S SUM L"));
    EXPECT_TRUE(said("Input variable must be Real or Integer"));
    EXPECT_FALSE(run("COMPUTE I SUM X"));
    EXPECT_TRUE(said("Output variable must be Real"));
}

TEST_F(ComputeTest, SevenDimensionsOfTheSameRankAreAnInternalError) {
    define("REAL A[2,1,1,1,1,1,2] B[2,1,1,1,1,1,2]");
    fill<float>("B", {9, 9, 9, 9});
    EXPECT_FALSE(run("COMPUTE B SUM A"));
    EXPECT_TRUE(said("Internal error")) << heard_text();
    EXPECT_EQ(values<float>("B"), std::vector<float>(4, 9.0f));
}
