// Clipping windows, the cursor and the lens.
#include "graphics_fixture.h"

#include "graphics/commands/lens.h"
#include "graphics/tree/window.h"

namespace {

using WindowTest = GraphicsTest;

TEST_F(WindowTest, ClippingWindowsAreSortedAndMustBeWide) {
    gt_recording().install(gt_protocol_png);
    gt_device d;
    d.protocol = gt_protocol_png;
    gt_output o;
    o.device = &d;
    segment("A", {1, 1, 2, 2});
    gtwindow(o, 10, 0, 5, 0);
    EXPECT_EQ((std::array<float, 4>{o.gx1, o.gx2, o.gy1, o.gy2}), (std::array<float, 4>{0, 10, 0, 5}));
    EXPECT_FALSE(gt_recording().matching("move").empty());  // redrawn (Rewind)
    gtwindow(o, 3, 3, 0, 5);
    EXPECT_TRUE(said("E-GTWINDOW,  Invalid clipping window"));
    EXPECT_TRUE(gterrtst());
    EXPECT_FLOAT_EQ(o.gx2, 10);
    float x = 20, y = -1;
    gtx_truncate(o, x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(WindowTest, TheScreenRectangleOfAWindow) {
    auto &w = attach_window(top(), 1, 801, 561);
    orbu_protocol.cw_output = w.output;
    float x1, x2, y1, y2;
    gtg_screen(x1, x2, y1, y2);
    EXPECT_NEAR(x1, 0.01875f, 1e-5f);
    EXPECT_NEAR(x2, 29.98125f, 1e-4f);
    EXPECT_NEAR(y1, 0.01875f, 1e-5f);
    EXPECT_NEAR(y2, 20.98125f, 1e-4f);
    // A resize takes the window's new pixel box.
    bool error = false;
    w.genv.width = 401;
    w.genv.height = 281;
    on_resize(&w.genv, error);
    EXPECT_EQ((std::array<int, 4>{w.output->px1, w.output->px2, w.output->py1, w.output->py2}),
              (std::array<int, 4>{1, 400, 280, 1}));
}

TEST_F(WindowTest, TheCursorIsReadInTheTopDirectorysWindow) {
    auto &w = attach_window(top(), 1, 801, 561);
    orbu_protocol.cw_device = screen_device;
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    cd_by_name("SUB", false, 0, error);
    orbu_set_cursor_script_for_tests({{401, 281, 'Q'}, {1, 560, '^'}});
    float x = 0, y = 0;
    char key = ' ';
    gtcurs(x, y, key, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(key, 'Q');
    // 80/3 pixels per cm, the centre at pixel (400.5, 280.5).
    EXPECT_NEAR(x, 15.01875f, 1e-4f);
    EXPECT_NEAR(y, 10.48125f, 1e-4f);
    gicurs(x, y, 1, 1, key, error);
    EXPECT_EQ(key, '^');
    EXPECT_NEAR(y, 0, 0.05f);
    (void)w;
}

TEST_F(WindowTest, CursorRefusals) {
    float x, y;
    char key;
    bool error = false;
    gtcurs(x, y, key, error);  // the null device
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-GTCURS,  No cursor available on current device"));
    EXPECT_TRUE(gterrtst());
    orbu_protocol.cw_device = screen_device;
    error = false;
    gtcurs(x, y, key, error);
    EXPECT_TRUE(said("E-GTCURS,  No window found"));
    EXPECT_TRUE(gtg_curs());
}

TEST_F(WindowTest, LensNeedsAScreenAndAWindow) {
    EXPECT_FALSE(run("ORBUL\\LENS"));
    EXPECT_TRUE(said("E-LENS,  Available only with X device"));
    orbu_protocol.cw_device = screen_device;
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    cd_by_name("SUB", false, 0, error);
    EXPECT_FALSE(run("ORBUL\\LENS"));
    EXPECT_TRUE(said("I-LENS,  Lens in directory <KURVO"));
    EXPECT_TRUE(said("E-LENS,  No window found"));
    attach_window(top(), 1);
    static qgtk_genv *lensed = nullptr;
    static orbu_screen_device screen;
    screen.lens = [](qgtk_genv *g) { lensed = g; };
    orbu_set_screen_device(&screen);
    EXPECT_TRUE(run("ORBUL\\LENS"));
    EXPECT_EQ(lensed, &windows_.back()->genv);
}

TEST_F(WindowTest, LensLimitsFollowThePointerUntilTheZoomLimit) {
    auto &main = attach_window(top(), 1, 801, 561);
    auto &lens = attach_window(top(), 2, 401, 401);
    int result = 1;
    lens_limits(&main.genv, &lens.genv, 401, 281, 2, result);
    ASSERT_EQ(result, 0);
    // 80/3 pixels per cm: a 400-pixel lens shows 15 cm, halved by the zoom,
    // around the pointer at (15.01875, 10.48125) cm.
    EXPECT_NEAR(lens.output->gx1, 11.26875f, 1e-3f);
    EXPECT_NEAR(lens.output->gx2, 18.76875f, 1e-3f);
    EXPECT_NEAR(lens.output->gy1, 6.73125f, 1e-3f);
    EXPECT_NEAR(lens.output->gy2, 14.23125f, 1e-3f);
    lens_limits(&main.genv, &lens.genv, 401, 281, 1e30f, result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(said("W-LENS,  Zoom limit reached. Nothing done."));
    EXPECT_TRUE(said("W-LENS,  Center: X: 401 px, Y: 281 px (main window units)"));
    EXPECT_NEAR(lens.output->gx1, 11.26875f, 1e-3f);
}

} // namespace
