// A display for the window tests and the hand-over of work to the GTK thread.
#include "gtk_display.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <future>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtk/gtk.h>

#include "terminal/board.h"
#include "terminal/gtk/gtk_thread.h"

namespace karven_test {

namespace {

// The window manager announces itself on the root window: windows shown
// before that would be placed again once it runs.
void wait_for_window_manager() {
    if (access("/usr/bin/xprop", X_OK) != 0) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_limit_ms);
    while (std::chrono::steady_clock::now() < end) {
        std::FILE *out = popen("/usr/bin/xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
        if (!out) return;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
        pclose(out);
        if (text.find("window id") != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The virtual display and its window manager end with the test program:
// they receive SIGTERM when it ends, once its connection is closed.
void end_with_parent() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
}

bool start_virtual_display() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        end_with_parent();
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    if (access("/usr/bin/openbox", X_OK) == 0) {
        pid_t wm = fork();
        if (wm == 0) {
            end_with_parent();
            execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
            _exit(127);
        }
        wait_for_window_manager();
    }
    return true;
}

// At exit the GTK thread leaves its loop and the display is closed before
// the board's exit hook ends the program's children (the virtual display
// among them): registered after that hook, this runs before it.
void close_display() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_limit_ms);
    for (int look = 0; qgtk_main_loop_running() && std::chrono::steady_clock::now() < end; ++look) {
        if (look % 20 == 0) qgtk_quit_main_loop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!qgtk_main_loop_running() && gdk_display_get_default()) gdk_display_close(gdk_display_get_default());
}

// Window tests run as parallel processes and the dialogs keep their
// geometry in the home directory: each process gets a home of its own.
std::string private_home;
void remove_private_home() {
    std::error_code ec;
    if (!private_home.empty()) std::filesystem::remove_all(private_home, ec);
}
void use_private_home() {
    const char *home = std::getenv("HOME");
    private_home = std::string(home && *home ? home : "/tmp") + "/gtk-" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::create_directories(private_home, ec);
    if (ec) return;
    setenv("HOME", private_home.c_str(), 1);
    std::atexit(remove_private_home);
}

bool prepare() {
    use_private_home();
    const char *display = std::getenv("DISPLAY");
    if ((!display || !*display) && !start_virtual_display()) return false;
    zib_create_comm_board();
    init_gui();
    if (!qgtk_start_gtk_thread()) return false;
    std::atexit(close_display);
    // The window manager announces itself on the root window; windows
    // shown before that would be placed again once it runs.
    return true;
}

} // namespace

bool gtk_display_ready() {
    static bool ready = prepare();
    return ready;
}

namespace {
// Hands work to the GTK thread and waits for it (at most 10 seconds).
bool run_in_gtk(const std::function<void()> &work) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    struct job {
        std::function<void()> work;
        std::shared_ptr<std::promise<void>> done;
    };
    auto *j = new job{work, done};
    qgtk_run_in_gtk_thread(
        [](void *p) {
            std::unique_ptr<job> j(static_cast<job *>(p));
            j->work();
            j->done->set_value();
        },
        j);
    return future.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}
} // namespace

bool in_gtk_thread(const std::function<void()> &work) { return gtk_display_ready() && run_in_gtk(work); }

void gtk_drain() {
    in_gtk_thread([] {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    });
}

namespace {
// Between two looks at a condition: the GTK thread's pending events are
// handled, then a short pause so that the poll does not spin.
void between_looks() {
    gtk_drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
} // namespace

bool wait_for(const std::function<bool()> &condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        between_looks();
    }
}

bool wait_in_gtk_thread(const std::function<bool()> &condition, int milliseconds) {
    return wait_for(
        [&] {
            bool holds = false;
            in_gtk_thread([&] { holds = condition(); });
            return holds;
        },
        milliseconds);
}

bool wait_window_shown(void *gtk_window, int milliseconds) {
    GtkWidget *w = static_cast<GtkWidget *>(gtk_window);
    int last_x = -100000, last_y = -100000;
    return wait_in_gtk_thread(
        [&] {
            GdkWindow *g = gtk_widget_get_window(w);
            if (!gtk_widget_get_mapped(w) || !g || !gdk_window_is_viewable(g)) return false;
            int x = 0, y = 0;
            gdk_window_get_origin(g, &x, &y);
            const bool still = x == last_x && y == last_y;
            last_x = x;
            last_y = y;
            return still;
        },
        milliseconds);
}

namespace {

std::string wait_posted(const std::function<void()> &action, int milliseconds) {
    std::promise<std::string> line;
    auto future = line.get_future();
    std::thread interpreter([&] {
        zib_posted_command record;
        int from = -1;
        zib_wait_command(record, from);
        line.set_value(record.line);
    });
    // A window posts only while the interpreter waits.
    wait_for([] { return zib_interpreter_waiting(); });
    action();
    std::string result = "<none>";
    if (future.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready) {
        result = future.get();
    } else {
        while (zib_post_command_text("") != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    interpreter.join();
    return result;
}

} // namespace

std::string command_posted_by(const std::function<void()> &action, int milliseconds) {
    return wait_posted([&] { in_gtk_thread(action); }, milliseconds);
}

std::string command_posted_while(const std::function<void()> &action, int milliseconds) {
    return wait_posted(action, milliseconds);
}

} // namespace karven_test
