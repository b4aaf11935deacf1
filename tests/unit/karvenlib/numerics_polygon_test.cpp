// Point in polygon, the polygon means, nearest neighbours and box marking.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "karven/core/neighbours.h"
#include "karven/core/numerics/mark_box.h"
#include "karven/core/numerics/nearest_neighbours.h"
#include "karven/core/numerics/polygon.h"
#include "karven/core/report.h"
#include "karven_fixture.h"
#include "plotting/polygon.h"
#include "system/math/matrix.h"

namespace {

struct PolygonTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        kurvo_poly::gpoly = {};
    }
    void TearDown() override {
        kurvo_poly::gpoly = {};
        KarvenTest::TearDown();
    }
    static void polygon(const std::vector<double> &x, const std::vector<double> &y) {
        bool error = false;
        kurvo_poly_set(x, y, error);
        ASSERT_FALSE(error);
    }
};

}  // namespace

TEST_F(PolygonTest, PointsInsideOnSidesAndOnVertices) {
    EXPECT_FALSE(miinsidepol(0, 0));  // no polygon
    polygon({0, 1, 1, 0}, {0, 0, 1, 1});
    struct row { double x, y; bool in; } square[] = {
        {0.5, 0.5, true}, {1.5, 0.5, false}, {1, 0.5, true}, {0.5, 1, true}, {0, 0, true},
        {1, 1, true},     {0, 0.3, true},    {-0.1, 0.5, false}, {0.5, -1e-9, false},
    };
    for (const auto &r : square) EXPECT_EQ(miinsidepol(r.x, r.y), r.in) << r.x << "," << r.y;
    // A ray through the vertex (0, 1) of a diamond counts both of its sides.
    polygon({0, 1, 2, 1}, {1, 0, 1, 2});
    EXPECT_FALSE(miinsidepol(1.5, 1));
    EXPECT_FALSE(miinsidepol(1, 1));  // even its centre, on that ray
    EXPECT_TRUE(miinsidepol(1, 0.5));
    EXPECT_TRUE(miinsidepol(2, 1));
}

TEST_F(PolygonTest, AgreesWithTheMathsLibrary) {
    // A star-shaped polygon of 37 vertices and many random points.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> r(0.3, 1.0), p(-1.2, 1.2);
    std::vector<double> x, y;
    for (int i = 0; i < 37; ++i) {
        const double a = 2 * 3.141592653589793 * i / 37, d = r(gen);
        x.push_back(d * std::cos(a));
        y.push_back(d * std::sin(a));
    }
    polygon(x, y);
    const kurvo_polygon &poly = kurvo_poly_current();
    int inside = 0;
    for (int k = 0; k < 20000; ++k) {
        const double u = p(gen), v = p(gen);
        const bool in = miinsidepol(u, v);
        inside += in;
        ASSERT_EQ(in, gr8_in(u, v, poly.nxy, poly.x.data(), &poly.x_outside, kurvo_polygon::capacity)) << u << "," << v;
    }
    EXPECT_GT(inside, 2000);
    EXPECT_LT(inside, 18000);
}

TEST_F(PolygonTest, SidesBelowTheThresholdCountAsVerticalOrHorizontal) {
    // The right side leans by 1e-40: vertical for the program's test.
    polygon({0, 1, 1 + 1e-40, 0}, {0, 0, 1, 1});
    EXPECT_TRUE(miinsidepol(1, 0.5));
    EXPECT_FALSE(miinsidepol(1.5, 0.5));
}

TEST_F(PolygonTest, MeanOfAMapInsideAndOutsideThePolygon) {
    // A 4 x 3 map, pixel (j, i) at x = j, y = i; the polygon holds the
    // pixels of columns 2..3 of rows 1..2.
    const std::vector<double> g{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::vector<double> map{99, 99};  // two header values
    map.insert(map.end(), g.begin(), g.end());
    polygon({1.5, 3.5, 3.5, 1.5}, {0.5, 0.5, 2.5, 2.5});
    const double lo = -100000000, hi = -99999999;
    karven_rmspar.statin = true;
    double mean = -1;
    int flag = 0;
    karven_test::CaptureStdout cap;
    mimeanrgp(map, 2, 4, 3, 1, 1, 1, 1, 1, 1, lo, hi, mean, flag);
    EXPECT_EQ(cap.take(), "meanRGp: Inside a POLYGON:\n" + zfmt_string("*", {"          mean", 3.5, "pix", 4}) + "\n");
    EXPECT_EQ(mean, 3.5);  // (1 + 2 + 5 + 6) / 4
    EXPECT_EQ(flag, 0);
    karven_rmspar.statin = false;
    mimeanrgp(map, 2, 4, 3, 1, 1, 1, 1, 1, 1, lo, hi, mean, flag);
    EXPECT_EQ(mean, (3 + 4 + 7 + 8 + 9 + 10 + 11) / 7.0);  // the 0 is left out
    // Square roots, with the pixels of the bounding box tested only.
    karven_rmspar.statin = true;
    std::vector<double> squares(14, 4.0);
    squares[3] = 16.0;  // pixel (2, 1)
    karven_test::CaptureStdout cap2;
    mimeansqrrgp(squares, 2, 4, 3, 1, 1, 1, 1, 1, 1, lo, hi, mean, flag);
    EXPECT_EQ(mean, 2.5);
    EXPECT_EQ(cap2.take(),
              "meanSqrRGp: Inside a POLYGON:\n" + zfmt_string("*", {"           mean(sqrt(rg))", 2.5, "pix", 4}) + "\n");
}

TEST_F(PolygonTest, SquareRootMeanSelectsAsThePlainMean) {
    // Random polygons over a map with negative and positive increments: the
    // bounding-box shortcut selects the same pixels.
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> r(1.0, 8.0);
    std::vector<double> ones(2 + 20 * 15, 1.0), numbered(2 + 20 * 15);
    for (std::size_t i = 0; i < numbered.size(); ++i) numbered[i] = 1.0 + static_cast<double>(i % 7);
    for (int trial = 0; trial < 8; ++trial) {
        std::vector<double> x, y;
        for (int i = 0; i < 6; ++i) {
            const double a = 2 * 3.141592653589793 * i / 6;
            x.push_back(r(gen) * std::cos(a));
            y.push_back(r(gen) * std::sin(a));
        }
        polygon(x, y);
        for (bool in : {true, false}) {
            karven_rmspar.statin = in;
            const double xinc = trial % 2 ? -0.9 : 0.8, yinc = trial % 3 ? 0.7 : -1.1;
            double plain = 0, roots = 0;
            int flag = 0;
            karven_test::CaptureStdout cap;
            mimeanrgp(numbered, 2, 20, 15, 10.5, 0, xinc, 8, 0, yinc, -2, -1, plain, flag);
            mimeansqrrgp(ones, 2, 20, 15, 10.5, 0, xinc, 8, 0, yinc, -2, -1, roots, flag);
            const std::string out = cap.take();
            ASSERT_EQ(flag, 0) << out;
            // The counts of the two result lines agree.
            const auto count_of = [&](const std::string &label) {
                const auto at = out.find(label);
                return out.substr(out.find("pix", at) + 3, out.find('\n', at) - out.find("pix", at) - 3);
            };
            EXPECT_EQ(count_of("          mean"), count_of("mean(sqrt(rg))")) << trial << in;
            EXPECT_EQ(roots, 1.0);
        }
    }
}

TEST_F(PolygonTest, TooFewOrNegativeValuesAndNoPolygon) {
    std::vector<double> zeros(12, 0.0);
    double mean = 5;
    int flag = 0;
    {
        karven_test::CaptureStdout cap;
        mimeanrgp(zeros, 0, 4, 3, 1, 1, 1, 1, 1, 1, -100, -99, mean, flag);
        EXPECT_EQ(cap.take(), "meanRGp: No polygon defined !\n");
        EXPECT_EQ(flag, 1);
    }
    polygon({0, 5, 5, 0}, {0, 0, 5, 5});
    karven_rmspar.statin = true;
    flag = 0;
    {
        karven_test::CaptureStdout cap;
        mimeanrgp(zeros, 0, 4, 3, 1, 1, 1, 1, 1, 1, -100, -99, mean, flag);
        EXPECT_EQ(cap.take(), "meanRGp: Inside a POLYGON:\nmeanRGp: Only 0 points found inside the polygon\n");
        EXPECT_EQ(flag, 7);
        EXPECT_EQ(mean, 5);
    }
    karven_rmspar.statin = false;
    flag = 0;
    {
        karven_test::CaptureStdout cap;
        mimeansqrrgp(zeros, 0, 4, 3, 1, 1, 1, 1, 1, 1, -100, -99, mean, flag);
        EXPECT_EQ(cap.take(), "meanSqrRGp: Outside a POLYGON:\nmeanSqrRGp: Only 0 pixels found outside the polygon\n");
        EXPECT_EQ(flag, 7);
    }
    std::vector<double> values{3, 4, 5, -1, 6, 7, 8, 9, 1, 1, 1, 1};
    karven_rmspar.statin = true;
    flag = 0;
    karven_test::CaptureStdout cap;
    mimeanrgp(values, 0, 4, 3, 1, 1, 1, 1, 1, 1, -100, -99, mean, flag);
    EXPECT_EQ(cap.take(), "meanRGp: Inside a POLYGON:\nmeanRGp: The RG must be non-negative !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(mean, 5);
    // A value in the blanking window is not used, even below 0.
    values[3] = -99.5;
    flag = 0;
    karven_test::CaptureStdout cap2;
    mimeanrgp(values, 0, 4, 3, 1, 1, 1, 1, 1, 1, -100, -99, mean, flag);
    cap2.take();
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(mean, (3 + 4 + 5 + 6 + 7 + 8 + 9 + 4.0) / 11);
}

namespace {

struct NeighboursTest : KarvenTest {
    std::vector<double> x, y;
    std::int64_t coincident = -1;
    void points(std::vector<std::pair<double, double>> p) {
        x.clear();
        y.clear();
        for (auto [u, v] : p) {
            x.push_back(u);
            y.push_back(v);
        }
    }
    void find(int k, double x0, double y0, std::int64_t s, int mode) {
        mineighbors(x, y, static_cast<std::int64_t>(x.size()), k, k - 1, x0, y0, s, mode, coincident);
    }
    std::vector<int> indices(int k) const { return {nei.index.begin(), nei.index.begin() + k}; }
    std::vector<double> distances(int k) const { return {nei.distance.begin(), nei.distance.begin() + k}; }
};

}  // namespace

TEST_F(NeighboursTest, NearestPointsSortedFarthestFirst) {
    points({{-3, 0.5}, {-1, 1}, {-0.5, 0}, {0.2, 0.1}, {0.4, -2}, {1, 1}, {2, 0}, {5, 5}});
    find(4, 0, 0, 4, 2);
    EXPECT_EQ(indices(4), (std::vector<int>{2, 6, 3, 4}));
    EXPECT_EQ(distances(4)[3], 0.2 * 0.2 + 0.1 * 0.1);
    EXPECT_EQ(coincident, 0);
    // Against all distances sorted by hand, for many positions.
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-5, 5);
    std::vector<std::pair<double, double>> cloud;
    for (int i = 0; i < 200; ++i) cloud.emplace_back(u(gen), u(gen));
    std::sort(cloud.begin(), cloud.end());
    points(cloud);
    for (int trial = 0; trial < 50; ++trial) {
        const double x0 = u(gen), y0 = u(gen);
        const std::int64_t s = std::lower_bound(x.begin(), x.end(), x0) - x.begin() + 1;
        find(6, x0, y0, s, 2);
        std::vector<double> d;
        for (std::size_t i = 0; i < x.size(); ++i) d.push_back((x[i] - x0) * (x[i] - x0) + (y[i] - y0) * (y[i] - y0));
        std::sort(d.begin(), d.end());
        std::vector<double> want(d.begin(), d.begin() + 6);
        std::reverse(want.begin(), want.end());
        EXPECT_EQ(distances(6), want) << x0 << "," << y0;
    }
}

TEST_F(NeighboursTest, ACoincidentPointIsNeverANeighbour) {
    points({{-2, 0}, {-1, 0.5}, {0, 0}, {1, -0.5}, {3, 1}});
    find(3, 0, 0, 3, 2);
    EXPECT_EQ(coincident, 3);
    for (int i : indices(3)) EXPECT_NE(i, 3);
    EXPECT_EQ(indices(3), (std::vector<int>{1, 2, 4}));  // equal distances: the later one farther
    // Every point coincides: no seed, only the coincident index.
    points({{0, 0}});
    find(1, 0, 0, 1, 1);
    EXPECT_EQ(coincident, 1);
}

TEST_F(NeighboursTest, EqualDistancesOnBothSides) {
    // After the seed and (0, 1), the candidates of both sides lie at the
    // farthest kept distance: the lower one replaces it, the upper one not.
    points({{-0.6, -0.8}, {-0.1, 0}, {0, 1}, {0.6, 0.8}});
    find(2, 0, 0, 2, 2);
    EXPECT_EQ(indices(2), (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(distances(2)[0], 1.0);
}

TEST_F(NeighboursTest, NeighboursOnOneLineGetAnOffLinePoint) {
    points({{-3, 0}, {-1, 0}, {0.5, 0}, {2, 0}, {2.5, 2}});
    find(3, 0, 0, 3, 2);
    EXPECT_EQ(indices(3), (std::vector<int>{4, 2, 3}));
    find(3, 0, 0, 3, 1);
    EXPECT_EQ(indices(3), (std::vector<int>{5, 2, 3}));
    EXPECT_EQ(distances(3)[0], 2.5 * 2.5 + 4);
    // All points on the line: slot 1 keeps its neighbour and distance.
    points({{-3, 0}, {-1, 0}, {0.5, 0}, {2, 0}, {2.5, 0}});
    find(3, 0, 0, 3, 1);
    EXPECT_EQ(indices(3), (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(distances(3)[0], 4);
    // Neighbours around the position are kept as they are.
    points({{-1, 0.1}, {-0.5, -1}, {0.5, 0}, {1, 1}});
    find(3, 0, 0, 3, 1);
    EXPECT_EQ(indices(3), (std::vector<int>{2, 1, 3}));
}

TEST_F(PolygonTest, BoxMarkingDrawsFiveLines) {
    std::vector<std::string> lines;
    gr_exec_set_listener_for_tests([&](std::string_view routine, std::string_view line) {
        lines.push_back(std::string(routine) + ": " + std::string(line));
    });
    karven_test::CaptureStdout cap;
    mimarkbox(0, 0, 1, 1, 1, 1, 3, 2);
    mimarkbox(10.5, -2, 0.1, 0.25, 2, 3, 2, 3);
    cap.take();
    gr_exec_set_listener_for_tests(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "GR_EXEC1: DRAW RELO 0 0 /USER", "GR_EXEC1: DRAW LINE 0 1 /USER",
                         "GR_EXEC1: DRAW LINE 2 1 /USER", "GR_EXEC1: DRAW LINE 2 0 /USER",
                         "GR_EXEC1: DRAW LINE 0 0 /USER", "GR_EXEC1: DRAW RELO 10.6 -1.5 /USER",
                         "GR_EXEC1: DRAW LINE 10.6 -1.5 /USER", "GR_EXEC1: DRAW LINE 10.6 -1.5 /USER",
                         "GR_EXEC1: DRAW LINE 10.6 -1.5 /USER", "GR_EXEC1: DRAW LINE 10.6 -1.5 /USER"}));
    EXPECT_FALSE(gr_error());  // each line's error was taken
}
