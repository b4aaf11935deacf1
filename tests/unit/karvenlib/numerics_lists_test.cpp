// Rotation, reprojection, matching and selection of position lists, and
// the selection of trend pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karven/buffers/typed_copies.h"
#include "karven/core/numerics/position_lists.h"
#include "karven/core/numerics/trend_pixels.h"
#include "karven/core/report.h"
#include "karven_fixture.h"

namespace {

using ListsTest = KarvenTest;
constexpr double blank = -99999999.5, lo = -99999999.51, hi = -99999999.49;
const karven_mat3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

}  // namespace

TEST_F(ListsTest, RotationsKeepBlankedPositionsBlanked) {
    std::vector<double> x{0, 1, 0, blank, 3, 5}, y{0, 0, 1, 4, blank, std::nan("")};
    mirotxy1(x, y, 1, 5, blank, lo, hi, 90);
    EXPECT_NEAR(x[1], 0, 1e-15);
    EXPECT_NEAR(y[1], -1, 1e-15);
    EXPECT_NEAR(x[2], 1, 1e-15);
    EXPECT_NEAR(y[2], 0, 1e-15);
    EXPECT_EQ(x[3], blank);
    EXPECT_EQ(y[3], blank);  // a blanked x blanks y
    EXPECT_EQ(x[4], blank);  // a blanked y blanks x
    EXPECT_EQ(x[5], blank);  // not a number counts as blanked
    EXPECT_TRUE(std::isnan(y[5]));
    EXPECT_EQ(x[0], 0);  // outside the range
    // Into other arrays: the inputs stay.
    const std::vector<double> u{2, blank, 1}, v{0, 1, 1};
    std::vector<double> xo(3, 7), yo(3, 7);
    mirotxy2(u, v, xo, yo, 0, 3, blank, lo, hi, -90);
    EXPECT_NEAR(xo[0], 0, 1e-15);
    EXPECT_NEAR(yo[0], 2, 1e-15);
    EXPECT_EQ(xo[1], blank);
    EXPECT_EQ(yo[1], blank);
    EXPECT_EQ(u, (std::vector<double>{2, blank, 1}));
    // A too small angle changes nothing.
    karven_test::CaptureStdout cap;
    mirotxy1(x, y, 0, 6, blank, lo, hi, 1e-36);
    mirotxy2(u, v, xo, yo, 0, 3, blank, lo, hi, 0);
    EXPECT_EQ(cap.take(), "rotXY1: ROTATION too small ! No action.\nrotXY2: ROTATION too small ! No action.\n");
    EXPECT_NEAR(xo[2], -1, 1e-15);  // from the rotation before
}

TEST_F(ListsTest, Reprojection) {
    std::vector<double> l{-3600, -3600, 0}, b{7200, 7200, 0};
    mireprojxy(l, b, 0, 1, identity, 9);
    mireprojxy(l, b, 1, 2, identity, 11);
    EXPECT_NEAR(l[0], 359, 1e-10);
    EXPECT_NEAR(b[0], 2, 1e-10);
    EXPECT_NEAR(l[1], -1, 1e-10);
    EXPECT_NEAR(b[1], 2, 1e-10);
    EXPECT_EQ(l[2], 0);  // outside the range
    // A turn by 90 degrees about the pole: longitude 10 goes to 280.
    const karven_mat3 turn{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};  // stored by columns
    std::vector<double> l2{36000}, b2{3600};
    mireprojxy(l2, b2, 0, 1, turn, 1);
    EXPECT_NEAR(l2[0], 280, 1e-10);
    EXPECT_NEAR(b2[0], 1, 1e-10);
}

TEST_F(ListsTest, ShiftOntoTheCommonPositions) {
    std::vector<double> xa{0, 10}, ya{0, 10};
    const std::vector<double> xb{1, 11}, yb{1, 11.5};
    double sx = 0, sy = 0;
    std::int32_t count = 0;
    karven_test::CaptureStdout cap;
    mishpos1(xa, ya, xb, yb, 0, 2, 0, 2, 2, 2, sx, sy, count);
    EXPECT_EQ(cap.take(), zfmt_string("*", {"shPos1: Shifts", 1.0f, 1.25f, " using", 2, " positions"}).substr(1) + "\n");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1.25);
    EXPECT_EQ(xa, (std::vector<double>{1, 11}));
    EXPECT_EQ(ya, (std::vector<double>{1.25, 11.25}));
    {
        karven_test::CaptureStdout cap2;
        mishpos1(xa, ya, xb, yb, 1, 1, 0, 2, 2, 2, sx, sy, count);
        EXPECT_EQ(cap2.take(), "shPos1: Nothig to do\nshPos1: No common positions\n");
        EXPECT_EQ(count, 0);
        EXPECT_EQ(sx, 0);
    }
    // Exactly the tolerance apart is no match.
    std::vector<double> xc{0}, yc{0};
    const std::vector<double> xd{2}, yd{0};
    karven_test::CaptureStdout cap3;
    mishpos2(xc, yc, xd, yd, 1, 1, 2, 2, sx, sy, count);
    EXPECT_EQ(cap3.take(), "shPos2: No common positions\n");
    EXPECT_EQ(count, 0);
    // Every matching pair counts.
    const std::vector<double> xe{0.5, -0.5}, ye{0, 0};
    karven_test::CaptureStdout cap4;
    mishpos2(xc, yc, xe, ye, 1, 2, 2, 2, sx, sy, count);
    cap4.take();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sx, 0);
}

TEST_F(ListsTest, CommonSourcesOfTwoLists) {
    const std::vector<double> xa{0, 5}, ya{0, 5}, va{1, 2};
    const std::vector<double> xb{0.2, -0.2, 9}, yb{0, 0.1, 9}, vb{10, 20, 30};
    std::vector<double> xo(4), yo(4), vao(4), vbo(4);
    std::int32_t count = -1;
    mixyfcfnb1(xa, ya, va, xb, yb, vb, xo, yo, vao, vbo, 2, 3, count, 0.5, 0.5);
    EXPECT_EQ(count, 2);  // one source close to two others
    EXPECT_DOUBLE_EQ(xo[0], 0.1);
    EXPECT_DOUBLE_EQ(yo[1], 0.05);
    EXPECT_EQ(vao[1], 1);
    EXPECT_EQ(vbo[1], 20);
    // More pairs than room: the routine stops at the capacity and says so.
    std::vector<double> x1(1), y1(1), a1(1), b1(1);
    karven_test::CaptureStdout cap;
    mixyfcfnb1(xa, ya, va, xb, yb, vb, x1, y1, a1, b1, 2, 3, count, 0.5, 0.5);
    EXPECT_EQ(cap.take().rfind("xyFcfNb1: ", 0), 0u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(b1[0], 10);
    mixyfcfnb1(xa, ya, va, xb, yb, vb, xo, yo, vao, vbo, 0, 3, count, 0.5, 0.5);
    EXPECT_EQ(count, 0);
}

TEST_F(ListsTest, SelectionInABox) {
    std::vector<double> x{9, 9, 1, 50, 2, 60}, y{9, 9, 1, 1, 2, 1}, v{0, 0, 30, 40, 50, 60};
    std::int64_t n = 5;
    int flag = 0;
    karven_test::CaptureStdout cap;
    miselxys(x, y, v, 2, n, 0, 2, 0, 2, flag);
    EXPECT_EQ(cap.take(), zfmt_string("*", {"selXYS:", 2, " XYS data selected within:"}).substr(1) + "\n" +
                              zfmt_string("*", {"      ", 0.0f, 2.0f, 0.0f, 2.0f}) + "\n");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(x[3], 2);
    EXPECT_EQ(v[3], 50);
    EXPECT_EQ(x[5], 60);  // beyond n: untouched
    EXPECT_EQ(flag, 0);
    // Nothing inside: the limits and the extremes, flag 1.
    std::vector<double> b{1, 2}, h{3, 4}, xs{5, 6}, ys{7, 8};
    n = 2;
    karven_test::CaptureStdout cap2;
    miselxybh(xs, ys, b, h, 0, n, 0, 1, 0, 1, flag);
    EXPECT_EQ(cap2.take(), "selXYBH: No XYBH data selected within\n" +
                               zfmt_string("*", {"      ", 0.0f, 1.0f, 0.0f, 1.0f}) + "\n" +
                               zfmt_string("*", {"       Extremes", 5.0, 6.0, 7.0, 8.0}) + "\n");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(flag, 1);
    // A point on a limit stays; no data at all.
    flag = 0;
    n = 2;
    karven_test::CaptureStdout cap3;
    miselxybh(xs, ys, b, h, 0, n, 5, 6, 7, 7, flag);
    EXPECT_EQ(n, 1);
    n = 0;
    miselxys(x, y, v, 0, n, 0, 1, 0, 1, flag);
    EXPECT_NE(cap3.take().find("selXYS: Don't have any data\n"), std::string::npos);
    EXPECT_EQ(flag, 1);
}

namespace {

struct TrendTest : KarvenTest {
    // A 10 x 3 plane after a header of 2 values: value 10 j + i.
    std::vector<double> grid = std::vector<double>(2 + 30);
    std::vector<double> xo = std::vector<double>(40), yo = std::vector<double>(40), vo = std::vector<double>(40);
    std::int64_t count = -1;
    int flag = 0;
    void SetUp() override {
        KarvenTest::SetUp();
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 10; ++i) grid[static_cast<std::size_t>(2 + 10 * (j - 1) + i - 1)] = 10 * j + i;
    }
    void select(std::int64_t i1, std::int64_t j1, std::int64_t i2, std::int64_t j2) {
        miseltrndrg(grid, xo, yo, vo, 2, 10, i1, j1, i2, j2, 100, 200, 0.5, -2, -1, 0, count, flag);
    }
    std::vector<double> values() const { return {vo.begin(), vo.begin() + count}; }
};

}  // namespace

TEST_F(TrendTest, AllValidPixelsOfTheSubfield) {
    grid[2 + 10 + 3] = -0.5;  // pixel (4, 2) in the window [-1, 0]
    select(3, 1, 5, 2);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(values(), (std::vector<double>{13, 14, 15, 23, 25}));
    EXPECT_EQ(xo[0], 101);
    EXPECT_EQ(yo[0], 200);
    EXPECT_EQ(yo[3], 198);
    // Values on the window's bounds are blanked here.
    grid[2] = -1;
    grid[3] = 0;
    select(1, 1, 3, 1);
    EXPECT_EQ(values(), (std::vector<double>{13}));
    EXPECT_EQ(flag, 0);
}

TEST_F(TrendTest, ColumnRanges) {
    auto &br = karven_baserange;
    br.modebr = 1;
    karven_test::CaptureStdout cap;
    select(3, 1, 6, 2);
    EXPECT_EQ(cap.take(), "selTrndRG: Base range not set !\n");
    EXPECT_EQ(flag, 1);
    br.nrangesn = 2;
    br.brnf = {2, 5};
    br.brnl = {3, 9};
    flag = 0;
    select(3, 1, 6, 2);
    EXPECT_EQ(values(), (std::vector<double>{13, 15, 16, 23, 25, 26}));
    EXPECT_EQ(flag, 0);
}

TEST_F(TrendTest, MaskModesAndFullBuffers) {
    auto &br = karven_baserange;
    br.modebr = 3;
    karven_brbuf.brbuf.assign(2 + 30, 0);
    karven_brbuf.ndtbr = 2 + 20;
    karven_test::CaptureStdout cap;
    select(1, 1, 10, 3);
    EXPECT_EQ(cap.take(), "selTrndRG: Dimension of BASE RANGE buffer too small\n");
    EXPECT_EQ(flag, 1);
    karven_brbuf.ndtbr = 32;
    for (int k : {2 + 4, 2 + 5, 2 + 14, 2 + 15, 2 + 16, 2 + 25}) karven_brbuf.brbuf[k] = 1;
    karven_brbuf.brbuf[2 + 26] = 2;
    flag = 0;
    select(1, 1, 10, 3);
    EXPECT_EQ(values(), (std::vector<double>{15, 16, 25, 26, 27, 36}));
    // Four places for six pixels: the first four, flag 4.
    xo.resize(4);
    karven_test::CaptureStdout cap2;
    select(1, 1, 10, 3);
    EXPECT_EQ(cap2.take(), zfmt_string("*", {"selTrndRG: Dimension of work buffers (=", 4, ") too small"}).substr(1) +
                               "\n           Subfield:    1    1   10    3 pixels\n");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(flag, 4);
    br.modebr = 0;
    flag = 0;
    karven_test::CaptureStdout cap3;
    select(1, 1, 10, 3);
    cap3.take();
    EXPECT_EQ(count, 4);
    EXPECT_EQ(flag, 1);
    br.modebr = 5;
    karven_test::CaptureStdout cap4;
    select(1, 1, 10, 3);
    EXPECT_EQ(cap4.take(), zfmt_string("*", {"selTrndRG: Unknown mode #", 5, " of BASE RANGE"}).substr(1) + "\n");
    EXPECT_EQ(flag, 6);
    EXPECT_EQ(count, 0);
}

TEST_F(ListsTest, TypedCopiesCheckBothLengths) {
    const std::vector<double> in{1, 2, 3};
    std::vector<double> out(3, 0.0);
    micpr8vtor8v(in, out, 3);
    EXPECT_EQ(out, in);
    std::vector<double> short_out(2, 0.0);
    karven_test::CaptureStdout cap;
    micpr8vtor8v(in, short_out, 4);  // both too short: the IN message only
    micpr8vtor8v(in, short_out, 3);
    micpr8vtor8v(in, short_out, 0);
    EXPECT_EQ(cap.take(), "cpR8vToR8v: ERROR ! IN buffer < # of data\ncpR8vToR8v: ERROR ! OUT buffer < # of data\n");
    EXPECT_EQ(short_out, (std::vector<double>{0, 0}));
}
