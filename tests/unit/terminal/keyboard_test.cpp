// The line editor, the keyboard thread, the prompt's time-out and the pager,
// driven through a pseudo-terminal in a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "terminal/board.h"
#include "terminal/history.h"
#include "terminal/keyboard.h"
#include "terminal/prompt.h"
#include "test_support.h"

using karven_test::read_file;
using karven_test::TempDir;
using karven_test::write_file;

namespace {

using namespace std::chrono_literals;

// A child process on a pseudo-terminal running a body; the test types keys
// and waits for texts on the terminal.
class PtySession {
public:
    template <class Body> explicit PtySession(Body body) {
        pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            zib_comm_board_reset_for_tests();
            qkbd_histo_reset_for_tests();
            prompt_reset_for_tests();
            std::_Exit(body());
        }
    }
    ~PtySession() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    void type(std::string_view keys) {
        ASSERT_EQ(write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        std::this_thread::sleep_for(20ms);
    }
    // Waits for text after the last match; false after the time limit.
    bool expect(std::string_view text, std::chrono::milliseconds limit = 5000ms) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            auto at = out_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !pump(static_cast<int>(left.count()))) return false;
        }
    }
    // Closes the terminal's master side (the line hangs up).
    void hang_up() {
        close(fd_);
        fd_ = -1;
    }
    // The child's exit status, or -1 when it has not ended within the limit.
    int status(std::chrono::milliseconds limit = 5000ms) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (fd_ >= 0) pump(10);
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            if (fd_ < 0) std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    const std::string &output() const { return out_; }

private:
    bool pump(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return true;
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        out_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
    std::string out_;
    std::size_t seen_ = 0;
};

// Edits lines until end of input, reporting each as [line]code.
int edit_loop(int start_code, const char *start_line = "") {
    for (;;) {
        std::string line = start_line;
        int code = start_code;
        int n = kbd_line("P> ", line, code);
        std::fprintf(stderr, "[%s]%d/%d\n", line.c_str(), n, code);
        if (code == 255) return 0;
    }
}

TEST(Editor, MovesDeletesAndEscapeSequences) {
    PtySession s([] { return edit_loop(0); });
    ASSERT_TRUE(s.expect("P> "));
    s.type("abc\x01x\r"); // Ctrl-A then insert
    ASSERT_TRUE(s.expect("[xabc]4/0"));
    s.type("load file1  \x17\r"); // Ctrl-W: the last word and its blanks
    ASSERT_TRUE(s.expect("[load ]5/0"));
    s.type("one two\x02\x02\x17\r"); // inside a word: the rest goes too
    ASSERT_TRUE(s.expect("[one ]4/0"));
    s.type("abcd\x02\x02\x04\r"); // Ctrl-D deletes under the cursor
    ASSERT_TRUE(s.expect("[abd]3/0"));
    s.type("a\tb\r"); // Tab is a blank
    ASSERT_TRUE(s.expect("[a b]3/0"));
    s.type("abc\x01\x1bxd\r"); // ESC and another key: to the end
    ASSERT_TRUE(s.expect("[abcd]4/0"));
    s.type("abc\x1b[D\x1b[D\x1b[C\x7fX\r"); // left, left, right, Delete
    ASSERT_TRUE(s.expect("[aXc]3/0"));
    s.type("abc\x1bOD\x1bOMZ\x1bOl\r"); // the ESC O family: left, backspace, delete under
    ASSERT_TRUE(s.expect("[aZ]2/0"));
    s.type("junk\x1bOSok\r"); // ESC O S erases the line
    ASSERT_TRUE(s.expect("[ok]2/0"));
    s.type("abcdef\x01\x06\x06\x0b\r"); // forward twice, erase to the end
    ASSERT_TRUE(s.expect("[ab]2/0"));
    s.type("ab\x1a"); // the suspend key: length 0, the line as it was
    ASSERT_TRUE(s.expect("[]0/0"));
    s.type("\x04"); // Ctrl-D on an empty line
    ASSERT_TRUE(s.expect("[]0/255"));
    EXPECT_EQ(s.status(), 0);
}

TEST(Editor, HistoryKeysAndStartModes) {
    PtySession s([] {
        std::string line;
        int code = 0;
        kbd_line("P> ", line, code); // "plot a"
        kbd_line("P> ", line, code); // "show b"
        line = "given";
        code = 2; // history keys off
        int n = kbd_line("P> ", line, code);
        std::fprintf(stderr, "[%s]%d\n", line.c_str(), n);
        line = "PL";
        code = 1;
        kbd_line("P> ", line, code);
        std::fprintf(stderr, "[%s]\n", line.c_str());
        return 0;
    });
    ASSERT_TRUE(s.expect("P> "));
    s.type("plot a\r");
    s.type("show b\r");
    ASSERT_TRUE(s.expect("given"));
    s.type("\x10\x10!\r");
    ASSERT_TRUE(s.expect("[given!]6"));
    s.type("\x10\r"); // prefix search on the given text, without regard to case
    ASSERT_TRUE(s.expect("[plot a]"));
    EXPECT_EQ(s.status(), 0);
    // A given line is shown after the prompt, written once.
    EXPECT_NE(s.output().find("\rP> given"), std::string::npos);
    EXPECT_EQ(s.output().find("P> \rP> "), std::string::npos);
}

TEST(Editor, UsersOwnSpecialCharacters) {
    PtySession s([] {
        termios t{};
        tcgetattr(STDIN_FILENO, &t);
        t.c_cc[VKILL] = 24;    // Ctrl-X
        t.c_cc[VERASE] = 7;    // Ctrl-G
        t.c_cc[VWERASE] = 25;  // Ctrl-Y
        t.c_cc[VREPRINT] = 20; // Ctrl-T
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
        return edit_loop(0);
    });
    ASSERT_TRUE(s.expect("P> "));
    s.type("junk\x18" "ab\x07" "c two\x19\x14\r");
    ASSERT_TRUE(s.expect("\r\n\rP> ac \r\n")); // reprinted before the accept
    ASSERT_TRUE(s.expect("[ac ]3/0"));
    s.type("\x04");
    EXPECT_EQ(s.status(), 0);
}

TEST(Editor, LineFullIgnoresFurtherCharacters) {
    PtySession s([] { return edit_loop(0); });
    ASSERT_TRUE(s.expect("P> "));
    std::string keys(2100, 'k');
    for (std::size_t at = 0; at < keys.size(); at += 500) s.type(std::string_view(keys).substr(at, 500));
    s.type("\r");
    ASSERT_TRUE(s.expect("]2047/0"));
    s.type("\x04");
    EXPECT_EQ(s.status(), 0);
}

TEST(Editor, HungUpTerminalEndsInput) {
    PtySession s([] {
        signal(SIGHUP, SIG_IGN);
        std::string line;
        int code = 0;
        kbd_line("P> ", line, code);
        return code == 255 ? 7 : 0;
    });
    ASSERT_TRUE(s.expect("P> "));
    s.hang_up();
    EXPECT_EQ(s.status(), 7);
}

TEST(Pager, ReturnGoesOnPrintableKeyStops) {
    PtySession s([] {
        int a = hlp_more();
        int b = hlp_more();
        std::fprintf(stderr, "more %d %d\n", a, b);
        return 0;
    });
    ASSERT_TRUE(s.expect("... Press RETURN for more ..."));
    s.type("\r");
    ASSERT_TRUE(s.expect("\r                             \r"));
    ASSERT_TRUE(s.expect("... Press RETURN for more ..."));
    s.type("q");
    ASSERT_TRUE(s.expect("more 0 1"));
    EXPECT_EQ(s.status(), 0);
}

// The interpreter's side of a windowed run: lines from the keyboard thread.
int interpreter_loop(const std::string &history, int timeout) {
    zib_create_comm_board();
    qkbd_f_histo_set_filename(history);
    qprompt_set_command_line("start command");
    if (timeout) xzun_settimer(timeout);
    int r = 0;
    prompt_loop(r);
    for (;;) {
        std::string prompt = "K> ", line;
        int code = 0;
        int n = read_linec(prompt, line, code, 1);
        std::fprintf(stderr, "got[%s]%d/%d\n", line.c_str(), n, code);
        if (line == "sleep") std::this_thread::sleep_for(1500ms);
        if (line == "exit" || line == "zib\\exit") break;
    }
    keyboard_exit_loop();
    std::exit(0);
}

TEST(KeyboardThread, LinesHistoryFileAndEndOfInput) {
    TempDir dir;
    std::string hist = (dir / "k.hist").string();
    write_file(hist, "old one\n");
    PtySession s([&] { return interpreter_loop(hist, 0); });
    ASSERT_TRUE(s.expect("K> "));
    s.type("\x10\x10\r"); // the start command, then the loaded history
    ASSERT_TRUE(s.expect("got[old one]7/0"));
    ASSERT_TRUE(s.expect("K> "));
    s.type("hello\r");
    ASSERT_TRUE(s.expect("got[hello]5/0"));
    s.type("\x04"); // the end of input: a line to run, marked as the end
    ASSERT_TRUE(s.expect("got[zib\\exit]8/255"));
    EXPECT_EQ(s.status(), 0);
    EXPECT_EQ(read_file(hist), "old one\nstart command\nold one\nhello\n");
}

TEST(KeyboardThread, GraphicalCommandRestartsTheTypedLine) {
    PtySession s([] {
        zib_create_comm_board();
        int r = 0;
        prompt_loop(r);
        std::thread gui([] {
            std::this_thread::sleep_for(400ms);
            while (zib_post_command_text("menu command") != 0) std::this_thread::sleep_for(5ms);
        });
        for (int i = 0; i < 2; ++i) {
            std::string prompt = "K> ", line;
            int code = 0;
            read_linec(prompt, line, code, 1);
            std::fprintf(stderr, "got[%s]\n", line.c_str());
        }
        gui.join();
        keyboard_exit_loop();
        std::exit(0);
        return 0;
    });
    ASSERT_TRUE(s.expect("K> "));
    s.type("half");
    ASSERT_TRUE(s.expect("half\r\ngot[menu command]"));
    ASSERT_TRUE(s.expect("K> "));
    s.type("x\r");
    ASSERT_TRUE(s.expect("got[x]")); // the half-typed text was dropped
    EXPECT_EQ(s.status(), 0);
}

TEST(KeyboardThread, IdlePromptTimesOutWithExitButLongCommandIsNotCut) {
    PtySession s([] { return interpreter_loop("", 1); });
    ASSERT_TRUE(s.expect("K> "));
    s.type("sleep\r");
    ASSERT_TRUE(s.expect("got[sleep]"));
    // The command outlasts the time-out; the exit comes a second after the next prompt.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.expect("got[exit]4", 6000ms));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 2000);
    EXPECT_EQ(s.status(), 0);
}

} // namespace

namespace {

TEST(KeyboardThread, RedirectedInputGivesPlainLinesThenExit) {
    int in[2], err[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(in[1]);
        close(err[0]);
        zib_comm_board_reset_for_tests();
        qkbd_histo_reset_for_tests();
        prompt_reset_for_tests();
        interpreter_loop("", 0);
    }
    close(in[0]);
    close(err[1]);
    std::string lines = "first line\n" + std::string(3000, 'w') + "\n";
    ASSERT_EQ(write(in[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(in[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A long line comes in pieces of 2,047 characters; the end of input is "zib\exit".
    EXPECT_EQ(out, "got[first line]10/0\ngot[" + std::string(2047, 'w') + "]2047/0\ngot[" + std::string(953, 'w') +
                       "]953/0\ngot[zib\\exit]8/255\n");
}

} // namespace
