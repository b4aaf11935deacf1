// Filled polygons and the scan-line span family.
#include "graphics_fixture.h"

#include <random>

#include "graphics/colours/lut.h"
#include "graphics/tree/polygon.h"

namespace {

using PolygonTest = GraphicsTest;

using spans = std::vector<std::pair<float, float>>;

spans r4(const std::vector<float> &x, const std::vector<float> &y, float line,
         std::vector<std::int32_t> counts = {}) {
    if (counts.empty()) counts = {static_cast<std::int32_t>(x.size())};
    int n = 0;
    std::vector<float> a, b;
    gr4_bltlis(1, 1, static_cast<int>(counts.size()), counts.data(), x.data(), y.data(), line, n, a, b);
    spans out;
    for (int i = 0; i < n; ++i) out.emplace_back(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]);
    return out;
}

TEST_F(PolygonTest, SpansOfSimpleShapes) {
    // A closed square: one span across.
    const std::vector<float> sx = {0, 10, 10, 0, 0}, sy = {0, 0, 10, 10, 0};
    EXPECT_EQ(r4(sx, sy, 5), (spans{{0, 10}}));
    // A horizontal edge on the line: its crossings enclose it.
    EXPECT_EQ(r4(sx, sy, 10), (spans{{0, 10}}));
    EXPECT_EQ(r4(sx, sy, 11), spans{});
    // A U shape: two spans through its arms, one through its base.
    const std::vector<float> ux = {0, 9, 9, 6, 6, 3, 3, 0, 0}, uy = {0, 0, 9, 9, 3, 3, 9, 9, 0};
    EXPECT_EQ(r4(ux, uy, 6), (spans{{0, 3}, {6, 9}}));
    EXPECT_EQ(r4(ux, uy, 1.5f), (spans{{0, 9}}));
    // A peak on the line: a span of zero length.
    const std::vector<float> tx = {0, 4, 8, 0}, ty = {0, 6, 0, 0};
    EXPECT_EQ(r4(tx, ty, 6), (spans{{4, 4}}));
    // A line through a vertex where the outline passes on: merged with its neighbours.
    const std::vector<float> dx = {0, 4, 8, 4, 0}, dy = {4, 0, 4, 8, 4};
    EXPECT_EQ(r4(dx, dy, 4), (spans{{0, 8}}));
    EXPECT_EQ(r4(dx, dy, 2), (spans{{2, 6}}));
}

TEST_F(PolygonTest, OpenOutlinesAndSeveralPolygons) {
    // The square without its closing point: the missing edge is not crossed.
    const std::vector<float> ox = {0, 10, 10, 0}, oy = {0, 0, 10, 10};
    EXPECT_EQ(r4(ox, oy, 5), spans{});
    // Two squares whose spans meet: one merged span when the second follows the first.
    const std::vector<float> x = {0, 5, 5, 0, 0, 5, 9, 9, 5, 5}, y = {0, 0, 5, 5, 0, 0, 0, 5, 5, 0};
    EXPECT_EQ(r4(x, y, 2, {5, 5}), (spans{{0, 9}}));
    std::vector<float> rx = {5, 9, 9, 5, 5, 0, 5, 5, 0, 0}, ry = {0, 0, 5, 5, 0, 0, 0, 5, 5, 0};
    EXPECT_EQ(r4(rx, ry, 2, {5, 5}), (spans{{5, 9}, {0, 5}}));
    // No point, or one: nothing.
    EXPECT_EQ(r4({1}, {1}, 1), spans{});
}

TEST_F(PolygonTest, IntegerAndDoubleMembers) {
    const std::vector<std::int32_t> x = {0, 10, 10, 0, 0}, y = {0, 0, 10, 10, 0}, counts = {5};
    std::vector<std::int32_t> a, b;
    int n = 0;
    gi4_bltlis(1, 1, 1, counts.data(), x.data(), y.data(), 5, n, a, b);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b[0], 10);
    // Crossings are rounded to the nearest integer, halves away from zero.
    const std::vector<std::int32_t> tx = {0, 5, 10, 0}, ty = {0, 10, 0, 0};
    gi4_bltlis(1, 1, 1, std::vector<std::int32_t>{4}.data(), tx.data(), ty.data(), 5, n, a, b);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(a[0], 3);  // 2.5
    EXPECT_EQ(b[0], 8);  // 7.5
    const std::vector<std::int32_t> nx = {-10, -5, 0, -10};
    gi4_bltlis(1, 1, 1, std::vector<std::int32_t>{4}.data(), nx.data(), ty.data(), 5, n, a, b);
    EXPECT_EQ(a[0], -8);  // -7.5
    EXPECT_EQ(b[0], -3);  // -2.5
    const std::vector<double> dx = {0, 10, 10, 0, 0}, dy = {0, 0, 10, 10, 0};
    std::vector<double> da, db;
    gr8_bltlis(1, 1, 1, counts.data(), dx.data(), dy.data(), 5, n, da, db);
    EXPECT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(db[0], 10);
    EXPECT_NEAR(gr4_bltgle(0, 0, 1, 0, 0, 1), 90.0f, 1e-4f);
    EXPECT_EQ(gr4_bltgle(0, 0, 0, 0, 0, 0), 0.0f);
}

TEST_F(PolygonTest, ManyCrossingsOnOneLineAreAllKept) {
    // A comb of 1,000 teeth: 2,000 crossings on a line through the teeth.
    std::vector<float> x, y;
    for (int t = 0; t < 1000; ++t) {
        x.insert(x.end(), {2.0f * t, 2.0f * t + 1, 2.0f * t + 1});
        y.insert(y.end(), {10, 10, 0});
        x.push_back(2.0f * t + 2);
        y.push_back(0);
    }
    x.insert(x.end(), {2000, 0, 0});
    y.insert(y.end(), {-1, -1, 10});
    EXPECT_EQ(r4(x, y, 5).size(), 1000u);
}

// The span routine written out plainly: every edge's angle summed for every
// candidate, crossings sorted by swaps, as the line routine is specified.
spans reference_r4(const std::vector<float> &x, const std::vector<float> &y, float c) {
    spans out;
    const int n = static_cast<int>(x.size());
    std::vector<float> cr;
    for (int k = 0; k + 1 < n; ++k)
        if (y[k] != y[k + 1] && std::min(y[k], y[k + 1]) <= c && c <= std::max(y[k], y[k + 1]))
            cr.push_back(x[k] + (c - y[k]) * (x[k + 1] - x[k]) / (y[k + 1] - y[k]));
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t j = 1; j < cr.size(); ++j)
            if (cr[j - 1] > cr[j]) std::swap(cr[j - 1], cr[j]), swapped = true;
    }
    for (std::size_t j = 1; j < cr.size(); ++j) {
        const float m = (cr[j - 1] + cr[j]) / 2;
        bool inside = false;
        for (int k = 0; k < n && !inside; ++k) inside = x[k] == m && y[k] == c;
        for (int k = 0; k + 1 < n && !inside; ++k) {
            inside = (y[k] == c && y[k + 1] == c && std::min(x[k], x[k + 1]) <= m && m <= std::max(x[k], x[k + 1])) ||
                     (x[k] == m && x[k + 1] == m && std::min(y[k], y[k + 1]) <= c && c <= std::max(y[k], y[k + 1]));
        }
        if (!inside) {
            float sum = 0;
            for (int k = 0; k + 1 < n; ++k) sum += gr4_bltgle(m, c, x[k], y[k], x[k + 1], y[k + 1]);
            inside = std::fabs(sum) >= 180;
        }
        if (inside) out.emplace_back(cr[j - 1], cr[j]);
    }
    for (std::size_t i = 0; i + 1 < out.size();)
        if (out[i].second == out[i + 1].first) out[i].second = out[i + 1].second, out.erase(out.begin() + static_cast<long>(i) + 1);
        else ++i;
    return out;
}

TEST_F(PolygonTest, SpansAgreeWithThePlainRoutineOnRandomOutlines) {
    // Small integer grids make vertices on lines, flat edges and crossing edges common.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> coordinate(0, 12), size(3, 25);
    int compared = 0;
    for (int p = 0; p < 2000; ++p) {
        const int n = size(rng);
        std::vector<float> x, y;
        for (int i = 0; i < n; ++i) x.push_back(static_cast<float>(coordinate(rng))), y.push_back(static_cast<float>(coordinate(rng)));
        if (p % 2 == 0) x.push_back(x[0]), y.push_back(y[0]);  // closed or open
        for (float line = -0.5f; line <= 12.5f; line += 0.5f) {
            ASSERT_EQ(r4(x, y, line), reference_r4(x, y, line)) << "polygon " << p << " line " << line;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 2000 * 27);
}

TEST_F(PolygonTest, TheScannerGivesTheSpansOfEveryLine) {
    // A random star polygon and a second polygon: line by line and through the scanner.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> radius(50, 400);
    std::vector<std::int32_t> x, y;
    const int n = 300;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * (i % n) / n;
        const int r = i == n ? 0 : radius(rng);
        x.push_back(static_cast<std::int32_t>(500 + r * std::cos(a)));
        y.push_back(static_cast<std::int32_t>(500 + r * std::sin(a)));
    }
    x[n] = x[0], y[n] = y[0];
    x.insert(x.end(), {100, 300, 300, 100, 100});
    y.insert(y.end(), {100, 100, 300, 300, 100});
    const std::vector<std::int32_t> counts = {n + 1, 5};
    gi4_span_scanner scanner(1, 1, 2, counts.data(), x.data(), y.data());
    std::vector<std::int32_t> a, b, c, d;
    for (std::int32_t line = 50; line <= 950; ++line) {
        int n1 = 0, n2 = 0;
        gi4_bltlis(1, 1, 2, counts.data(), x.data(), y.data(), line, n1, a, b);
        scanner.spans(line, n2, c, d);
        ASSERT_EQ(n1, n2) << line;
        ASSERT_EQ(a, c) << line;
        ASSERT_EQ(b, d) << line;
    }
}

TEST_F(PolygonTest, FilledPolygonsAreStoredAndDrawnByProtocol) {
    const float x[4] = {1, 4, 4, 1}, y[4] = {1, 1, 3, 3};
    bool error = false;
    orbu_fillpoly(4, x, y, false, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-ORBU_FILLPOLY,  Programming error: no segment opened"));
    error = false;
    gtsegm("FILL", error);
    orbu_fillpoly(0, x, y, false, error);
    orbu_fillpoly(4, x, y, false, error);
    orbu_fillpoly(4, x, y, true, error);
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    ASSERT_FALSE(error);
    ASSERT_NE(s->first, nullptr);
    EXPECT_EQ(s->first->kind, orbu_kind_hpolygon);
    EXPECT_EQ(s->first->next->kind, orbu_kind_vpolygon);
    EXPECT_EQ(s->first->next->next, nullptr);
    EXPECT_FLOAT_EQ(s->extent.xmax, 4);
    gt_recording().install(gt_protocol_png);
    gt_output o;
    gt_device d;
    d.protocol = gt_protocol_png;
    o.device = &d;
    gti_fillpoly(o, *s->first, 0);
    EXPECT_EQ(gt_recording().calls,
              (std::vector<std::string>{"fill 4 1.000,1.000 4.000,1.000 4.000,3.000 1.000,3.000"}));
    // Drawn on a screen window through the pixel coordinates.
    int filled = 0;
    static int *counter = &filled;
    static orbu_screen_device screen;
    screen.fill_poly = [](qgtk_genv *, int n, const std::int32_t *, const std::int32_t *) { *counter += n; };
    orbu_set_screen_device(&screen);
    auto &w = attach_window(top(), 1);
    gti_fillpoly(*w.output, *s->first, 0);
    EXPECT_EQ(filled, 4);
}

TEST_F(PolygonTest, StaticColourTablesGiveFillsAPenSnapshot) {
    orbu_plot.lut_static = true;
    const float x[3] = {1, 4, 4}, y[3] = {1, 1, 3};
    bool error = false;
    gtsegm("FILL", error);
    orbu_fillpoly(3, x, y, false, error);
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    ASSERT_EQ(s->first->kind, orbu_kind_penlut);
    EXPECT_EQ(s->first->next->lut_ref, &s->first->lut);
}

} // namespace
