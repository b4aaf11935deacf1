#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "math_capture.h"
#include "system/math/extrema.h"
#include "system/message.h"

namespace {

const float fnan = std::numeric_limits<float>::quiet_NaN();
const double dnan = std::numeric_limits<double>::quiet_NaN();
const double dinf = std::numeric_limits<double>::infinity();

TEST(MathExtrema, FirstOccurrencesAndBlanking) {
    struct c {
        std::vector<float> x;
        float bval, eval;
        float amin, amax;
        int64_t imin, imax;
    };
    const c cases[] = {
        {{3, 1, 1, 5, 5}, 0, -1, 1, 5, 2, 4},
        {{fnan, 4, -2, fnan}, 0, -1, -2, 4, 3, 2},
        // eval = 0 blanks exactly the values equal to bval.
        {{-9, 2, -9, 7, -8.5f}, -9, 0, -8.5f, 7, 5, 4},
        // A NaN bval blanks nothing.
        {{2, 8}, fnan, 0.5f, 2, 8, 1, 2},
        // eval = 1 blanks values within 1 of bval.
        {{0.5f, 9, 3}, 0, 1, 3, 9, 3, 2},
    };
    for (const c &k : cases) {
        MathMessages msgs;
        float amin = -100, amax = 100;
        int64_t imin = -1, imax = -1;
        gr4_extrema(int64_t(k.x.size()), k.x.data(), k.bval, k.eval, amin, amax, imin, imax);
        EXPECT_EQ(amin, k.amin);
        EXPECT_EQ(amax, k.amax);
        EXPECT_EQ(imin, k.imin);
        EXPECT_EQ(imax, k.imax);
        EXPECT_TRUE(msgs.all().empty());
        std::vector<double> d(k.x.begin(), k.x.end());
        gr8_extrema(int64_t(d.size()), d.data(), k.bval, k.eval, amin, amax, imin, imax);
        EXPECT_EQ(amin, k.amin);
        EXPECT_EQ(imin, k.imin);
        EXPECT_EQ(imax, k.imax);
    }
}

TEST(MathExtrema, NoValidValue) {
    const std::vector<float> nans{fnan, fnan};
    float amin = 7, amax = 8;
    int64_t imin = 5, imax = 5;
    {
        MathMessages msgs;
        gr4_extrema(2, nans.data(), 0, -1, amin, amax, imin, imax);
        EXPECT_EQ(imin, 0);
        EXPECT_EQ(imax, 0);
        EXPECT_EQ(amin, 7);
        EXPECT_EQ(amax, 8);
        EXPECT_TRUE(msgs.all().empty());
    }
    MathMessages msgs;
    const std::vector<float> blanks{1, 1.25f};
    imin = imax = 5;
    gr4_extrema(2, blanks.data(), 1, 0.5f, amin, amax, imin, imax);
    EXPECT_EQ(imin, 0);
    EXPECT_EQ(amin, 7);
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{
                              {seve.w, "EXTREMA", "No valid value, extrema not updated"}}));
}

TEST(MathExtrema, EightByteValuesRoundedToFourBytes) {
    const std::vector<double> x{1.0000000001, 3.00000000001, 1.0};
    float amin, amax;
    int64_t imin, imax;
    gr8_extrema(3, x.data(), 0, -1, amin, amax, imin, imax);
    EXPECT_EQ(amin, 1.0f);
    EXPECT_EQ(amax, 3.0f);
    // 1.0 < 1.0000000001 at full precision, but not below the stored 4-byte 1.0f.
    EXPECT_EQ(imin, 1);
}

TEST(MathMinmax, CountsInvalidValues) {
    MathMessages msgs;
    const std::vector<double> x{dnan, dinf, -5, 2};
    double amin, amax;
    int64_t imin, imax;
    gr8_minmax(4, x.data(), -5, 0, amin, amax, imin, imax);
    EXPECT_EQ(amin, 2);
    EXPECT_EQ(amax, 2);
    EXPECT_EQ(imin, 4);
    EXPECT_EQ(imax, 4);
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{
                              {seve.w, "MINMAX", "Array has  1 NaNs"},
                              {seve.w, "MINMAX", "Array has  1 INFs"},
                              {seve.d, "MINMAX", "Array has  1 blanks"},
                          }));
}

TEST(MathMinmax, NoValidDataAndNanBlanking) {
    MathMessages msgs;
    const std::vector<float> x{fnan, 3, 3, -std::numeric_limits<float>::infinity()};
    float amin = 0, amax = 0;
    int64_t imin = 0, imax = 0;
    gr4_minmax(4, x.data(), 3, 0, amin, amax, imin, imax);
    EXPECT_EQ(amin, 3);
    EXPECT_EQ(amax, 3);
    EXPECT_EQ(imin, 1);
    EXPECT_EQ(imax, 1);
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Array has  1 NaNs", "Array has  1 INFs",
                                                      "Array has  2 blanks", "No valid data found"}));
    // Blanking off: all finite values valid, ties keep the first position.
    MathMessages quiet;
    const std::vector<float> y{4, -1, 9, -1, 9};
    gr4_minmax(5, y.data(), 0, -1, amin, amax, imin, imax);
    EXPECT_EQ(amin, -1);
    EXPECT_EQ(imin, 2);
    EXPECT_EQ(amax, 9);
    EXPECT_EQ(imax, 3);
    EXPECT_TRUE(quiet.all().empty());
    // A NaN bval blanks every finite value.
    MathMessages nanb;
    gr4_minmax(5, y.data(), fnan, -1, amin, amax, imin, imax);
    EXPECT_EQ(nanb.texts(), (std::vector<std::string>{"Array has  5 blanks", "No valid data found"}));
}

TEST(MathMedian, OddEvenBlankedAndErrors) {
    float m = -1;
    bool error = false;
    const std::vector<float> odd{4, 1, 3}, even{4, 1, 3, 2};
    gr4_median(odd.data(), 3, 0, -1, m, error);
    EXPECT_EQ(m, 3);
    gr4_median(even.data(), 4, 0, -1, m, error);
    EXPECT_EQ(m, 2.5f);
    double dm = 0;
    const std::vector<double> dx{10, -1e300, 7, 8, 1e300, 7};
    gr8_median(dx.data(), 6, 7, 0, dm, error); // the two 7s are blanked
    EXPECT_EQ(dm, 9);
    EXPECT_FALSE(error);
    {
        MathMessages msgs;
        m = 42;
        gr4_median(odd.data(), 3, 2, 10, m, error);
        EXPECT_EQ(m, 42);
        EXPECT_FALSE(error);
        EXPECT_EQ(msgs.all(), (std::vector<math_message>{{seve.w, "MEDIAN", "No valid data found"}}));
    }
    {
        MathMessages msgs;
        const std::vector<float> withnan{1, fnan, 2};
        gr4_median(withnan.data(), 3, 0, -1, m, error);
        EXPECT_TRUE(error);
        EXPECT_EQ(m, 42);
        EXPECT_EQ(msgs.all(), (std::vector<math_message>{{seve.e, "QSORT", "Array contains NaNQ(s)!"}}));
        // With blanking on the NaN is dropped.
        error = false;
        gr4_median(withnan.data(), 3, 100, 0, m, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(m, 1.5f);
    }
    MathMessages msgs;
    gr4_median(odd.data(), 0, 0, -1, m, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{{seve.e, "MEDIAN", "Null or negative array size"}}));
}

TEST(MathMedian, LoadKeepsOrderOfValidValues) {
    const std::vector<float> x{5, 0, fnan, 6, 0.25f};
    std::vector<float> w(5);
    int64_t nvalid = 0;
    gr4_load(x.data(), w.data(), 5, 0, 0.5f, nvalid);
    ASSERT_EQ(nvalid, 2);
    EXPECT_EQ(w[0], 5);
    EXPECT_EQ(w[1], 6);
    gr4_load(x.data(), w.data(), 5, 0, -1, nvalid);
    EXPECT_EQ(nvalid, 5);
    EXPECT_TRUE(std::isnan(w[2]));
}

TEST(MathMean, BlankingAndDefaults) {
    float m;
    const std::vector<float> x{1, 2, fnan, 6, -3};
    gr4_mean(x.data(), 5, 0, -1, m);
    EXPECT_EQ(m, 1.5f);
    gr4_mean(x.data(), 5, -3, 0, m);
    EXPECT_EQ(m, 3);
    const std::vector<float> nans{fnan, fnan};
    gr4_mean(nans.data(), 2, 0, -1, m);
    uint32_t bits;
    std::memcpy(&bits, &m, 4);
    EXPECT_EQ(bits, 0xFFC00000u); // the system's NaN
    gr4_mean(x.data(), 5, 0, 100, m);
    EXPECT_EQ(m, 0); // all blanked: bval
    double d;
    const std::vector<double> dx{1, 2, 4};
    gr8_mean(dx.data(), 3, 0, dnan, d);
    EXPECT_TRUE(std::isnan(d));
}

TEST(MathDicho, StoredValues) {
    const std::vector<float> x{1, 2, 4};
    for (auto [v, want] : std::vector<std::pair<float, int64_t>>{{0, 0}, {1, 1}, {3, 3}, {4, 3}, {9, 3}, {1.5f, 2}}) {
        int64_t i = -1;
        gr4_dicho(3, x.data(), v, i);
        EXPECT_EQ(i, want) << v;
    }
    const std::vector<int32_t> xi{1, 2, 4};
    struct c {
        int32_t v;
        bool ceil;
        int64_t i;
    };
    for (const c &k : {c{3, false, 2}, c{3, true, 3}, c{2, false, 2}, c{2, true, 2}, c{1, true, 1},
                       c{4, false, 3}}) {
        int64_t i = -1;
        bool error = false;
        gi4_dicho(3, xi.data(), k.v, k.ceil, i, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(i, k.i) << k.v << k.ceil;
    }
    // Equal elements: the bracket closes on the first of them.
    const std::vector<int64_t> eq{1, 5, 5, 5, 9};
    int64_t i = -1;
    bool error = false;
    gi8_dicho(5, eq.data(), 5, false, i, error);
    EXPECT_EQ(i, 2);

    MathMessages msgs;
    i = -7;
    gi4_dicho(3, xi.data(), 5, false, i, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(i, -7);
    const std::vector<double> xd{1, 2, 4};
    gr8_dicho(3, xd.data(), -0.5, true, i, error);
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{
                              {seve.e, "DICHO", "Input value (5) out of array range (1 to 4)"},
                              {seve.e, "DICHO",
                               "Input value (-0.50000000) out of array range (1.00000000 to 4.00000000)"}}));
    error = false;
    gr8_dicho(3, xd.data(), 2.5, true, i, error);
    EXPECT_EQ(i, 3);
}

TEST(MathDicho, ThroughCallbacks) {
    const std::vector<int> x{1, 2, 2, 4};
    int v = 0;
    auto lt = [&](const int32_t &m) { return x[size_t(m - 1)] < v; };
    auto gt = [&](const int32_t &m) { return x[size_t(m - 1)] > v; };
    struct c {
        int v;
        bool ceil;
        int32_t i;
    };
    for (const c &k : {c{3, false, 3}, c{3, true, 4}, c{2, true, 2}, c{1, false, 1}, c{4, false, 4}}) {
        v = k.v;
        int32_t i = -1;
        bool error = false;
        gi4_dicho_with_user_ltgt(4, k.ceil, i, lt, gt, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(i, k.i) << k.v;
    }
    MathMessages msgs;
    v = 5;
    int64_t i8 = -1;
    bool error = false;
    gi8_dicho_with_user_ltgt(
        4, false, i8, [&](const int64_t &m) { return x[size_t(m - 1)] < v; },
        [&](const int64_t &m) { return x[size_t(m - 1)] > v; }, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(i8, -1);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Input value is out of range"});
}

} // namespace
