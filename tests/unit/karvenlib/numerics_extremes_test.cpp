// The extremes: start values, blanking, first occurrences, checks and their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "karven/core/numerics/extremes.h"
#include "numerics_fixture.h"

namespace {
using vec = std::vector<double>;
}  // namespace

TEST_F(NumericsTest, WindowedExtremesSkipBlankedValues) {
    // Values on the bounds are blanked too; nothing counted keeps the start values.
    vec x{blank, lo_blank, hi_blank, qnan};
    double mn = 5, mx = 5;
    int flag = 0;
    EXPECT_EQ(printed([&] { mimnmx2r8(x, 0, 4, lo_blank, hi_blank, mn, mx, flag); }), "");
    EXPECT_EQ(mn, 1.0e38);
    EXPECT_EQ(mx, -1.0e37);
    EXPECT_EQ(flag, 0);

    vec y{4, blank, -2, qnan, 9, blank};
    mimnmx2r8(y, 0, 6, lo_blank, hi_blank, mn, mx, flag);
    EXPECT_EQ(mn, -2);
    EXPECT_EQ(mx, 9);
    mimnmx2r8(y, 1, 2, lo_blank, hi_blank, mn, mx, flag);
    EXPECT_EQ(mn, -2);
    EXPECT_EQ(mx, -2);

    mn = mx = 5;
    EXPECT_EQ(printed([&] { mimnmx2r8(y, 0, 0, lo_blank, hi_blank, mn, mx, flag); }), "mnMx2R8: No data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(mn, 5);
    EXPECT_EQ(mx, 5);

    std::int64_t count = -1;
    flag = 0;
    mimnmx3r8(y, 0, 6, lo_blank, hi_blank, count, mn, mx, flag);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(printed([&] { mimnmx3r8(y, 0, 0, lo_blank, hi_blank, count, mn, mx, flag); }), "mnMx3R8: No data !\n");
    EXPECT_EQ(count, 3);
    mimnmx4r8(y, 0, 0, lo_blank, hi_blank, count, mn, mx);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mn, 1.0e38);

    double m2 = 0;
    mimn2(y, 0, 6, lo_blank, hi_blank, m2, flag);
    EXPECT_EQ(m2, -2);
    mimx2(y, 0, 6, lo_blank, hi_blank, m2, flag);
    EXPECT_EQ(m2, 9);
    flag = 0;
    EXPECT_EQ(printed([&] { mimx2(y, 0, 0, lo_blank, hi_blank, m2, flag); }), "mx2: No data !\n");
    EXPECT_EQ(flag, 1);

    std::vector<float> f{0.25f, 0.75f, float(blank)};
    float fmn = 0, fmx = 0;
    mimnmx2r4(f, 0, 3, float(lo_blank), float(hi_blank), fmn, fmx, flag);
    EXPECT_EQ(fmn, 0.25f);
    EXPECT_EQ(fmx, 0.75f);
}

TEST_F(NumericsTest, ExtremesFromTheFirstValue) {
    std::vector<float> f{0.25f, 0.75f};
    float fmn = 0, fmx = 0;
    int flag = 0;
    mimnmx1r4(f, 0, 2, fmn, fmx, flag);
    EXPECT_EQ(fmn, 0.25f);
    EXPECT_EQ(fmx, 0.75f);
    EXPECT_EQ(printed([&] { mimnmx1r4(f, 0, 0, fmn, fmx, flag); }), "mnMx1R4: No data !\n");

    vec x{qnan, 3, -1, 2};  // a value that is not a number is passed over, also first
    double mn = 0, mx = 0;
    flag = 0;
    mimnmx1r8(x, 0, 4, mn, mx, flag);
    EXPECT_EQ(mn, -1);
    EXPECT_EQ(mx, 3);
    EXPECT_EQ(printed([&] { mimnmx1r8(x, 0, 0, mn, mx, flag); }), "mnMx1R8: No data !\n");
    EXPECT_EQ(flag, 1);

    // An empty range reads nothing and changes nothing.
    mn = mx = 8;
    mimnmx0r8(x, 4, 0, mn, mx);
    EXPECT_EQ(mn, 8);
    mimnmx0r8(x, 1, 2, mn, mx);
    EXPECT_EQ(mn, -1);
    EXPECT_EQ(mx, 3);

    // Column 2 of a 3-row array: elements 4..6.
    vec a{0, 0, 0, 7, 5, 6};
    mimnmx0r8dim2(a, 3, 1, 3, 2, mn, mx);
    EXPECT_EQ(mn, 5);
    EXPECT_EQ(mx, 7);
    mimnmx0r8dim2(a, 3, 3, 1, 2, mn, mx);
    EXPECT_EQ(mn, 6);
    EXPECT_EQ(mx, 6);
}

TEST_F(NumericsTest, SingleExtremesAndSizeChecks) {
    vec x{9, 8, 7, 6, 5, 4, 3};
    double m = 42;
    int flag = 0;
    EXPECT_EQ(printed([&] { mimn1(x, 3, 5, m, flag); }), "mn1: ERROR !\n");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(m, 42);
    flag = 0;
    EXPECT_EQ(printed([&] { mimn1(x, 3, 0, m, flag); }), "mn1: No data !\n");
    EXPECT_EQ(flag, 1);
    flag = 0;
    mimn1(x, 2, 3, m, flag);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(flag, 0);
    mimn0(x, 0, 0, m);
    EXPECT_EQ(m, 1.0e38);
    mimx0(x, 0, 0, m);
    EXPECT_EQ(m, -1.0e37);
    mimx0(x, 1, 3, m);
    EXPECT_EQ(m, 8);
    EXPECT_EQ(printed([&] { mimx1(x, 5, 5, m, flag); }), "mx1: ERROR !\n");
    EXPECT_EQ(printed([&] { mimx1(x, 5, 0, m, flag); }), "mx1: No data !\n");

    // mimx4 makes both checks and computes nothing while the flag is set.
    flag = 0;
    std::int64_t at = -1;
    EXPECT_EQ(printed([&] { mimx4(x, 8, 0, m, at, flag); }), "mx4: No data !\nmx4: ERROR !\n");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(at, -1);
    mimx4(x, 0, 3, m, at, flag);
    EXPECT_EQ(at, -1);
    flag = 0;
    vec low{-1.0e37, -2.0e37};
    mimx4(low, 0, 2, m, at, flag);
    EXPECT_EQ(at, 0);
    mimx4(x, 2, 3, m, at, flag);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(at, 3);
}

TEST_F(NumericsTest, PositionsOfFirstOccurrences) {
    vec x(14, 0.0);
    x[10] = 3;
    x[11] = 7;
    x[12] = 7;
    x[13] = 2;
    double m = 0;
    std::int64_t at = -1;
    int flag = 0;
    mimx5(x, 10, 4, lo_blank, hi_blank, m, at, flag);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(at, 12);
    vec b{blank, blank};
    mimx5(b, 0, 2, lo_blank, hi_blank, m, at, flag);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(m, -1.0e37);
    EXPECT_EQ(printed([&] { mimx5(b, 0, 0, lo_blank, hi_blank, m, at, flag); }), "mx5: No data !\n");

    vec g{1, 5, 5, 1};
    std::int64_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    double mn = 0, mx = 0;
    flag = 0;
    mimnmxrg48(g, 0, 2, 2, i0, j0, i1, j1, mn, mx, flag);
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(mx, 5);
    EXPECT_EQ(std::vector<std::int64_t>({i0, j0, i1, j1}), (std::vector<std::int64_t>{1, 1, 2, 1}));
    EXPECT_EQ(printed([&] { mimnmxrg48(g, 1, 0, 2, i0, j0, i1, j1, mn, mx, flag); }), "mnMxRG48: No data !\n");
    EXPECT_EQ(flag, 1);
    flag = 0;
    EXPECT_EQ(printed([&] { mimnmxrg48(g, 1, 2, 2, i0, j0, i1, j1, mn, mx, flag); }), "mnMxRG48: ERROR !\n");
    EXPECT_EQ(flag, 2);

    // A 2 x 2 x 2 block after one element; the minimum 0 first at (2, 1, 2).
    vec blk{-9, 4, 3, 2, 1, 5, 0, 0, blank};
    std::int64_t i = 0, j = 0, l = 0;
    flag = 0;
    mimn3r8(blk, 1, 2, 2, 2, lo_blank, hi_blank, i, j, l, mn, flag);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(std::vector<std::int64_t>({i, j, l}), (std::vector<std::int64_t>{2, 1, 2}));
    std::vector<float> fb{float(blank), 2.0f};
    float fm = 0;
    i = j = l = 9;
    mimn3r4(fb, 0, 1, 1, 1, float(lo_blank), float(hi_blank), i, j, l, fm, flag);
    EXPECT_EQ(fm, 1.0e38f);
    EXPECT_EQ(i, 9);
    EXPECT_EQ(printed([&] { mimn3r4(fb, 0, 1, 0, 1, 0.f, 0.f, i, j, l, fm, flag); }), "mn3r4: No data !\n");
    EXPECT_EQ(printed([&] { mimn3r8(blk, 0, 0, 1, 1, 0., 0., i, j, l, mn, flag); }), "mn3r8: No data !\n");
}

TEST_F(NumericsTest, SubGridExtremes) {
    // 3 columns, 3 rows: the sub-grid of columns 2..3 and rows 2..3.
    vec g{100, 100, 100, 100, 4, blank, 100, -3, 6};
    double mn = 0, mx = 0;
    mimnmxsub2(g, 0, 3, 2, 2, 3, 3, lo_blank, hi_blank, mn, mx);
    EXPECT_EQ(mn, -3);
    EXPECT_EQ(mx, 6);
    mimnmxsub2(g, 0, 3, 2, 3, 3, 2, lo_blank, hi_blank, mn, mx);
    EXPECT_EQ(mn, 1.0e38);
    EXPECT_EQ(mx, -1.0e37);
    mimnmxsub2(g, 0, 3, 3, 1, 2, 3, lo_blank, hi_blank, mn, mx);
    EXPECT_EQ(mn, 1.0e38);
}

TEST_F(NumericsTest, LowestRunningMean) {
    vec x{4, 1, 1, 4, 0, 2};
    std::int64_t i1 = 0, i2 = 0;
    double mean = 0;
    int flag = 0;
    mimnbin(x, 6, 2, i1, i2, mean, flag);
    EXPECT_EQ(mean, 1.0);
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(i2, 3);
    EXPECT_EQ(flag, 0);

    open_mes();
    const std::string out = printed([&] { mimnbin(x, 2, 3, i1, i2, mean, flag); });
    EXPECT_EQ(out.substr(0, 14), " mnBin: # data");
    EXPECT_NE(out.find(" bin"), std::string::npos);
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(mes_text(), "");  // the count line goes to the terminal only

    flag = 0;
    EXPECT_EQ(printed([&] { mimnbin(x, 6, 0, i1, i2, mean, flag); }), "mnBin: BIN = 0 !\n");
    EXPECT_EQ(flag, 2);
    flag = 1;  // set on entry: nothing computed
    mean = 9;
    mimnbin(x, 6, 2, i1, i2, mean, flag);
    EXPECT_EQ(mean, 9);
}
