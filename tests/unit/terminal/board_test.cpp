// The command board: posts and waits between threads, listeners, signals
// and the exit hook.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "terminal/board.h"
#include "terminal/prompt.h"

namespace {

using namespace std::chrono_literals;

class Board : public ::testing::Test {
protected:
    void SetUp() override {
        zib_comm_board_reset_for_tests();
        prompt_reset_for_tests();
        zib_create_comm_board();
    }
    void TearDown() override { zib_comm_board_reset_for_tests(); }
};

TEST(BoardRecord, LongTextIsCutAndTerminated) {
    zib_posted_command r;
    std::memset(r.line, 'z', sizeof r.line);
    std::string text(3000, 'a');
    zib_build_command_line(text, r);
    EXPECT_EQ(std::strlen(r.line), 2047u);
    EXPECT_EQ(r.length, 3000);
    EXPECT_EQ(r.prompt[0], '\0');
    EXPECT_EQ(r.code, 0);
}

TEST(BoardRecord, WithoutBoardPostsDoNothing) {
    zib_comm_board_reset_for_tests();
    EXPECT_EQ(zib_get_comm_id(), -1);
    EXPECT_EQ(zib_post_command_text("show"), 0);
    zib_posted_command r;
    EXPECT_EQ(zib_wait_prompt(r, 10), 0);
}

TEST_F(Board, GraphicalPostRefusedWhileInterpreterBusy) {
    EXPECT_EQ(zib_get_comm_id(), 0);
    EXPECT_EQ(zib_post_command_text("menu command"), -1);
    // Once the interpreter waits, exactly one post gets through.
    std::atomic<int> posted{1};
    std::thread gui([&] {
        while ((posted = zib_post_command_text("menu command")) != 0) std::this_thread::sleep_for(1ms);
    });
    zib_posted_command r;
    int from = -1;
    zib_wait_command(r, from);
    gui.join();
    EXPECT_STREQ(r.line, "menu command");
    EXPECT_EQ(from, 0);
    EXPECT_EQ(zib_post_command_text("second"), -1);
}

TEST_F(Board, KeyboardLineCarriesThePromptItWasGivenUnder) {
    std::thread keyboard([] {
        zib_posted_command p;
        ASSERT_EQ(zib_wait_prompt(p, -1), 0);
        EXPECT_STREQ(p.prompt, "OLVU> ");
        zib_posted_command c;
        zib_build_command_line("show x", c);
        zib_post_command_from_prompt(c);
    });
    std::string prompt = "OLVU> ", line;
    int code = 0;
    int n = read_linec(prompt, line, code, 0);
    keyboard.join();
    EXPECT_EQ(n, 6);
    EXPECT_EQ(line, "show x");
    EXPECT_EQ(prompt, "OLVU> ");
}

TEST_F(Board, KeyboardOnlyReadDropsOtherLines) {
    std::thread sources([] {
        zib_posted_command p;
        zib_wait_prompt(p, -1);
        while (zib_post_command_text("GUI\\END") != 0) std::this_thread::sleep_for(1ms);
        zib_posted_command c;
        zib_build_command_line("typed", c);
        zib_post_command_from_prompt(c);
    });
    std::string prompt = "X> ", line;
    int code = 0;
    read_linec(prompt, line, code, 0);
    sources.join();
    EXPECT_EQ(line, "typed");
}

TEST_F(Board, PromptWaitTimesOut) {
    zib_posted_command r;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(zib_wait_prompt(r, 500), -1);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 450);
    EXPECT_LT(ms, 2000);
    EXPECT_EQ(zib_wait_prompt(r, 1000), -1); // a whole second carries into the seconds
}

std::atomic<int> redraws{0};
std::string redraw_prompt_seen;
void on_redraw(const zib_posted_command &r) {
    ++redraws;
    redraw_prompt_seen = r.prompt;
}

TEST_F(Board, AfterGraphicalCommandNextReadFiresRedraw) {
    redraws = 0;
    zib_add_redraw_prompt_listener(on_redraw);
    std::thread gui([] {
        zib_posted_command p;
        zib_wait_prompt(p, -1); // the first read posts its prompt
        while (zib_post_command_text("menu") != 0) std::this_thread::sleep_for(1ms);
    });
    std::string prompt = "P> ", line;
    int code = 0;
    read_linec(prompt, line, code, 1);
    gui.join();
    EXPECT_EQ(line, "menu");
    EXPECT_EQ(redraws, 0);
    // The next read does not post a prompt: it asks the editor to redraw.
    std::thread keyboard([] {
        zib_posted_command p;
        EXPECT_EQ(zib_wait_prompt(p, 300), -1);
        zib_posted_command c;
        zib_build_command_line("k", c);
        zib_post_command_from_prompt(c);
    });
    prompt = "Q> ";
    read_linec(prompt, line, code, 1);
    keyboard.join();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(redraw_prompt_seen, "Q> ");
}

TEST_F(Board, SynchronousPostReturnsAtNextPrompt) {
    std::atomic<bool> returned{false};
    std::thread editor([&] {
        while (zib_post_command_text_from("lut", zib_from_sync) != 0) std::this_thread::sleep_for(1ms);
        returned = true;
    });
    zib_posted_command r;
    int from = -1;
    zib_wait_command(r, from);
    EXPECT_EQ(from, zib_from_sync);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned);
    zib_posted_command p;
    zib_build_command_line("", p);
    zib_post_prompt(p); // releases the poster, not shown to the keyboard
    editor.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(zib_wait_prompt(p, 50), -1);
}

int modified_calls = 0;
void on_modified(int, const xzun_widget *, int64_t) { ++modified_calls; }
int exit_calls = 0;
void on_exit_event() { ++exit_calls; }

TEST_F(Board, ListenersRecordedOnceAndTableGrows) {
    for (int i = 0; i < 3; ++i) zib_add_modified_variable_listener(on_modified, 7);
    EXPECT_EQ(zib_listener_count(), 1);
    for (int i = 0; i < 40; ++i) zib_add_modified_variable_listener(on_modified, i + 100);
    EXPECT_EQ(zib_listener_count(), 41);
    modified_calls = 0;
    zib_fire_modified_variable_event(3, nullptr);
    EXPECT_EQ(modified_calls, 41);
}

TEST_F(Board, ExitHookRunsOnce) {
    exit_calls = 0;
    zib_add_exit_listener(on_exit_event);
    zib_set_child_wait_limit(200);
    EXPECT_EQ(zib_on_exit(), 0);
    EXPECT_EQ(zib_on_exit(), 0);
    EXPECT_EQ(exit_calls, 1);
    EXPECT_EQ(zib_get_comm_id(), -1);
}

TEST_F(Board, ExitHookEndsOwnChildrenWithinTimeLimit) {
    pid_t stubborn = fork();
    if (stubborn == 0) {
        signal(SIGTERM, SIG_IGN);
        for (;;) pause();
    }
    pid_t polite = fork();
    if (polite == 0) {
        for (;;) pause();
    }
    std::this_thread::sleep_for(50ms);
    zib_set_child_wait_limit(300);
    auto t0 = std::chrono::steady_clock::now();
    zib_on_exit();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 2000);
    EXPECT_EQ(kill(stubborn, 0), -1); // killed and reaped
    EXPECT_EQ(kill(polite, 0), -1);
    zib_set_child_wait_limit(3000);
}

using BoardDeath = Board;

TEST_F(BoardDeath, FaultSignalWritesItsNameAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zib_comm_board_reset_for_tests();
            zib_create_comm_board();
            raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "");
    // The text is written with write(2) on the standard output.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        zib_comm_board_reset_for_tests();
        zib_create_comm_board();
        raise(SIGSEGV);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("F-ZIB,  Segmentation fault"), std::string::npos) << out;
}

TEST_F(BoardDeath, TerminationEndsWithStatusOneSilentlyAndRunsExitHook) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zib_comm_board_reset_for_tests();
            zib_create_comm_board();
            zib_add_exit_listener([] {
                if (::write(STDERR_FILENO, "exit listener\n", 14) < 0) return;
            });
            std::fprintf(stderr, "ready\n");
            kill(getpid(), SIGTERM);
            for (;;) pause();
        },
        ::testing::ExitedWithCode(1), "^ready\nexit listener\n$");
}

TEST_F(BoardDeath, HangUpReportsTheSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zib_comm_board_reset_for_tests();
            zib_create_comm_board();
            dup2(STDERR_FILENO, STDOUT_FILENO);
            kill(getpid(), SIGHUP);
            for (;;) pause();
        },
        ::testing::ExitedWithCode(1), "F-ZIB,  Hangup");
}

} // namespace
