#pragma once
// Window tests: a display to show GTK windows on (the one given in DISPLAY,
// or a virtual one started for the test program, with a small window
// manager when one is installed), the GTK thread, and running code in it.
#include <functional>
#include <string>

namespace karven_test {

// True when windows can be shown: DISPLAY names a display, or a virtual
// display was started; the GTK thread then runs. Window tests skip otherwise.
bool gtk_display_ready();

// Runs work in the GTK thread and waits for it (at most 10 seconds).
// Returns false when it did not run in time.
bool in_gtk_thread(const std::function<void()> &work);

// Every wait of the window tests has a deadline and ends as soon as what it
// waits for has happened: never a fixed sleep (a loaded machine is slow).
inline constexpr int wait_limit_ms = 20000;

// Lets the GTK thread handle the events and work pending now.
void gtk_drain();

// Polls condition in the calling thread until it holds (true) or the
// deadline passes (false); the GTK thread handles its events meanwhile.
bool wait_for(const std::function<bool()> &condition, int milliseconds = wait_limit_ms);
// The same with the condition evaluated in the GTK thread.
bool wait_in_gtk_thread(const std::function<bool()> &condition, int milliseconds = wait_limit_ms);

// Waits until a top-level window is mapped and viewable and stays where the
// window manager put it (the same place at two looks in a row).
bool wait_window_shown(void *gtk_window, int milliseconds = wait_limit_ms);

// Waits for a command as the interpreter does: once the interpreter side
// waits, runs action in the GTK thread and returns the command it posted,
// "<none>" when none came within the time given. The board must exist.
std::string command_posted_by(const std::function<void()> &action, int milliseconds = wait_limit_ms);
// The same with action run in the calling thread (the interpreter's side).
std::string command_posted_while(const std::function<void()> &action, int milliseconds = wait_limit_ms);

} // namespace karven_test

#define KARVEN_REQUIRE_DISPLAY()                                                                   \
    do {                                                                                           \
        if (!karven_test::gtk_display_ready()) GTEST_SKIP() << "no display for window tests";      \
    } while (0)
