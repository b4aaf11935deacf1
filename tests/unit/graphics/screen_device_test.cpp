// The library on a screen device: a stand-in device whose windows are plain
// environments (no toolkit), so that DEVICE, the windows of directories,
// CREATE WINDOW, REFRESH, ZOOM, images in windows and DISPLAY WINDOW work as
// on a display.
#include "graphics_fixture.h"

#include <list>

#include "graphics/outputs/bitmap.h"
#include "graphics/tree/image.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/window.h"

namespace {

struct fake_screen {
    static inline std::list<qgtk_genv> windows;
    static inline std::vector<std::string> calls;
    static inline int screen_w = 1920, screen_h = 1080;
    static orbu_screen_device device() {
        orbu_screen_device d;
        d.open_display = [] { return 1; };
        d.close_display = [] { calls.push_back("close display"); };
        d.create_window = [](int background, qgtk_genv *&genv, std::string_view title, int w, int h,
                             orbu_directory *dir) {
            windows.emplace_back();
            genv = &windows.back();
            genv->background = background;
            genv->width = w;
            genv->height = h;
            genv->directory = dir;
            calls.push_back("window " + std::string(title) + " " + std::to_string(w) + "x" + std::to_string(h));
            return true;
        };
        d.reuse_window = [](qgtk_genv *g, std::string_view title, int, int, orbu_directory *dir) {
            g->directory = dir;
            calls.push_back("reuse " + std::string(title));
            return true;
        };
        d.screen_size = [](int &w, int &h) { w = screen_w, h = screen_h; };
        d.post_destroy_window = [](qgtk_genv *) { calls.push_back("destroy window"); };
        d.draw_image = [](qgtk_genv *, const std::uint16_t *, int x, int y, int w, int h, void *) {
            calls.push_back("image " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + "x" +
                            std::to_string(h));
        };
        d.refresh_window = [](qgtk_genv *, int mode) { calls.push_back("refresh " + std::to_string(mode)); };
        return d;
    }
};

class ScreenDeviceTest : public GraphicsTest {
protected:
    orbu_screen_device device_ = fake_screen::device();
    void SetUp() override {
        GraphicsTest::SetUp();
        fake_screen::windows.clear();
        fake_screen::calls.clear();
        orbu_set_screen_device(&device_);
        gt_recording().install(gt_protocol_x);
    }
    void TearDown() override {
        GraphicsTest::TearDown();
        fake_screen::windows.clear();
    }
    static std::vector<std::string> windows_made() {
        std::vector<std::string> out;
        for (const auto &c : fake_screen::calls)
            if (c.starts_with("window ")) out.push_back(c);
        return out;
    }
};

TEST_F(ScreenDeviceTest, EveryTopDirectoryGetsItsWindow) {
    ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <SECOND /PLOT_PAGE 20 10"));  // no window yet
    ASSERT_TRUE(run("ORBUL\\DEVICE IMAGE WHITE"));
    EXPECT_EQ(windows_made(), (std::vector<std::string>{"window <KURVO 750x545", "window <SECOND 750x545"}));
    EXPECT_EQ(top()->window_count, 1);
    EXPECT_EQ(orbu_protocol.cw_output->window.genv, &fake_screen::windows.front());
    EXPECT_FLOAT_EQ(orbu_protocol.cw_output->gx2, 30);
    EXPECT_TRUE(orbu_protocol.cw_device.cursor);
    ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <THIRD /GEOMETRY 50% 400"));
    EXPECT_EQ(windows_made().back(), "window <THIRD 960x400");
    ASSERT_TRUE(run("ORBUL\\DISPLAY DIRECTORY"));
    ASSERT_TRUE(run("ORBUL\\DEVICE NONE"));
    EXPECT_EQ(top()->window_count, 0);
    EXPECT_EQ(orbu_protocol.cw_device.protocol, gt_protocol_none);
}

TEST_F(ScreenDeviceTest, CreateWindowNumbersAndLimits) {
    ASSERT_TRUE(run("ORBUL\\DEVICE IMAGE"));
    segment("A", {10, 5, 20, 15});
    ASSERT_TRUE(run("ORBUL\\CREATE WINDOW BLACK NAME second"));
    EXPECT_EQ(windows_made().back(), "window second 750x545");
    const gt_output &o = *orbu_protocol.cw_output;
    EXPECT_EQ(o.window.user_number, 2);
    EXPECT_EQ(o.background, 0);
    // 5% around the extent.
    EXPECT_FLOAT_EQ(o.gx1, 9.5f);
    EXPECT_FLOAT_EQ(o.gx2, 20.5f);
    ASSERT_TRUE(run("ORBUL\\CREATE WINDOW"));
    EXPECT_EQ(windows_made().back(), "window <KURVO 3 750x545");
    ASSERT_TRUE(run("ORBUL\\DESTROY WINDOW <KURVO 2"));
    ASSERT_TRUE(run("ORBUL\\CREATE WINDOW"));
    EXPECT_EQ(orbu_protocol.cw_output->window.user_number, 2);  // the free number again
    ASSERT_TRUE(run("ORBUL\\CREATE WINDOW"));
    ASSERT_TRUE(run("ORBUL\\CREATE WINDOW"));
    EXPECT_FALSE(run("ORBUL\\CREATE WINDOW"));
    EXPECT_TRUE(said("E-CREATE WINDOW,  Can not attach more than  5 windows to directory <KURVO"));
    int in_use = 0;
    for (int i = 1; i <= gt_output_slots; ++i) in_use += orbu_protocol.all_outputs[static_cast<std::size_t>(i)].in_use;
    EXPECT_EQ(in_use, 5);  // the failed window gave its slot back
    ASSERT_TRUE(run("ORBUL\\DISPLAY WINDOW"));
    ASSERT_TRUE(run("ORBUL\\CHANGE WINDOW 1"));
    EXPECT_EQ(orbu_protocol.cw_output->window.user_number, 1);
}

TEST_F(ScreenDeviceTest, RefreshAndZoom) {
    ASSERT_TRUE(run("ORBUL\\DEVICE IMAGE"));
    segment("A", {1, 1, 2, 2});
    ASSERT_TRUE(run("ORBUL\\REFRESH <KURVO 1"));
    EXPECT_EQ(fake_screen::calls.back(), "refresh -2");
    EXPECT_TRUE(run("ORBUL\\REFRESH <KURVO 4"));
    EXPECT_TRUE(said("W-REFRESH,  No such window, nothing done"));
    ASSERT_TRUE(run("ORBUL\\ZOOM 2 10 3 9"));
    EXPECT_EQ(windows_made().back(), "window ZOOM 500x363");
    gt_output *zoom = nullptr;
    for (int i = 1; i <= gt_output_slots; ++i)
        if (orbu_protocol.all_outputs[static_cast<std::size_t>(i)].window.zoom)
            zoom = &orbu_protocol.all_outputs[static_cast<std::size_t>(i)];
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ((std::array<float, 4>{zoom->gx1, zoom->gx2, zoom->gy1, zoom->gy2}), (std::array<float, 4>{2, 10, 3, 9}));
    ASSERT_TRUE(run("ORBUL\\ZOOM 0 5 0 5"));
    EXPECT_EQ(windows_made().size(), 2u);  // reused
    EXPECT_FLOAT_EQ(zoom->gx2, 5);
    ASSERT_TRUE(run("ORBUL\\REFRESH <KURVO Z"));
    // The interactive zoom: two smaller rectangles, then a window around the cursor, then the end.
    orbu_set_cursor_script_for_tests({{100, 100, 'z'}, {100, 100, 'Z'}, {375, 273, '^'}, {0, 0, 'E'}});
    ASSERT_TRUE(run("ORBUL\\ZOOM"));
    const float half = 15 / 1.414f / 1.414f;
    EXPECT_NEAR(zoom->gx2 - zoom->gx1, 2 * half, 0.05f);
    EXPECT_TRUE(run("ORBUL\\ZOOM REFRESH"));
    EXPECT_TRUE(said("W-ZOOM,  ZOOM REFRESH is obsolete, use REFRESH instead"));
    orbu_graphic.strict2011 = true;
    EXPECT_FALSE(run("ORBUL\\ZOOM REFRESH"));
    ASSERT_TRUE(run("ORBUL\\ZOOM OFF"));
    EXPECT_TRUE(run("ORBUL\\ZOOM OFF"));
    EXPECT_TRUE(said("W-ZOOM,  No zoom window found, nothing done"));
}

TEST_F(ScreenDeviceTest, TwentyWindowsAtMost) {
    ASSERT_TRUE(run("ORBUL\\DEVICE IMAGE"));
    for (int i = 2; i <= 20; ++i) ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <D" + std::to_string(i))) << i;
    EXPECT_FALSE(run("ORBUL\\CREATE DIRECTORY <D21"));
    EXPECT_TRUE(said("E-DEVICE,  Can not create more than 20 windows"));
    EXPECT_FALSE(run("ORBUL\\ZOOM 1 2 1 2"));
}

TEST_F(ScreenDeviceTest, ImagesAreDrawnThroughCachedBitmaps) {
    ASSERT_TRUE(run("ORBUL\\DEVICE IMAGE"));
    gt_output &w = *orbu_protocol.cw_output;
    w.window.force_update = 0;  // a window whose limits were never set again
    std::vector<float> v(100);
    for (int i = 0; i < 100; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i);
    bool error = false;
    gtsegm("IMAGE", error);
    orbu_image(10, 10, v.data(), {5, 25, 2, 18}, {0.5f, 10.5f, 0.5f, 10.5f}, {1, 1, 1, 1, 1, 1}, 1, {0, 99},
               {0, 99}, {0, -1, 0}, true, error);
    gtsegm_close(error);
    ASSERT_FALSE(error);
    ASSERT_NE(w.window.first_bitmap, nullptr);
    // A mark in the bitmap stays as long as the bitmap is not computed again.
    auto mark = [&] { w.window.first_bitmap->planes[0][0] = 9999; };
    auto marked = [&] { return w.window.first_bitmap->planes[0][0] == 9999; };
    mark();
    gtview("U");
    EXPECT_TRUE(marked());  // unchanged window: reused
    gtwindow(w, 0, 15, 0, 10.5f);
    EXPECT_FALSE(marked());  // new limits: computed again
    mark();
    gtview("U");
    EXPECT_FALSE(marked());  // forced from now on
    EXPECT_EQ(w.window.force_update, 2);
    EXPECT_FALSE(fake_screen::calls.empty());
    EXPECT_TRUE(fake_screen::calls.back().starts_with("image "));
}

} // namespace
