// COMPUTE HISTOGRAM.
#include <cmath>
#include <limits>

#include "compute_fixture.h"

TEST_F(ComputeTest, HistogramBinsAndCentres) {
    define("REAL A[5] H[11,2] V[10] ONE[10,1]");
    define("DOUBLE HD[3,2]");
    define("INTEGER I[5]");
    define("LONG K[5]");
    fill<float>("A", {0.4f, 0.5f, 9.6f, -0.2f, 10.2f});
    ASSERT_TRUE(run("COMPUTE H HISTOGRAM A 0 10")) << heard_text();
    auto h = values<float>("H");
    std::vector<float> counts(h.begin(), h.begin() + 11), centres(h.begin() + 11, h.end());
    EXPECT_EQ(counts, (std::vector<float>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(centres[static_cast<std::size_t>(i)], static_cast<float>(i));

    // All equal: a warning and a range widened by 5 %.
    fill<std::int32_t>("I", {3, 3, 3, 3, 3});
    ASSERT_TRUE(run("COMPUTE HD HISTOGRAM I")) << heard_text();
    EXPECT_TRUE(said("All data values are ")) << heard_text();
    EXPECT_EQ(values<double>("HD"), (std::vector<double>{0, 5, 0, 2.85, 3, 3.15}));

    // Zeros blanked with a tolerance; /BLANKING 0 alone blanks nothing.
    fill<float>("A", {0, 0, 1, 2, 3});
    ASSERT_TRUE(run("COMPUTE HD HISTOGRAM A /BLANKING 0 0"));
    EXPECT_EQ(values<double>("HD"), (std::vector<double>{1, 1, 1, 1, 2, 3}));
    ASSERT_TRUE(run("COMPUTE HD HISTOGRAM A /BLANKING 0"));
    EXPECT_EQ(values<double>("HD"), (std::vector<double>{2, 2, 1, 0, 1.5, 3}));
    // The blanking pair of the reductions is put back.
    EXPECT_EQ(reduce_blanks.eblank4, -1.0f);
}

TEST_F(ComputeTest, HistogramRefusals) {
    define("REAL A[3] V[10] ONE[10,1] H[4,2]");
    define("LONG K[3]");
    fill<float>("H", std::vector<float>(8, 9.0f));
    EXPECT_FALSE(run("COMPUTE V HISTOGRAM A"));
    EXPECT_TRUE(said("Invalid OUTPUT variable dimensions"));
    EXPECT_FALSE(run("COMPUTE ONE HISTOGRAM A"));
    EXPECT_TRUE(said("Invalid OUTPUT variable dimensions"));
    EXPECT_FALSE(run("COMPUTE H HISTOGRAM K"));
    EXPECT_TRUE(said("Input variable must be Real or Integer"));
    EXPECT_FALSE(run("COMPUTE H HISTOGRAM A 0 1 2"));
    EXPECT_TRUE(said("Operation HISTO has too many arguments"));
    // Non-finite ends, automatic or given, are refused; the output stays.
    const float inf = std::numeric_limits<float>::infinity();
    fill<float>("A", {1, inf, 2});
    EXPECT_FALSE(run("COMPUTE H HISTOGRAM A"));
    EXPECT_FALSE(run("COMPUTE H HISTOGRAM A 0 1/0"));
    EXPECT_EQ(values<float>("H"), std::vector<float>(8, 9.0f));
    // With finite ends the infinity is not counted.
    ASSERT_TRUE(run("COMPUTE H HISTOGRAM A 1 4")) << heard_text();
    EXPECT_EQ(values<float>("H"), (std::vector<float>{1, 1, 0, 0, 1, 2, 3, 4}));
}
