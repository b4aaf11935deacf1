// Gridding of random data: a plane comes back exactly inside the hull, the
// blank value outside unless extrapolating, the triangles and data values
// drawn through the caller's routines, and the refused inputs.
#include "graphics_fixture.h"

#include <cmath>
#include <random>

#include "graphics/contours/qcont.h"

namespace {
std::vector<std::string> pen_calls;
void move(float &a, float &b) { pen_calls.push_back("move " + std::to_string(a) + " " + std::to_string(b)); }
void draw(float &a, float &b) { pen_calls.push_back("draw " + std::to_string(a) + " " + std::to_string(b)); }
void write(float &v, float &a, float &b) {
    pen_calls.push_back("write " + std::to_string(v) + " " + std::to_string(a) + " " + std::to_string(b));
}

class GriddingTest : public GraphicsTest {
protected:
    std::vector<float> x_, y_, z_, wk_, zi_;
    std::vector<std::int32_t> iwk_;
    void SetUp() override {
        GraphicsTest::SetUp();
        qcont_reset_for_tests();
        pen_calls.clear();
    }
    void points(std::vector<float> x, std::vector<float> y, float (*f)(float, float)) {
        x_ = std::move(x), y_ = std::move(y);
        z_.clear();
        for (std::size_t i = 0; i < x_.size(); ++i) z_.push_back(f(x_[i], y_[i]));
    }
    bool grid(int ncp, bool extrapolate, bool look, int nx = 11, int ny = 11, bool write_values = false) {
        const bool flags[7] = {extrapolate, false, false, false, look, false, write_values};
        gridset(ncp, -1000, flags);
        gridini(nx, 1, 0, 1, ny, 1, 0, 1);  // grid point (i, j) at (i - 1, j - 1)
        const std::size_t n = x_.size();
        wk_.assign(13 * n, 0);
        iwk_.assign(static_cast<std::size_t>(std::max(31, 27 + ncp)) * n, 0);
        zi_.assign(static_cast<std::size_t>(nx * ny), -7);
        bool error = false;
        gridran(x_.data(), y_.data(), z_.data(), static_cast<int>(n), wk_.data(), iwk_.data(), zi_.data(), draw, move,
                write, error);
        return !error;
    }
    float at(int i, int j, int nx = 11) const { return zi_[static_cast<std::size_t>((j - 1) * nx + (i - 1))]; }
};

float plane(float x, float y) { return 2.5f * x - 1.25f * y + 3; }

TEST_F(GriddingTest, APlaneComesBackInsideTheHull) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(2, 8);
    std::vector<float> x = {2, 8, 8, 2}, y = {2, 2, 8, 8};
    for (int i = 0; i < 40; ++i) x.push_back(u(rng)), y.push_back(u(rng));
    points(x, y, plane);
    ASSERT_TRUE(grid(4, false, false));
    for (int j = 1; j <= 11; ++j)
        for (int i = 1; i <= 11; ++i) {
            const float px = static_cast<float>(i - 1), py = static_cast<float>(j - 1);
            if (px >= 2 && px <= 8 && py >= 2 && py <= 8) EXPECT_NEAR(at(i, j), plane(px, py), 2e-4) << i << "," << j;
            else EXPECT_EQ(at(i, j), -1000) << i << "," << j;
        }
    EXPECT_TRUE(said("I-RANDOM,  Triangulating ... "));
    EXPECT_TRUE(said("I-RANDOM,  Interpolating ..."));
    // Extrapolated values are finite, and a plane stays a plane.
    ASSERT_TRUE(grid(4, true, false));
    EXPECT_TRUE(std::isfinite(at(1, 1)));
    EXPECT_NEAR(at(1, 5), plane(0, 4), 1e-3);
    EXPECT_NEAR(at(11, 11), plane(10, 10), 1e-3);
}

TEST_F(GriddingTest, ASmoothSurfaceIsFollowedClosely) {
    std::vector<float> x, y;
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i) x.push_back(static_cast<float>(i) + 0.1f * static_cast<float>(j % 3)), y.push_back(static_cast<float>(j) + 0.05f * static_cast<float>(i % 2));
    points(x, y, [](float a, float b) { return std::sin(a / 3) * std::cos(b / 4); });
    // A grid at half units.
    const bool flags[7] = {false, false, false, false, false, false, false};
    gridset(6, -1000, flags);
    gridini(21, 1, 0, 0.5, 21, 1, 0, 0.5);
    bool error = false;
    wk_.assign(13 * x_.size(), 0);
    iwk_.assign(33 * x_.size(), 0);
    zi_.assign(21 * 21, 0);
    gridran(x_.data(), y_.data(), z_.data(), static_cast<int>(x_.size()), wk_.data(), iwk_.data(), zi_.data(), draw, move,
            write, error);
    ASSERT_FALSE(error);
    for (int j = 3; j <= 19; ++j)
        for (int i = 3; i <= 19; ++i) {
            const float a = 0.5f * static_cast<float>(i - 1), b = 0.5f * static_cast<float>(j - 1);
            EXPECT_NEAR(at(i, j, 21), std::sin(a / 3) * std::cos(b / 4), 1e-2) << a << "," << b;
        }
}

TEST_F(GriddingTest, TrianglesAndValuesThroughTheCallersRoutines) {
    points({0, 4, 0, 4}, {0, 0, 3, 3}, plane);
    ASSERT_TRUE(grid(3, false, true, 5, 4, true));
    // Four writes, then two triangles of four pen calls each, closed at the third vertex.
    ASSERT_EQ(pen_calls.size(), 4u + 8u);
    EXPECT_EQ(pen_calls[0], "write " + std::to_string(plane(0, 0)) + " 0.000000 0.000000");
    EXPECT_EQ(pen_calls[1], "write " + std::to_string(plane(4, 0)) + " 0.000000 4.000000");
    for (std::size_t t = 4; t < 12; t += 4) {
        EXPECT_EQ(pen_calls[t].substr(0, 5), "move ");
        EXPECT_EQ(pen_calls[t + 3].substr(5), pen_calls[t].substr(5));
    }
}

TEST_F(GriddingTest, RefusedInputs) {
    points({0, 1, 0}, {0, 0, 1}, plane);
    EXPECT_FALSE(grid(4, false, false));
    EXPECT_TRUE(said("E-RANDOM,  Too few data points"));
    points({0, 1, 0, 1}, {0, 0, 1, 1}, plane);
    EXPECT_FALSE(grid(26, false, false));
    EXPECT_FALSE(grid(1, false, false));
    EXPECT_TRUE(said("E-RANDOM,  Invalid number of neighbours"));
    points({0, 1, 2, 3}, {0, 1, 2, 3}, plane);
    EXPECT_FALSE(grid(3, false, false));
    EXPECT_TRUE(said("E-RANDOM,  All data points are collinear"));
    points({0, 1, 0, 1, 0}, {0, 0, 1, 1, 1}, plane);
    std::fill(zi_.begin(), zi_.end(), -7);
    EXPECT_FALSE(grid(3, false, false));
    EXPECT_TRUE(said("E-RANDOM,  Identical input data points found at     3 and     5"));
    EXPECT_EQ(zi_[0], -7);
}
} // namespace
