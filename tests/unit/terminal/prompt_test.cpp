// The launch handlers and the prompt's time-out setting.
#include <gtest/gtest.h>

#include "system/message.h"
#include "terminal/prompt.h"

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override { prompt_reset_for_tests(); }
    void TearDown() override { prompt_reset_for_tests(); }
};

TEST_F(Launch, MissingHandlersAreNotErrors) {
    EXPECT_EQ(launch_dialog(), 0);
    std::string text = "old";
    int length = -1;
    call_dialog_version_handler(text, length);
    EXPECT_EQ(text, "");
    EXPECT_EQ(length, 0);
    launch_menu("menu.file");
    kill_menu();
    call_close_dialog_handler();
}

int dialog_result = 0;
int close_calls = 0;

TEST_F(Launch, HandlersAreCalledAndCloseSlotEmptiesAfterUse) {
    set_dialog_handler([] { return dialog_result; }, [](std::string &t) { t = "2.24.33"; });
    dialog_result = 0;
    EXPECT_EQ(launch_dialog(), 1);
    dialog_result = 3;
    EXPECT_EQ(launch_dialog(), 0);
    std::string text;
    int length = 0;
    call_dialog_version_handler(text, length);
    EXPECT_EQ(text, "2.24.33");
    EXPECT_EQ(length, 7);
    close_calls = 0;
    set_close_dialog_handler([](void *d) { close_calls += *static_cast<int *>(d); }, &dialog_result);
    call_close_dialog_handler();
    call_close_dialog_handler();
    EXPECT_EQ(close_calls, 3);
}

std::string seen;

TEST_F(Launch, TimerKeepsZeroForNegativeAndReportsTheValue) {
    qmessage_set_listener_for_tests([](int, int kind, std::string_view routine, std::string_view text) {
        if (kind == seve.d) seen = std::string(routine) + ": " + std::string(text);
    });
    EXPECT_EQ(xzun_settimer(7200), 7200);
    EXPECT_EQ(seen, "ZIB: Timer value : 7200 seconds");
    EXPECT_EQ(xzun_settimer(-5), 0);
    int t = -1;
    xzun_gettimer(t);
    EXPECT_EQ(t, 0);
    qmessage_set_listener_for_tests(nullptr);
}

int menu_starts = 0;
int menu_kills = 0;

TEST_F(Launch, KillMenuReachesTheKillRoutineOncePerLaunchedMenu) {
    menu_starts = menu_kills = 0;
    set_menu_handlers([](std::string_view) { ++menu_starts; }, [](pthread_t) { ++menu_kills; });
    kill_menu(); // nothing launched yet
    EXPECT_EQ(menu_kills, 0);
    launch_menu("menu.file");
    EXPECT_EQ(menu_starts, 1);
    kill_menu();
    kill_menu();
    EXPECT_EQ(menu_kills, 1);
}

} // namespace
