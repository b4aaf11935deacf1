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

// Lets the GTK thread handle its pending events (realisation, resizes, the
// window manager's answers): runs its idle work until quiet for a moment.
void gtk_settle(int milliseconds = 200);

// Waits for a command as the interpreter does, runs action in the GTK
// thread and returns the command it posted, "<none>" when none came within
// two seconds. The command board must exist.
std::string command_posted_by(const std::function<void()> &action);
// The same with action run in the calling thread (the interpreter's side).
std::string command_posted_while(const std::function<void()> &action);

} // namespace karven_test

#define KARVEN_REQUIRE_DISPLAY()                                                                   \
    do {                                                                                           \
        if (!karven_test::gtk_display_ready()) GTEST_SKIP() << "no display for window tests";      \
    } while (0)
