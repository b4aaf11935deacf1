// Straight-line regressions, the azimuth distance and the searches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "karven/core/numerics/regressions.h"
#include "karven/core/numerics/search.h"
#include "numerics_fixture.h"

namespace {
using vec = std::vector<double>;
}  // namespace

TEST_F(NumericsTest, LeastSquaresLines) {
    vec x{1, 2, 3}, y{3, 5, 7};
    double a = 9, b = 9;
    milinregr1(x, y, 3, a, b);
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 2);
    vec same{2, 2, 2};
    EXPECT_EQ(printed([&] { milinregr1(same, y, 3, a, b); }), "linRegr1: DENOMIN = 0 !\n");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    // Points count only when both coordinates pass the window.
    vec x5{1, blank, 2, 3, 4}, y5{3, 100, 5, blank, 9};
    int flag = 7;
    milinregr5(x5, y5, 5, lo_blank, hi_blank, false, a, b, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(b, 2);
    EXPECT_DOUBLE_EQ(a, 1);
    a = b = 9;
    EXPECT_EQ(printed([&] { milinregr5(x5, y5, 2, lo_blank, hi_blank, false, a, b, flag); }), "");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(printed([&] { milinregr5(x5, y5, 2, lo_blank, hi_blank, true, a, b, flag); }),
              "linRegr5: Only 1 not blanked data point !\n");
    vec bl{blank, qnan};
    EXPECT_EQ(printed([&] { milinregr5(bl, bl, 2, lo_blank, hi_blank, true, a, b, flag); }),
              "linRegr5: Only blanked data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(printed([&] { milinregr5(same, y, 3, lo_blank, hi_blank, false, a, b, flag); }),
              "linRegr5: DENOMIN = 0 !\n");
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(a, 9);
}

TEST_F(NumericsTest, LineWithErrors) {
    vec x{1, 2, 3, 4}, y{2, 4, 5, 8};
    double a = 0, b = 0, sa = 0, sb = 0, r = 0;
    int flag = 5;
    milinregr3(x, y, 4, a, b, sa, sb, r, flag);
    EXPECT_EQ(flag, 0);
    // Sxx about the mean 5, Sxy 9.5: b = 1.9, a = 4.75 - 1.9 * 2.5 = 0
    EXPECT_DOUBLE_EQ(b, 1.9);
    EXPECT_NEAR(a, 0.0, 1e-14);
    const double chi2 = 0.01 + 0.04 + 0.49 + 0.16;  // residuals 0.1, 0.2, -0.7, 0.4
    const double s = std::sqrt(chi2 / 2);
    EXPECT_NEAR(sb, s * std::sqrt(1 / 5.0), 1e-12);
    EXPECT_NEAR(sa, s * std::sqrt((1 + 100 / (4 * 5.0)) / 4), 1e-12);
    EXPECT_NEAR(r, 9.5 / std::sqrt(18.75 * 5), 1e-12);

    vec c{3, 3, 3, 3};
    milinregr3(x, c, 4, a, b, sa, sb, r, flag);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(flag, 0);
}

TEST_F(NumericsTest, AzimuthDistance) {
    // At hour angle 0 the angle is pi/2; with pa = -pi/4 the tangent is 1 and
    // dist = -G + dx - (dy_c + dy), G = (xp - xc) cos(delta), dy_c = yp - yc.
    karven_ang2_fill(0.5, 0.9);
    double d = 0;
    miazdist(10, 20, -M_PI / 4, 1.2, 13, 25, 1.2, 1, 2, d);
    EXPECT_NEAR(d, -3 * std::cos(0.5) + 1 - 5 - 2, 1e-12);
    miazdist(10, 20, -M_PI / 2, 1.2, 13, 25, 1.2, 1, 2, d);
    EXPECT_EQ(d, 1.0e38);
}

TEST_F(NumericsTest, SearchesInAscendingVectors) {
    vec x{1, 2, 2, 3};
    struct { double v; std::int64_t i, want; } rows[] = {{2, 1, 2}, {4, 1, 5}, {0.5, 1, 1}, {2.5, 1, 4}, {3, 2, 4},
                                                         {1, 5, 5}};
    for (const auto &r : rows) {
        std::int64_t i = r.i;
        mifindr(4, x, r.v, i);
        EXPECT_EQ(i, r.want) << r.v;
    }
    vec y{1, 2, 3};
    struct { double v; std::int64_t want; } in[] = {{2.5, 2}, {2, 2}, {3, 2}, {4, 3}, {0, 1}, {1.5, 1}};
    for (const auto &r : in) {
        std::int64_t i = -1;
        mifindi(y, 3, r.v, i);
        EXPECT_EQ(i, r.want) << r.v;
    }
}

TEST_F(NumericsTest, StartAndEndOfUnblankedData) {
    vec x{blank, blank, blank, blank, 5};
    std::int64_t s = 0, e = 0;
    int flag = 0;
    EXPECT_EQ(printed([&] { mifindstartend(x, 0, 5, lo_blank, hi_blank, s, e, flag); }),
              "findStartEnd: Only blanked data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(e, 5);

    vec y{0, blank, 1, 2, qnan, 0};  // a value that is not a number is blanked
    flag = 0;
    mifindstartend(y, 1, 4, lo_blank, hi_blank, s, e, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 4);
    EXPECT_EQ(printed([&] { mifindstartend(y, 3, 2, lo_blank, hi_blank, s, e, flag); }),
              "findStartEnd: Only one not blanked pixel !\n");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(e, 4);
    flag = 0;
    mifindstartend(y, 2, 1, lo_blank, hi_blank, s, e, flag);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(printed([&] { mifindstart(y, 0, 2, lo_blank, hi_blank, s, flag); }), "");
    EXPECT_EQ(s, 1);
    EXPECT_EQ(printed([&] { mifindstart(y, 1, 1, lo_blank, hi_blank, s, flag); }), "findStart: Only blanked data !\n");

    // Column 2 of a 3-row array: rows 2..3 hold 7 and a blank.
    vec a{0, 0, 0, blank, 7, blank};
    flag = 0;
    EXPECT_EQ(printed([&] { mifindstartend2(a, 3, 0, 3, 2, lo_blank, hi_blank, s, e, flag); }),
              "findStartEnd2: Only one not blanked pixel !\n");
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 2);
}

TEST_F(NumericsTest, TextSearches) {
    std::int64_t s = 0, p = 0;
    int flag = 0;
    mifindnum("abc-12.5x", s, p, flag);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(p, 8);
    EXPECT_EQ(flag, 0);
    p = 0;
    EXPECT_EQ(printed([&] { mifindnum("a+b", s, p, flag); }), "findNum: Only + sign found !\n");
    EXPECT_EQ(flag, 2);
    p = 0;
    flag = 0;
    EXPECT_EQ(printed([&] { mifindnum("a-b", s, p, flag); }), "findNum: Only - sign found !\n");
    EXPECT_EQ(flag, 3);
    p = 0;
    flag = 0;
    mifindnum("abcdef  ", s, p, flag);
    EXPECT_EQ(flag, 4);
    p = 5;
    flag = 0;
    mifindnum("abcdef  ", s, p, flag);
    EXPECT_EQ(flag, 1);
    p = 0;
    flag = 0;
    mifindnum("x12+3", s, p, flag);  // a sign after the first character ends the number
    EXPECT_EQ(s, 2);
    EXPECT_EQ(p, 3);

    std::int64_t e = 9;
    mifindsqbr1("name[3]  ", 1, e);
    EXPECT_EQ(e, 4);
    e = 3;
    mifindsqbr1("name[3]  ", 1, e);
    EXPECT_EQ(e, 3);

    flag = 0;
    mifindstr("abcabc", "bc", true, p, flag);
    EXPECT_EQ(p, 2);
    mifindstr("abcabc", "bc", false, p, flag);
    EXPECT_EQ(p, 5);
    mifindstr("\"x\"x\"", "\"x", true, p, flag);  // the opening quote is never part of a match
    EXPECT_EQ(p, 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(printed([&] { mifindstr("abc", "zz", true, p, flag); }), "findStr: Can't find the string: zz\n");
    EXPECT_EQ(flag, 3);
    flag = 0;
    const std::string out = printed([&] { mifindstr("ab", "abc", true, p, flag); });
    EXPECT_EQ(out.substr(0, 17), "findStr: ERROR !\n");
    EXPECT_NE(out.find("        length of string to search for"), std::string::npos);
    EXPECT_EQ(flag, 2);
    flag = 0;
    printed([&] { mifindstr("", "a", true, p, flag); });
    EXPECT_EQ(flag, 1);
}

TEST_F(NumericsTest, ExchangeInAFileName) {
    std::string name = "scan_s01_s01    ";
    int flag = 0;
    miexcname(name, 12, "s01", "s02", flag);
    EXPECT_EQ(name, "scan_s02_s01    ");
    EXPECT_EQ(printed([&] { miexcname(name, 12, "s01", "s002", flag); }), "excName: Can't exchange s01 by s002\n");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(name, "scan_s02_s01    ");
    flag = 0;
    EXPECT_EQ(printed([&] { miexcname(name, 0, "s01", "s02", flag); }), "excName: Open the input file first\n");
    EXPECT_EQ(flag, 1);
    flag = 0;
    miexcname(name, 12, "", "", flag);
    miexcname(name, 12, "zz", "yy", flag);
    EXPECT_EQ(name, "scan_s02_s01    ");
    EXPECT_EQ(flag, 0);
}
