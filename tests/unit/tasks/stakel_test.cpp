#include "tasks/stakel/stakel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float bval = -1000.0f;
constexpr float eval = 0.5f;

stakel_work plane(std::int64_t nx, std::int64_t ny, int e, const std::vector<float> &d) {
    stakel_work w;
    EXPECT_TRUE(w.allocate(nx, ny, e));
    w.d = d;
    return w;
}

float at(const stakel_work &w, std::int64_t i, std::int64_t j) { return w.x[(j - 1) * w.mx + (i - 1)]; }

TEST(StakelFill, StartingImageBlocksFromPatchedAndCarriedValues) {
    // 3 x 2 input, E = 2; pixel (2,1) blank with valid neighbours, pixel
    // (3,2) blank with no valid neighbour.
    auto w = plane(3, 2, 2, {1, bval, 3, 4, 5, bval});
    w.d[2] = bval; // (3,1) blank too, so (3,2) has no valid neighbour
    stakel_plane(w, bval, eval, 2, 7.0f, 1.0f, 0);
    // (2,1): mean of (1,1), (2,2) = (1 + 5) / 2 = 3
    EXPECT_FLOAT_EQ(at(w, 3, 1), 3.0f);
    // (3,1): neighbours (2,1) blank as read, (3,2) blank: start from carried 3
    EXPECT_FLOAT_EQ(at(w, 5, 1), 3.0f);
    EXPECT_FLOAT_EQ(at(w, 6, 1), 3.0f);
    // rows of a block are equal
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(at(w, i, 2), at(w, i, 1));
    // (3,2): mean of (2,2) only = 5
    EXPECT_FLOAT_EQ(at(w, 5, 3), 5.0f);
    // data only on the input grid, and only where the input is valid
    EXPECT_EQ(w.mask[0], 1);
    EXPECT_EQ(w.mask[1], 0);
    EXPECT_EQ(w.mask[2], 0);
    EXPECT_EQ(w.mask[w.mx], 0);
}

TEST(StakelFill, GuessBeforeAnyValidPixelAndNoBlankingValueInX) {
    // A blank area wider than one pixel at the start of the plane.
    std::vector<float> d(16, bval);
    d[15] = 2.0f;
    auto w = plane(4, 4, 3, d);
    stakel_plane(w, bval, eval, 3, 9.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(at(w, 1, 1), 9.0f);
    for (float v : w.x) EXPECT_GT(v, 0.0f);
}

TEST(StakelFill, NoBlankingMakesOnlyInputPixelsData) {
    auto w = plane(2, 2, 2, {1, 2, 3, 4});
    stakel_plane(w, 1.23456e38f, -1.0f, 2, 0.0f, 1.0f, 0);
    int data = 0;
    for (auto m : w.mask) data += m;
    EXPECT_EQ(data, 4);
}

TEST(StakelSolve, ConstantPlaneStaysConstantAndFinite) {
    auto w = plane(4, 4, 2, std::vector<float>(16, 5.0f));
    stakel_plane(w, bval, eval, 2, 0.0f, 1.0f, 10);
    for (float v : w.x) EXPECT_FLOAT_EQ(v, 5.0f);
}

TEST(StakelSolve, WideGapsStayFiniteAndNearTheData) {
    // Columns of data with a wide blank band in the middle.
    const std::int64_t n = 12;
    std::vector<float> d(n * n);
    for (std::int64_t j = 0; j < n; ++j)
        for (std::int64_t i = 0; i < n; ++i) d[j * n + i] = (i >= 3 && i <= 8) ? bval : float(i);
    auto w = plane(n, n, 3, d);
    stakel_plane(w, bval, eval, 3, 0.0f, 0.1f, 30);
    for (float v : w.x) {
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(v, -5.0f);
        EXPECT_LT(v, 16.0f);
    }
}

TEST(StakelSolve, IterationsDecreaseTheObjective) {
    const std::int64_t n = 8;
    std::vector<float> d(n * n);
    for (std::int64_t k = 0; k < n * n; ++k) d[k] = std::sin(0.7f * float(k)) * 10.0f;
    auto objective = [&](const stakel_work &w, float p) {
        std::vector<float> ax(w.x.size());
        prodtd(w.mask, w.mx, w.my, p, w.x, ax);
        double s = 0.5 * dot(w.x, ax);
        for (std::size_t k = 0; k < w.x.size(); ++k)
            if (w.mask[k]) s += -double(w.x[k]) * w.v[k] + 0.5 * double(w.v[k]) * w.v[k];
        return s;
    };
    double previous = 1e300;
    for (int niter : {0, 1, 5, 20}) {
        auto w = plane(n, n, 2, d);
        stakel_plane(w, bval, eval, 2, 0.0f, 0.5f, niter);
        double now = objective(w, 0.5f);
        EXPECT_LT(now, previous) << niter;
        previous = now;
    }
}

TEST(StakelOperator, SymmetricAndDataOnlyBelowThreePixels) {
    const std::int64_t mx = 5, my = 4;
    std::vector<unsigned char> mask(mx * my, 0);
    mask[0] = mask[7] = 1;
    std::vector<float> a(mx * my), b(mx * my), aa(mx * my), bb(mx * my);
    for (std::size_t k = 0; k < a.size(); ++k) {
        a[k] = float(k % 7) - 2.5f;
        b[k] = float((k * 5) % 11) * 0.5f;
    }
    prodtd(mask, mx, my, 0.8f, a, aa);
    prodtd(mask, mx, my, 0.8f, b, bb);
    EXPECT_NEAR(dot(b, aa), dot(a, bb), 1e-4);
    // a 2-row plane has no interior: only the data term
    prodtd(mask, mx, 2, 0.8f, std::span<const float>(a).first(10), std::span<float>(aa).first(10));
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(aa[k], mask[k] ? a[k] : 0.0f);
}

} // namespace

namespace {

// The operator as a sweep over the centres, each scattering its terms to
// its neighbours: the reference the gathering operator must match exactly.
void prodtd_sweep(const std::vector<unsigned char> &mask, std::int64_t mx, std::int64_t my, float p,
                  const std::vector<float> &x, std::vector<float> &y) {
    for (std::int64_t k = 0; k < mx * my; ++k) y[k] = mask[k] ? x[k] : 0.0f;
    if (mx < 3 || my < 3) return;
    auto X = [&](std::int64_t i, std::int64_t j) { return x[j * mx + i]; };
    auto Y = [&](std::int64_t i, std::int64_t j) -> float & { return y[j * mx + i]; };
    for (std::int64_t j = 1; j < my - 1; ++j)
        for (std::int64_t i = 1; i < mx - 1; ++i) {
            float sx = p * (2 * X(i, j) - X(i - 1, j) - X(i + 1, j));
            float sy = p * (2 * X(i, j) - X(i, j - 1) - X(i, j + 1));
            float k = p * 0.5f * 0.25f * (X(i - 1, j - 1) + X(i + 1, j + 1) - X(i + 1, j - 1) - X(i - 1, j + 1));
            Y(i, j) += 2 * sx + 2 * sy;
            Y(i - 1, j) -= sx;
            Y(i + 1, j) -= sx;
            Y(i, j - 1) -= sy;
            Y(i, j + 1) -= sy;
            Y(i - 1, j - 1) += k;
            Y(i + 1, j + 1) += k;
            Y(i + 1, j - 1) -= k;
            Y(i - 1, j + 1) -= k;
        }
}

TEST(StakelOperator, SameSumsAsASweepOverTheCentres) {
    for (auto [mx, my] : {std::pair<std::int64_t, std::int64_t>{3, 3}, {17, 5}, {4, 9}, {64, 33}}) {
        std::vector<unsigned char> mask(mx * my);
        std::vector<float> x(mx * my), y(mx * my), ref(mx * my);
        for (std::int64_t k = 0; k < mx * my; ++k) {
            mask[k] = (k % 3) == 0;
            x[k] = std::sin(0.37f * float(k)) * 100.0f + float(k % 5) * 1e-3f;
        }
        prodtd(mask, mx, my, 0.3f, x, y);
        prodtd_sweep(mask, mx, my, 0.3f, x, ref);
        for (std::int64_t k = 0; k < mx * my; ++k) ASSERT_EQ(y[k], ref[k]) << mx << "x" << my << " at " << k;
    }
}

} // namespace

namespace {

TEST(StakelSolve, SameResultOnOneThreadOrMany) {
    // 300 x 300 output pixels: more than one slice of the loops.
    const std::int64_t n = 150;
    std::vector<float> d(n * n);
    for (std::int64_t k = 0; k < n * n; ++k) d[k] = (k % 13 == 0) ? bval : std::cos(0.01f * float(k)) * 4.0f;
    std::vector<float> results[2];
    for (int t : {1, 8}) {
        stakel_threads(t);
        auto w = plane(n, n, 2, d);
        stakel_plane(w, bval, eval, 2, 0.0f, 0.3f, 6);
        results[t == 8] = w.x;
    }
    stakel_threads(8);
    ASSERT_EQ(results[0].size(), results[1].size());
    for (std::size_t k = 0; k < results[0].size(); ++k) ASSERT_EQ(results[0][k], results[1][k]) << k;
}

} // namespace
