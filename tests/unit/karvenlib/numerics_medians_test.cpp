// Medians, the one-sided rms about the median and the robust line fits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "karven/core/numerics/medians.h"
#include "karven/core/numerics/robust.h"
#include "karven/core/numerics/workspace.h"
#include "numerics_fixture.h"

namespace {
using vec = std::vector<double>;
}  // namespace

TEST_F(NumericsTest, MediansSortTheVector) {
    double m = 0;
    vec one{5, 1};
    mimedian1(one, 1, m);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(one, (vec{5, 1}));
    vec two{4, 1};
    mimedian1(two, 2, m);
    EXPECT_EQ(m, 2.5);
    EXPECT_EQ(two, (vec{1, 4}));
    for (const int n : {10, 11, 12, 101}) {  // both sorts
        vec v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = (i * 7919) % n;
        mimedian1(v, n, m);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        EXPECT_EQ(m, (n - 1) / 2.0) << n;
    }
    // The two middle values are added in extended precision.
    vec big{1.5e308, 1.7e308};
    mimedian1(big, 2, m);
    EXPECT_EQ(m, 1.6e308);
    vec sorted{1, 2, 3, 4};
    mimedian2(sorted, 4, m);
    EXPECT_EQ(m, 2.5);
    mimedian2(sorted, 3, m);
    EXPECT_EQ(m, 2);

    vec ten{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    mimedian12(ten, 10, 3, m);
    EXPECT_EQ(m, 2);
    mimedian12(ten, 10, 20, m);
    EXPECT_EQ(m, 5.5);
    std::vector<float> f{3.0f, 1.0f, 2.0f, 4.0f};
    float fm = 0;
    mimedian14(f, 4, fm);
    EXPECT_EQ(fm, 2.5f);
    EXPECT_EQ(f, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(NumericsTest, OneSidedRmsAboutTheMedian) {
    double med = 0, rms = 9;
    int flag = 5;
    vec one{7};
    mimedianrms0(one, 0, 1, med, rms, flag);
    EXPECT_EQ(med, 7);
    EXPECT_EQ(rms, 0);
    EXPECT_EQ(flag, 5);

    // Symmetric, three on each side: the rms of either side.
    vec sym{-3, -2, -1, 0, 1, 2, 3};
    mimedianrms0(sym, 0, 7, med, rms, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(med, 0);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(14.0 / 2));
    EXPECT_EQ(sym, (vec{-3, -2, -1, 0, 1, 2, 3}));  // the caller's array is not sorted
    // A large outlier above: the side below gives the rms.
    vec out{-3, -2, -1, 0, 1, 2, 3, 1000, 0.5};
    mimedianrms0(out, 0, 9, med, rms, flag);
    EXPECT_EQ(med, 0.5);
    EXPECT_DOUBLE_EQ(rms, std::sqrt((3.5 * 3.5 + 2.5 * 2.5 + 1.5 * 1.5 + 0.25) / 3));
    // Three on each side, the larger mean square above: the side below.
    vec wide_above{1, 2, 3, 5, 7, 9, 11};
    mimedianrms0(wide_above, 0, 7, med, rms, flag);
    EXPECT_EQ(med, 5);
    EXPECT_DOUBLE_EQ(rms, std::sqrt((16.0 + 9.0 + 4.0) / 2));
    // Only two values below the median: those two.
    vec few{4, 5, 9, 11, 12};
    mimedianrms0(few, 0, 5, med, rms, flag);
    EXPECT_EQ(med, 9);
    EXPECT_DOUBLE_EQ(rms, std::sqrt((25.0 + 16.0) / 1));
    vec equal{2, 2, 2, 2};
    mimedianrms0(equal, 0, 4, med, rms, flag);
    EXPECT_EQ(rms, 0);

    vec b{blank, qnan, blank};
    flag = 0;
    EXPECT_EQ(printed([&] { mimedianrms3(b, 0, 3, lo_blank, hi_blank, med, rms, flag); }),
              "medianRMS3: Only blanked data !\n");
    EXPECT_EQ(flag, 1);
    vec b1{blank, 6, blank};
    mimedianrms3(b1, 0, 3, lo_blank, hi_blank, med, rms, flag);
    EXPECT_EQ(med, 6);
    EXPECT_EQ(rms, 0);
    EXPECT_EQ(flag, 0);
    vec bs{blank, -3, -2, -1, 0, 1, 2, 3, blank};
    mimedianrms3(bs, 1, 8, lo_blank, hi_blank, med, rms, flag);
    EXPECT_EQ(med, 0);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(7.0));

    karven_workspace_fail_for_tests(1);
    EXPECT_EQ(printed([&] { mimedianrms0(sym, 0, 7, med, rms, flag); }), "medianRMS0: Can't allocate medianV\n");
    EXPECT_EQ(flag, karven_alloc_failed);
    karven_workspace_fail_for_tests(1);
    EXPECT_EQ(printed([&] { mimedianrms3(sym, 0, 7, lo_blank, hi_blank, med, rms, flag); }),
              "medianRMS3: Can't allocate medianV\n");
    karven_workspace_fail_for_tests(0);
}

TEST_F(NumericsTest, RobustLinesIgnoreOutliers) {
    vec x{0, 1, 2, 3, 4}, y{2, 5, 8, 11, 14};
    double a = 0, b = 0, abdev = 9;
    int flag = 4;
    mimedfit1(x, y, 5, a, b, abdev, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(a, 2);
    EXPECT_DOUBLE_EQ(b, 3);
    EXPECT_EQ(abdev, 0);

    // Ten points on y = 1 + 0.5 x and one far above.
    vec xo, yo;
    for (int i = 0; i < 10; ++i) {
        xo.push_back(i);
        yo.push_back(1 + 0.5 * i + (i % 2 ? 0.01 : -0.01));
    }
    xo.push_back(4.5);
    yo.push_back(100);
    // The least-absolute line of the ten points is 0.99 + 0.50222 x; the
    // search stops within 0.01 sigma (sigma 3.06 here) of its slope.
    mimedfit1(xo, yo, 11, a, b, abdev, flag);
    EXPECT_NEAR(b, 0.50222, 0.031);
    EXPECT_NEAR(a, 0.99, 0.1);

    vec same{2, 2, 2};
    EXPECT_EQ(printed([&] { mimedfit1(same, y, 3, a, b, abdev, flag); }), "medFit1: DENOMIN = 0 !\n");
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(printed([&] { mimedfit1(x, y, 0, a, b, abdev, flag); }), "medFit1: No data !\n");
    EXPECT_EQ(flag, 1);
    karven_workspace_fail_for_tests(1);
    EXPECT_EQ(printed([&] { mimedfit1(x, y, 5, a, b, abdev, flag); }), "medFit1: Can't allocate memory for MEDIAN\n");
    EXPECT_EQ(flag, karven_alloc_failed);
    karven_workspace_fail_for_tests(0);

    vec yx{0, 1, 2, 3, 4};
    mimedfit3(x, yx, 5, b, abdev, flag);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(printed([&] { mimedfit3(same, y, 3, b, abdev, flag); }), "medFit3: DENOMIN = 0 !\n");
    vec y2{0, 2.1, 3.9, 6, 50};
    mimedfit3(x, y2, 5, b, abdev, flag);  // every slope from 2 to 2.1 is a minimum
    EXPECT_NEAR(b, 2.05, 0.2);

    vec y4{0, 2.05, 3.95, 6.1, 7.9};
    mimedfit4(x, y4, 5, b, abdev, flag);
    EXPECT_NEAR(b, 2, 0.1);
    a = 0;
    flag = 0;
    mimedfit5(x, y, 5, a, b, abdev, flag);
    EXPECT_DOUBLE_EQ(a, 2);  // the least-squares intercept
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(printed([&] { mimedfit5(x, y, 0, a, b, abdev, flag); }), "medFit5: No data !\n");
}

TEST_F(NumericsTest, PerpendicularFitsGiveUpSilently) {
    // The slope function keeps its sign on the way out: the bracket stage
    // reaches its evaluation limit.
    vec x{-1, -3}, y{0, 3};
    double a = 77, b = 0, abdev = 0;
    int flag = 0;
    EXPECT_EQ(printed([&] { mimedfit4(x, y, 2, b, abdev, flag); }), "");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(flag, 0);
    mimedfit5(x, y, 2, a, b, abdev, flag);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 77);
}

TEST_F(NumericsTest, RobustLinesOfBlankedData) {
    vec x(10), y{3, blank, 7, 9, blank, 13, 15, blank, 19, 21};  // 1 + 2 x at x = 1, 2, ...
    std::int64_t n = 10;
    double a = 0, b = 0;
    int flag = 9;
    mimedfitb28(x, y, n, lo_blank, hi_blank, 1, 1, a, b, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(vec(x.begin(), x.begin() + 7), (vec{1, 3, 4, 6, 7, 9, 10}));
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 2);

    vec all(4, blank), xa(4);
    n = 4;
    EXPECT_EQ(printed([&] { mimedfitb28(xa, all, n, lo_blank, hi_blank, 0, 1, a, b, flag); }),
              "medFitB28: No usable data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(n, 4);

    std::vector<float> xf(5), yf{1, 3, float(blank), 7, 9};
    n = 5;
    mimedfitb24(xf, yf, n, float(lo_blank), float(hi_blank), 0, 0.5, a, b, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(n, 4);
    EXPECT_NEAR(b, 4, 1e-5);
    EXPECT_NEAR(a, 1, 1e-5);
    std::vector<float> same(3, 2.0f), ys{1, 2, 3}, w(3);
    EXPECT_EQ(printed([&] { mimedfitb24r(same, ys, w, 3, a, b, flag); }), "medFitB24: DENOMIN = 0 !\n");
    EXPECT_EQ(flag, 3);
}

TEST_F(NumericsTest, SlopeFunctions) {
    // A point with y = 0 enters with its absolute residual.
    vec x{1, 2}, y{0, 4}, work(2);
    double a = 0, abdev = 0;
    const double f = mirofunc2(x, y, 2, abdev, 1.0);  // residuals -1 and 2
    EXPECT_EQ(f, -1 + 2);
    EXPECT_EQ(abdev, 3);
    const double g = mirofunc(x, y, work, 2, a, abdev, 2.0);  // y - 2x: -2, 0; median -1
    EXPECT_EQ(a, -1);
    EXPECT_EQ(g, -1 + 2);
    EXPECT_EQ(mirofunc3(x, y, 0, abdev, 1.0), 0);
    EXPECT_EQ(abdev, 0);
}
