// COMPUTE DIMOF, LOCATION, COMPLEX and the retired EXTRACT.
#include "compute_fixture.h"

TEST_F(ComputeTest, DimofWritesExtentsAndRank) {
    define("REAL A[3,4] V5[2,1,1,1,3]");
    define("INTEGER D8[8] D5[5] D7[7]");
    define("LONG L8[8]");
    ASSERT_TRUE(run("COMPUTE D8 DIMOF A")) << heard_text();
    EXPECT_EQ(values<std::int32_t>("D8"), (std::vector<std::int32_t>{3, 4, 0, 0, 0, 0, 0, 2}));
    ASSERT_TRUE(run("COMPUTE D5 DIMOF A"));
    EXPECT_EQ(values<std::int32_t>("D5"), (std::vector<std::int32_t>{3, 4, 0, 0, 2}));
    ASSERT_TRUE(run("COMPUTE L8 DIMOF V5"));
    EXPECT_EQ(values<std::int64_t>("L8"), (std::vector<std::int64_t>{2, 1, 1, 1, 3, 0, 0, 5}));

    EXPECT_FALSE(run("COMPUTE D5 DIMOF V5"));
    EXPECT_TRUE(said("Output variable is too small to store the 5 dimensions")) << heard_text();
    EXPECT_TRUE(said("Output variable must be a rank-1 array of Dim [8]"));
    EXPECT_EQ(values<std::int32_t>("D5")[4], 2);
    EXPECT_FALSE(run("COMPUTE D7 DIMOF A"));
    EXPECT_TRUE(said("Output variable must be a rank-1 array of Dim [8]"));
    EXPECT_FALSE(run("COMPUTE A DIMOF D8"));
    EXPECT_TRUE(said("Output variable must be Integer or Long"));
    EXPECT_FALSE(run("COMPUTE D8 DIMOF NOPE"));
    EXPECT_TRUE(said("Input Variable Non Existent"));
}

TEST_F(ComputeTest, LocationBracketsValuesInTheElementsOwnType) {
    define("REAL UP[4] DOWN[4] ONE[1]");
    define("INTEGER P[2] Q[3] NEG[4]");
    define("DOUBLE DU[4]");
    define("LONG LP[2]");
    define("LOGICAL FLAGS[4]");
    fill<float>("UP", {1, 2, 3, 4});
    fill<float>("DOWN", {4, 3, 2, 1});
    fill<double>("DU", {1, 2, 3, 4});
    // Negative integers, compared as integers (their patterns are NaNs as reals).
    fill<std::int32_t>("NEG", {-40, -30, -20, -10});
    struct {
        const char *line;
        std::int64_t i, j;
    } cases[] = {
        {"COMPUTE P LOCATION UP 2.5", 2, 3},   {"COMPUTE P LOCATION UP 0", 1, 1},
        {"COMPUTE P LOCATION UP 9", 4, 4},     {"COMPUTE P LOCATION UP 1", 1, 2},
        {"COMPUTE P LOCATION DOWN 2.5", 2, 3}, {"COMPUTE P LOCATION DU 3.5", 3, 4},
        {"COMPUTE P LOCATION NEG -25", 2, 3},  {"COMPUTE P LOCATION ONE 7", 1, 1},
        {"COMPUTE LP LOCATION UP 4", 3, 4},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(run(c.line)) << c.line << "\n" << heard_text();
        if (std::string(c.line).find(" LP ") != std::string::npos)
            EXPECT_EQ(values<std::int64_t>("LP"), (std::vector<std::int64_t>{c.i, c.j})) << c.line;
        else
            EXPECT_EQ(values<std::int32_t>("P"), (std::vector<std::int32_t>{int(c.i), int(c.j)})) << c.line;
    }
    EXPECT_FALSE(run("COMPUTE Q LOCATION UP 2"));
    EXPECT_TRUE(said("Invalid OUTPUT variable dimensions"));
    EXPECT_FALSE(run("COMPUTE UP LOCATION UP 2"));
    EXPECT_TRUE(said("Output Variable must be Integer"));
    EXPECT_FALSE(run("COMPUTE P LOCATION FLAGS 2"));
    EXPECT_TRUE(said("Input Variable type is not supported"));
    EXPECT_FALSE(run("COMPUTE P LOCATION UP"));
    EXPECT_EQ(values<std::int32_t>("P"), (std::vector<std::int32_t>{1, 1}));
}

TEST_F(ComputeTest, ComplexFromRealParts) {
    define("REAL RE[4] IM[4] IM3[3]");
    define("COMPLEX Z[4] Z5[5]");
    define("INTEGER I[4]");
    fill<float>("RE", {1, 2, 3, 4});
    fill<float>("IM", {5, 6, 7, 8});
    ASSERT_TRUE(run("COMPUTE Z COMPLEX RE")) << heard_text();
    EXPECT_EQ(values<float>("Z"), (std::vector<float>{1, 0, 2, 0, 3, 0, 4, 0}));
    ASSERT_TRUE(run("COMPUTE Z COMPLEX RE IM"));
    EXPECT_EQ(values<float>("Z"), (std::vector<float>{1, 5, 2, 6, 3, 7, 4, 8}));
    EXPECT_FALSE(run("COMPUTE Z5 COMPLEX RE"));
    EXPECT_TRUE(said("Size do not match"));
    EXPECT_FALSE(run("COMPUTE Z COMPLEX RE IM3"));
    EXPECT_TRUE(said("Sizes do not match"));
    EXPECT_FALSE(run("COMPUTE Z COMPLEX I"));
    EXPECT_TRUE(said("Input must be Real"));
    EXPECT_FALSE(run("COMPUTE RE COMPLEX IM"));
    EXPECT_TRUE(said("Output must be Complex"));
    EXPECT_FALSE(run("COMPUTE Z COMPLEX RE NOPE"));
    EXPECT_EQ(values<float>("Z")[1], 5.0f);
}

TEST_F(ComputeTest, ExtractTellsHowToWriteASubstring) {
    define("REAL S T");
    EXPECT_FALSE(run("COMPUTE s EXTRACT t 2 4"));
    EXPECT_TRUE(said("COMPUTE EXTRACT is obsolete. Use direct substring access e.g."));
    EXPECT_TRUE(said("  LET S 'T[2:4]'")) << heard_text();
    EXPECT_FALSE(run("COMPUTE S EXTRACT T 3"));
    EXPECT_TRUE(said("  LET S 'T[3:3]'"));
}
