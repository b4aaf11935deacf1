// The plotting library's current user polygon.
#include <gtest/gtest.h>

#include <vector>

#include "plotting/polygon.h"
#include "system/math/matrix.h"

namespace {

struct PolygonTest : ::testing::Test {
    void SetUp() override { kurvo_poly::gpoly = {}; }
    void TearDown() override { kurvo_poly::gpoly = {}; }
};

}  // namespace

TEST_F(PolygonTest, NoPolygonAtStartOrWithFewerThanThreeVertices) {
    EXPECT_TRUE(kurvo_poly_isnull());
    bool error = false;
    const std::vector<double> x{0, 1}, y{0, 1};
    kurvo_poly_set(x, y, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(kurvo_poly::gpoly.nxy, 2);
    EXPECT_TRUE(kurvo_poly_isnull());
}

TEST_F(PolygonTest, ASetPolygonIsCompleted) {
    bool error = false;
    const std::vector<double> x{1, 4, 4, 2}, y{-1, -1, 3, 2};
    kurvo_poly_set(x, y, error);
    ASSERT_FALSE(error);
    EXPECT_FALSE(kurvo_poly_isnull());
    kurvo_polygon copy;
    kurvo_poly_get(copy);
    EXPECT_EQ(copy.nxy, 4);
    EXPECT_EQ(copy.x[4], 1);  // the first vertex again
    EXPECT_EQ(copy.y[4], -1);
    EXPECT_EQ((std::vector<double>(copy.dx.begin(), copy.dx.begin() + 4)), (std::vector<double>{3, 0, -2, -1}));
    EXPECT_EQ((std::vector<double>(copy.dy.begin(), copy.dy.begin() + 4)), (std::vector<double>{0, 4, -1, -3}));
    EXPECT_EQ(copy.x_min, 1);
    EXPECT_EQ(copy.x_max, 4);
    EXPECT_EQ(copy.y_min, -1);
    EXPECT_EQ(copy.y_max, 3);
    EXPECT_DOUBLE_EQ(copy.x_outside, 1 - 0.03);
    // The record reads as the maths library's polygon table and box.
    const double *table = copy.x.data();
    EXPECT_TRUE(gr8_in(2, 0, copy.nxy, table, &copy.x_outside, kurvo_polygon::capacity));
    EXPECT_FALSE(gr8_in(1.2, 2.5, copy.nxy, table, &copy.x_outside, kurvo_polygon::capacity));
}

TEST_F(PolygonTest, TooManyVerticesOrUnevenListsAreRefused) {
    bool error = false;
    const std::vector<double> x{0, 1, 1}, y{0, 0, 1};
    kurvo_poly_set(x, y, error);
    const std::vector<double> many(1000, 1.0);
    kurvo_poly_set(many, many, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(kurvo_poly::gpoly.nxy, 3);
    error = false;
    kurvo_poly_set(x, std::vector<double>{0, 0}, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(kurvo_poly::gpoly.nxy, 3);
    error = false;
    const std::vector<double> most(999, 2.0);
    kurvo_poly_set(most, most, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(kurvo_poly::gpoly.nxy, 999);
    EXPECT_EQ(kurvo_poly::gpoly.x[999], 2.0);
}
