// Drawing primitives, markers, arrows, fills and hatching, read back from
// the segments they draw into; and a drawing printed through HARDCOPY.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/outputs/dispatch.h"
#include "graphics/outputs/output.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting_fixture.h"
#include "test_support.h"

namespace {

std::vector<int> poly_sizes;
std::vector<std::pair<float, float>> poly_firsts;
void listen_poly(int n, const float *x, const float *y) {
    poly_sizes.push_back(n);
    poly_firsts.emplace_back(x[0], y[0]);
}

class PrimitivesTest : public PlottingTest {
protected:
    void SetUp() override {
        PlottingTest::SetUp();
        poly_sizes.clear();
        poly_firsts.clear();
        kurvo_set_poly_listener_for_tests(listen_poly);
    }
    void TearDown() override {
        kurvo_set_poly_listener_for_tests(nullptr);
        kurvo_set_hatch_limit_for_tests(1000000);
        PlottingTest::TearDown();
    }
    // All points of the polylines drawn, in order, as "x,y" texts.
    static std::vector<std::string> line_points(const std::vector<element> &elements) {
        std::vector<std::string> out;
        char b[48];
        for (const auto &e : elements)
            if (e.kind == orbu_kind_polyline)
                for (std::size_t i = 0; i < e.x.size(); ++i) {
                    std::snprintf(b, sizeof b, "%.2f,%.2f", e.x[i], e.y[i]);
                    out.emplace_back(b);
                }
        return out;
    }
};

TEST_F(PrimitivesTest, LinesAreClippedToTheBox) {
    // From inside to the right of the box: the part inside; the pen stays outside.
    auto e = drawn([] {
        grelocate(10, 10);
        gdraw(40, 10);
        gdraw(40, 15);   // wholly outside: nothing
        gdraw(28, 15);   // ends exactly on the edge: inside
    });
    EXPECT_EQ(line_points(e), (std::vector<std::string>{"10.00,10.00", "28.00,10.00", "28.00,15.00", "28.00,15.00"}));
    EXPECT_EQ(kurvo_kernel.xp, 28.0f);
    // Without clipping, gdraw draws outside, but polylines are still clipped.
    gr_clip(false);
    e = drawn([] {
        grelocate(1, 1);
        gdraw(2, 2);
        const float x[2] = {1, 10}, y[2] = {10, 10};
        grpoly(2, x, y);
    });
    EXPECT_EQ(line_points(e), (std::vector<std::string>{"1.00,1.00", "2.00,2.00", "4.00,10.00", "10.00,10.00"}));
    EXPECT_TRUE(gr_clip(true) == false);
    float cx1, cy1, cx2, cy2;
    bool inside = false;
    cross(0, 0, 10, 10, 2, 5, 0, 4, cx1, cy1, cx2, cy2, inside);
    EXPECT_EQ(cx1, 2.0f);
    EXPECT_EQ(cx2, 4.0f);
    EXPECT_EQ(cy2, 4.0f);
    EXPECT_TRUE(inside);
}

TEST_F(PrimitivesTest, ConnectSendsChunksThatOverlap) {
    std::vector<double> x(3000), y(3000);
    for (int i = 0; i < 3000; ++i) x[std::size_t(i)] = i / 3000.0, y[std::size_t(i)] = 0.5;
    drawn([&] { gr8_connect(3000, x.data(), y.data(), 0, -1); });
    EXPECT_EQ(poly_sizes, (std::vector<int>{1024, 1024, 954}));
    float px = 0, py = 0;
    const double x1023 = x[1023], y1023 = y[1023];
    us8_to_int(&x1023, &y1023, &px, &py, 1);
    EXPECT_EQ(poly_firsts[1].first, px);
}

TEST_F(PrimitivesTest, ConnectSkipsBlankedAndNonFinitePoints) {
    const double x[4] = {0.1, 0.2, 0.3, 0.4}, y[4] = {0.1, NAN, 0.2, 0.3};
    auto e = drawn([&] { gr8_connect(4, x, y, 0, -1); });
    EXPECT_EQ(poly_sizes, (std::vector<int>{2}));  // points 3 and 4
    EXPECT_EQ(line_points(e).size(), 4u);         // the dot of point 1, then the line
    // A NaN abscissa is blanked too, whatever the blanking says.
    poly_sizes.clear();
    const float fx[3] = {0.1f, NAN, 0.3f}, fy[3] = {0.1f, 0.2f, 0.3f};
    drawn([&] { gr4_connect(3, fx, fy, 0, -1); });
    EXPECT_TRUE(poly_sizes.empty());
    // Blanking by value and tolerance.
    poly_sizes.clear();
    const double by[4] = {0.1, 0.5, 0.2, 0.3};
    drawn([&] { gr8_connect(4, x, by, 0.5, 0); });
    EXPECT_EQ(poly_sizes, (std::vector<int>{2}));
}

TEST_F(PrimitivesTest, DotsInsideTheBoxOnly) {
    const float x[4] = {5, 1, NAN, 6}, y[4] = {5, 5, 5, 6};
    auto e = drawn([&] { grdots(4, x, y); });
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, orbu_kind_points);
    EXPECT_EQ(e[0].x, std::vector<float>{5});
    EXPECT_EQ(e[1].x, std::vector<float>{6});
    // points() with same markers of fewer than 2 sides: dots.
    const double ux[2] = {0.5, 0.6}, uy[2] = {0.5, 0.6}, z[2] = {2, 2};
    const int sides = 1, style = 0;
    e = drawn([&] { points(&sides, &style, 0, 1, ux, uy, z, 2, true); });
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].x.size(), 2u);
    // Scaled markers: size 0.5, power 2, z = 2 gives 2.0 for the point; the size comes back.
    const int four = 4;
    kurvo_kernel.csymb = 0.3f;
    e = drawn([&] { points(&four, &style, 0.5f, 2, ux, uy, z, 1, true); });
    ASSERT_FALSE(e.empty());
    const float width = *std::max_element(e[0].x.begin(), e[0].x.end()) - *std::min_element(e[0].x.begin(), e[0].x.end());
    EXPECT_NEAR(width, 2.0f / std::sqrt(2.0f), 1e-4);  // square of half-diagonal 1
    EXPECT_EQ(kurvo_kernel.csymb, 0.3f);
}

TEST_F(PrimitivesTest, MarkerShapes) {
    kurvo_kernel.csymb = 2;  // r = 1
    auto marker = [](int sides, int style) {
        return drawn([&] {
            grelocate(10, 10);
            gr_point(sides, style);
        });
    };
    auto e = marker(4, 0);
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0].x.size(), 5u);
    const float h = static_cast<float>(std::sqrt(0.5));
    EXPECT_NEAR(e[0].x[0], 10 + h, 1e-5);  // 315 degrees first
    EXPECT_NEAR(e[0].y[0], 10 - h, 1e-5);
    EXPECT_NEAR(e[0].x[1], 10 + h, 1e-5);  // then 45
    EXPECT_NEAR(e[0].y[1], 10 + h, 1e-5);
    EXPECT_EQ(kurvo_kernel.xp, 10.0f);
    e = marker(4, 1);  // spokes: centre and vertices
    EXPECT_EQ(e[0].x.size(), 9u);
    e = marker(5, 2);  // star: inner points half-way to the side midpoints
    ASSERT_EQ(e[0].x.size(), 11u);
    const float mid_r = std::hypot(e[0].x[1] - 10, e[0].y[1] - 10);
    EXPECT_NEAR(mid_r, 0.5 * std::cos(M_PI / 5), 1e-5);
    e = marker(3, 3);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, orbu_kind_hpolygon);
    e = marker(1000, 0);
    EXPECT_EQ(e[0].x.size(), 257u);
    e = marker(1, 0);
    EXPECT_EQ(e[0].kind, orbu_kind_points);
    // Outside the box, the square touching it from outside: nothing, pen unmoved.
    e = drawn([] {
        grelocate(3, 10);
        gr_point(4, 0);
    });
    EXPECT_TRUE(e.empty());
    // Straddling the edge: clipped.
    e = drawn([] {
        grelocate(4.5f, 10);
        gr_point(4, 0);
    });
    ASSERT_FALSE(e.empty());
    EXPECT_GE(*std::min_element(e[0].x.begin(), e[0].x.end()), 4.0f);
}

TEST_F(PrimitivesTest, Arrows) {
    kurvo_kernel.csymb = 1;
    bool error = false;
    gr_segm("DRAW", error);
    grelocate(10, 10);
    garrow(10, 10);  // tip on the pen: the head points right
    gr_segm_close(error);
    const orbu_segment *head = orbu_buffers.cw_directory->last_leaf;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->name.substr(0, 6), "ARROW:");
    ASSERT_NE(head->first, nullptr);
    const auto &poly = *head->first;
    EXPECT_EQ(poly.kind, orbu_kind_hpolygon);
    for (float bx : poly.x) EXPECT_LE(bx, 10.0f + 1e-5f);  // barbs left of the tip
    auto e = drawn([] {
        grelocate(5, 5);
        garrow2(15, 5);
    });
    EXPECT_EQ(line_points(e).size(), 6u);
    EXPECT_EQ(kurvo_kernel.xp, 15.0f);
}

TEST_F(PrimitivesTest, FillsAndHatching) {
    const double one[1] = {0.5};
    EXPECT_TRUE(drawn([&] { gr8_ufill(1, one, one); }).empty());
    // A square partly outside the box is clipped before filling.
    const double sx[4] = {-1, 0.5, 0.5, -1}, sy[4] = {0.2, 0.2, 0.8, 0.8};
    auto e = drawn([&] { gr8_ufill(4, sx, sy); });
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, orbu_kind_hpolygon);
    EXPECT_GE(*std::min_element(e[0].x.begin(), e[0].x.end()), 4.0f);
    // Hatching at angle 0, separation 1, phase 0.5 over page y 0..3 (the box opened to the page).
    kurvo01.box_xmin = kurvo01.box_ymin = 0;
    kurvo01.box_xmax = 30;
    kurvo01.box_ymax = 21;
    setlim(0, 30, 0, 21);
    const double hx[4] = {1, 5, 5, 1}, hy[4] = {0, 0, 3, 3};
    bool error = false;
    e = drawn([&] { gr8_hatch("POLYGON", 4, hx, hy, 0, 1, 0.5f, error); });
    EXPECT_FALSE(error);
    std::vector<float> ys;
    for (const auto &el : e)
        for (std::size_t i = 0; i < el.y.size(); i += 2) ys.push_back(el.y[i]);
    EXPECT_EQ(ys, (std::vector<float>{0.5f, 1.5f, 2.5f}));
    gr8_hatch("POLYGON", 4, hx, hy, 0, 0, 0, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-POLYGON,  Hatching separation must be non-zero"));
    // A separation below what the ordinates can resolve is refused, not looped on.
    error = false;
    kurvo_set_hatch_limit_for_tests(1000);
    drawn([&] { gr8_hatch("POLYGON", 4, hx, hy, 0, 1e-6f, 0, error); });
    EXPECT_TRUE(error);
}

TEST_F(PrimitivesTest, HatchOptionsAreParsed) {
    bool error = false;
    std::string line = "KURVO2\\POLYGON /HATCH 3 30 -0.2 1.75", command;
    int length = static_cast<int>(line.size());
    zib_analyse(command, line, length, error);
    ASSERT_FALSE(error);
    polygon_drawing d;
    parse_polygon_drawing("POLYGON", line, 3, 5, d, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(d.hatched);
    EXPECT_FALSE(d.filled);
    EXPECT_EQ(d.hatch_pen, 3);
    EXPECT_NEAR(d.hatch_angle, M_PI / 6, 1e-6);
    EXPECT_EQ(d.hatch_separation, -0.2f);
    EXPECT_EQ(d.hatch_phase, 0.75f);
}

TEST_F(PrimitivesTest, StrokeTextMovesThePen) {
    // The pen advances by the text's length along the text's direction.
    float length = 0;
    gstrlen(3, "ABC", length);
    drawn([&] {
        grelocate(10, 10);
        gstring(3, "ABC", static_cast<float>(M_PI / 2));
    });
    EXPECT_NEAR(kurvo_kernel.xp, 10.0f, 1e-5);
    EXPECT_NEAR(kurvo_kernel.yp, 10 + length, 1e-4);
}

// A line drawn from code and printed: the calls that reach the PostScript
// protocol's driver are those of the golden file.
TEST_F(PrimitivesTest, AHardcopyOfALineDrawnFromCode) {
    const auto golden = std::filesystem::path(KARVEN_TEST_FIXTURES_DIR) / "plotting" / "hardcopy_line.txt";
    karven_test::TempDir dir;
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    gt_recording().clear();
    gt_recording().install(gt_protocol_postscript);
    bool error = false;
    gr_segm("LINE", error);
    relocate(0, 0);
    draw(1, 1);
    draw(1, 0);
    gr_segm_close(error);
    gr_execl("HARDCOPY t /DEVICE PS");
    EXPECT_FALSE(gr_error());
    std::filesystem::current_path(saved);
    std::ostringstream got;
    for (const auto &c : gt_recording().calls) got << c << '\n';
    std::ifstream in(golden);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got.str(), want.str());
}

} // namespace
