// The contour tracer: the order of the caller's routine calls on small grids,
// blanking, the start list and the refused grid sizes.
#include "graphics_fixture.h"

#include <cmath>
#include <cstdio>

#include "graphics/contours/qcont.h"

namespace {
std::vector<std::string> calls;
std::string point(float x, float y) {
    char b[48];
    std::snprintf(b, sizeof b, "vect %.3f %.3f", static_cast<double>(x), static_cast<double>(y));
    return b;
}
void frst(std::int32_t code, bool &) { calls.push_back("frst " + std::to_string(code)); }
void vect(float x, float y, bool &) { calls.push_back(point(x, y)); }
void last(bool &) { calls.push_back("last"); }
void cont(bool &) { calls.push_back("cont"); }

class ContourTest : public GraphicsTest {
protected:
    std::vector<std::int32_t> work_ = std::vector<std::int32_t>(200);
    void SetUp() override {
        GraphicsTest::SetUp();
        qcont_reset_for_tests();
        calls.clear();
    }
    bool contour(int nx, int ny, const std::vector<float> &z, std::initializer_list<float> levels, int nwork = 200) {
        std::vector<float> l(levels);
        conlev(1, l.data(), static_cast<int>(l.size()));
        bool error = false;
        conreg(nx, ny, z.data(), frst, vect, last, cont, work_.data(), nwork, error);
        return !error;
    }
};

TEST_F(ContourTest, ClosedLineAroundAMaximum) {
    const std::vector<float> z = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    ASSERT_TRUE(contour(3, 3, z, {1}));
    // It starts at the first rising interior edge of the lowest row and turns back there.
    EXPECT_EQ(calls, (std::vector<std::string>{"frst 1", point(1.5f, 2), point(2, 2.5f), point(2.5f, 2), point(2, 1.5f),
                                               point(1.5f, 2), "last", "cont"}));
    // A level never reached; a level on a grid value counts it as above.
    calls.clear();
    ASSERT_TRUE(contour(3, 3, z, {5, -1, 2}));
    EXPECT_EQ(calls[0], "frst 1");
    EXPECT_EQ(calls[1], "cont");
    EXPECT_EQ(calls[2], "frst 2");
    EXPECT_EQ(calls[3], "cont");
    EXPECT_EQ(calls[4], "frst 1");
    EXPECT_EQ(calls[5], point(2, 2));  // f = 0 at the point itself
    EXPECT_EQ(calls.back(), "cont");
}

TEST_F(ContourTest, OpenLinesStartOnTheBoundaryOnce) {
    // A ramp rising along x: one open line per level, from the bottom row up.
    std::vector<float> z;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) z.push_back(static_cast<float>(i));
    ASSERT_TRUE(contour(4, 3, z, {1.5f}));
    EXPECT_EQ(calls, (std::vector<std::string>{"frst 1", point(2.5f, 1), point(2.5f, 2), point(2.5f, 3), "last", "cont"}));
}

TEST_F(ContourTest, BlankedCellsLiftThePen) {
    // A ramp along x with a blanked point in the middle of the line's way.
    std::vector<float> z;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i) z.push_back(static_cast<float>(i));
    z[2 * 4 + 2] = -999;  // (3, 3)
    conblk(true, -999, 0.5f);
    ASSERT_TRUE(contour(4, 5, z, {1.5f}));
    // Two lines: up to the blanked region, then again from its last crossing.
    int lines = 0;
    for (const auto &c : calls) lines += c == "last";
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(calls[1], point(2.5f, 1));
    EXPECT_EQ(calls.back(), "cont");
    conblk(false, 0, 0);
}

TEST_F(ContourTest, LimitsAndMessages) {
    const std::vector<float> z(10, 1);
    EXPECT_FALSE(contour(1, 10, z, {1}));
    EXPECT_TRUE(said("E-RGMAP,  Dimension error           1 by          10"));
    EXPECT_TRUE(calls.empty());
    std::vector<float> many(45, 1);
    conlev(1, many.data(), 45);
    const std::vector<float> flat(9, 0);
    bool error = false;
    calls.clear();
    conreg(3, 3, flat.data(), frst, vect, last, cont, work_.data(), 200, error);
    EXPECT_EQ(calls.size(), 80u);  // 40 levels: frst and cont each
    // Two closed lines and room for one start point: the second level warns.
    std::vector<float> two(5 * 3, 0);
    two[1 * 5 + 1] = 2, two[1 * 5 + 3] = 2;
    calls.clear();
    ASSERT_TRUE(contour(5, 3, two, {1}, 2));
    EXPECT_EQ(messages().back(), "W-RGMAP,  Contour storage exhausted for   1.000     ");
}
} // namespace
