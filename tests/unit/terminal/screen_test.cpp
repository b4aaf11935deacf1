// The screen side of the graphics library without a toolkit: window
// environments and their arrays, the segment-tree lock and its thread
// checks, the closed-device entry points, the callbacks and the test answers.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "system/message.h"
#include "terminal/board.h"
#include "terminal/screen.h"

namespace {

std::vector<std::string> heard;
void listen(int, int kind, std::string_view routine, std::string_view text) {
    heard.push_back(std::string(1, "FEWRIDTCU"[kind - 1]) + "-" + std::string(routine) + ",  " + std::string(text));
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        zib_comm_board_reset_for_tests();
        zib_create_comm_board();
        orbu_screen_reset_for_tests();
        heard.clear();
        qmessage_set_listener_for_tests(listen);
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        orbu_screen_reset_for_tests();
        zib_comm_board_reset_for_tests();
    }
};

TEST_F(Screen, EnvironmentArrays) {
    genv_array *a = c_new_genv_array(5);
    std::vector<qgtk_genv> g(3);
    for (int i = 0; i < 3; ++i) c_set_win_genv(a, i, &g[static_cast<std::size_t>(i)]);
    EXPECT_EQ(g[2].array, a);
    c_delete_win_genv(a, 1);
    EXPECT_EQ(c_get_win_genv(a, 1), &g[2]);
    EXPECT_EQ(g[2].window_number, 1);
    EXPECT_EQ(c_get_win_genv(a, 2), nullptr);
    EXPECT_EQ(g[1].array, nullptr);
    EXPECT_EQ(c_get_win_genv(a, 5), nullptr);
    EXPECT_EQ(c_get_win_genv(a, -1), nullptr);
    qgtk_genv extra;
    c_set_win_genv(a, 5, &extra);
    EXPECT_EQ(heard.back(), "F-X,  No more genv for new windows");
    EXPECT_TRUE(extra.destroyed);
    c_set_win_null_genv(a, 9);
    EXPECT_EQ(heard.back(), "E-X,  Window number error for destroy_window - window 9");
    c_delete_genv_array(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(g[0].array, nullptr);
}

TEST_F(Screen, PixelBoxOfAWindow) {
    qgtk_genv g;
    g.width = 800;
    g.height = 600;
    int px1, py1, px2, py2;
    get_win_pixel_info(&g, px1, py1, px2, py2);
    EXPECT_EQ((std::vector<int>{px1, py1, px2, py2}), (std::vector<int>{1, 599, 799, 1}));
}

TEST_F(Screen, TheLockChecksItsThreadAndNesting) {
    orbu_open_segments_for_writing_from_main();
    EXPECT_EQ(orbu_open_segment_writer(), 1);
    orbu_open_segments_for_writing_from_main();  // the same thread again: counted, not blocked
    EXPECT_EQ(heard.back(), "F-ORBU,  orbu_open_segments_for_writing_from_main: Nested calls");
    orbu_close_segments_for_writing_from_main();
    orbu_close_segments_for_writing_from_main();
    EXPECT_EQ(orbu_open_segment_writer(), 0);
    heard.clear();
    std::thread other([] {
        orbu_open_segments_for_reading_from_main();
        orbu_close_segments_for_reading_from_main();
        orbu_open_segments_for_writing_from_graph();
        orbu_close_segments_for_writing_from_graph();
    });
    other.join();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "E-ORBU,  orbu_open_segments_for_reading_from_main: call from wrong thread");
    orbu_open_segments_for_reading_from_graph();
    EXPECT_EQ(heard.back(), "E-ORBU,  orbu_open_segments_for_reading_from_graph: call from wrong thread");
    orbu_close_segments_for_reading_from_graph();
}

TEST_F(Screen, AClosedDeviceDrawsInTheCallersThreadAndFreesAtOnce) {
    qgtk_genv g;
    EXPECT_EQ(x_refresh_genv(nullptr, -2, &g), 1);
    static int freed = 0;
    orbu_screen_hooks h;
    h.free_segments = [](orbu_segment *) { ++freed; };
    h.free_directories = [](orbu_directory *) { freed += 10; };
    orbu_set_screen_hooks(h);
    x_destroy_segment(nullptr);
    x_destroy_directory(nullptr);
    EXPECT_EQ(freed, 11);
    x_destroy_window(&g);
    EXPECT_TRUE(g.destroyed);
    EXPECT_EQ(open_x(), 0);
    EXPECT_EQ(heard.back(), "E-open_x,  not available in this build");
    EXPECT_FALSE(orbu_screen_open());
}

TEST_F(Screen, CallbacksOfTheGtkSide) {
    static int resized = 0, destroyed = 0;
    orbu_screen_hooks h;
    h.on_resize = [](qgtk_genv *, bool &) { ++resized; };
    h.destroy_window = [](orbu_directory *, int, bool &) { ++destroyed; };
    h.directory_path = [](const orbu_directory *, std::string &p) { p = "<KURVO<A_LONG_NAME"; };
    orbu_set_screen_hooks(h);
    genv_array *a = c_new_genv_array(5);
    qgtk_genv g;
    g.width = 10, g.height = 10;
    EXPECT_EQ(orbu_on_resize(&g, 20, 20), 0);  // detached: stored only
    EXPECT_EQ(g.width, 20);
    c_set_win_genv(a, 0, &g);
    EXPECT_EQ(orbu_on_resize(&g, 20, 20), 0);  // unchanged
    EXPECT_EQ(orbu_on_resize(&g, 30, 20), 1);
    EXPECT_EQ(resized, 1);
    std::thread gtk([&] { orbu_on_destroy_genv(&g); });
    gtk.join();
    EXPECT_EQ(destroyed, 1);
    g.destroyed = true;
    orbu_on_destroy_genv(&g);  // the library destroys it itself
    EXPECT_EQ(destroyed, 1);
    char name[8];
    g.directory = reinterpret_cast<orbu_directory *>(&g);  // any directory: the hook names it
    orbu_get_dir_name(&g, name, sizeof name);
    EXPECT_STREQ(name, "<KURVO<");
    c_delete_genv_array(a);
}

TEST_F(Screen, TestAnswersForTheCursorAndTheScreenSize) {
    qgtk_genv g;
    orbu_set_cursor_script_for_tests({{10, 20, 'q'}, {1, 2, '*'}});
    int x = 0, y = 0;
    char key = ' ';
    x_curs(&g, 0, 0, 0, x, y, key);
    EXPECT_EQ(key, 'q');
    EXPECT_EQ(x, 10);
    x_curs(&g, 1, 5, 5, x, y, key);
    EXPECT_EQ(key, '*');
    x_curs(nullptr, 0, 0, 0, x, y, key);
    EXPECT_EQ(heard.back(), "E-x_curs,  Null graphic environment");
    orbu_set_screen_size_for_tests(1920, 1080);
    int w = 0, h = 0;
    x_screen_size(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

} // namespace
