#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_capture.h"
#include "system/logname.h"
#include "system/math/random.h"
#include "system/message.h"
#include "system_env.h"

namespace {

class MathRandom : public karven_test::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        qmath_random_reset_for_tests();
    }
};

std::vector<float> draws(int n) {
    std::vector<float> v;
    for (int k = 0; k < n; ++k)
        v.push_back(zun_random());
    return v;
}

TEST_F(MathRandom, SameSeedSameDraws) {
    zun_random(); // the first draw of the run seeds from the clock
    bool error = false;
    qmath_random_seed_set("12", error);
    const auto a = draws(2);
    qmath_random_seed_set(" 12 ", error);
    EXPECT_EQ(draws(2), a);
    EXPECT_FALSE(error);
    qmath_random_seed_set("13", error);
    EXPECT_NE(draws(2), a);
    uint32_t seed[qmath_random_seed_size];
    qmath_random_get_seed(seed);
    for (uint32_t w : seed)
        EXPECT_EQ(w, 13u);
    MathMessages msgs;
    qmath_random_seed_print();
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{
                              {seve.i, "RANDOM_SEED", "Current random seed is 13 13 13 13"}}));
}

TEST_F(MathRandom, UniformValuesInRangeWithTheRightMean) {
    bool error = false;
    zun_random();
    qmath_random_seed_set("0", error); // an all-zero seed still draws well
    double sum = 0;
    const int n = 200000;
    for (int k = 0; k < n; ++k) {
        const float u = zun_random();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    const float x = 3.0f;
    const double y = 3.0;
    EXPECT_LT(s_random(x), 3.0f);
    EXPECT_LT(d_random(y), 3.0);
    // Gaussian deviates: mean 0, standard deviation sigma.
    double s1 = 0, s2 = 0;
    for (int k = 0; k < n; ++k) {
        const double g = rangau(2.0f);
        s1 += g;
        s2 += g * g;
    }
    EXPECT_NEAR(s1 / n, 0.0, 0.03);
    EXPECT_NEAR(std::sqrt(s2 / n), 2.0, 0.03);
}

TEST_F(MathRandom, GaussianApproximationEnds) {
    EXPECT_NEAR(qmath_rangau_from(0.5f, 1), 0.0f, 1e-3);
    EXPECT_NEAR(qmath_rangau_from(0.0f, 1), 12.8f, 0.1);
    EXPECT_NEAR(qmath_rangau_from(1.0f, 2), -25.6f, 0.2);
    EXPECT_NEAR(qmath_rangau_from(0.8413447f, 1), -1.0f, 1e-3); // upper tail 0.1587 at 1 sigma
}

TEST_F(MathRandom, KeywordsAndValues) {
    bool error = false;
    uint32_t before[qmath_random_seed_size], after[qmath_random_seed_size];
    zun_random();
    qmath_random_seed_set("D", error);
    EXPECT_FALSE(error);
    qmath_random_get_seed(before);
    EXPECT_EQ(before[2], 1099279u); // the clock seed's fixed word
    qmath_random_seed_set("U", error);
    EXPECT_FALSE(error);
    qmath_random_get_seed(after);
    EXPECT_NE(after[2], 1099279u);
    for (const char *bad : {"1.5", "ABC", "99999999999", "datetime"}) {
        MathMessages msgs;
        error = false;
        qmath_random_get_seed(before);
        qmath_random_seed_set(bad, error);
        EXPECT_TRUE(error) << bad;
        qmath_random_get_seed(after);
        EXPECT_EQ(std::vector<uint32_t>(before, before + 4), std::vector<uint32_t>(after, after + 4));
        EXPECT_EQ(msgs.all(), (std::vector<math_message>{
                                  {seve.e, "RANDOM_SEED", std::string("Argument ") + bad + " not understood"}}));
    }
    error = false;
    qmath_random_seed_set("-7", error);
    EXPECT_FALSE(error);
    qmath_random_get_seed(after);
    EXPECT_EQ(int32_t(after[0]), -7);
    // An empty argument is ambiguous between the two keywords.
    error = false;
    qmath_random_seed_set("", error);
    EXPECT_TRUE(error);
}

TEST_F(MathRandom, FirstDrawSeedsFromTheLogicalName) {
    ASSERT_EQ(zib_setlog("VORLAN_RANDOM_SEED", "21"), 1);
    bool error = false;
    qmath_random_seed_set("5", error); // the first draw seeds again
    const float first = zun_random();
    uint32_t seed[qmath_random_seed_size];
    qmath_random_get_seed(seed);
    EXPECT_EQ(seed[0], 21u);
    qmath_random_seed_set("21", error);
    EXPECT_EQ(zun_random(), first);
}

TEST_F(MathRandom, LowerCaseLogicalNameIsNotUnderstood) {
    ASSERT_EQ(zib_setlog("VORLAN_RANDOM_SEED", "urandom"), 1);
    uint32_t own[qmath_random_seed_size], seed[qmath_random_seed_size];
    qmath_random_get_seed(own);
    MathMessages msgs;
    zun_random();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Argument urandom not understood"});
    qmath_random_get_seed(seed);
    EXPECT_EQ(std::vector<uint32_t>(own, own + 4), std::vector<uint32_t>(seed, seed + 4));
}

} // namespace
