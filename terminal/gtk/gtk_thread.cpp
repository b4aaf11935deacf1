// The GTK thread: started on demand by the first window, it runs the
// toolkit's main loop; other threads hand it work through idle callbacks.
#include "terminal/gtk/gtk_thread.h"

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <gtk/gtk.h>

#include "system/message.h"
#include "terminal/gtk/dialog_window.h"
#include "terminal/gtk/menu_window.h"
#include "terminal/message.h"
#include "terminal/prompt.h"

namespace {

std::once_flag init_once;
std::atomic<bool> display_ok{false};
std::atomic<bool> loop_running{false};

struct idle_work {
    void (*routine)(void *);
    void *data;
};

gboolean run_idle_work(gpointer p) {
    idle_work *w = static_cast<idle_work *>(p);
    w->routine(w->data);
    delete w;
    return FALSE;
}

gboolean quit_loop(gpointer) {
    if (gtk_main_level() > 0) gtk_main_quit();
    return FALSE;
}

} // namespace

bool qgtk_init() {
    std::call_once(init_once, [] {
        setenv("UBUNTU_MENUPROXY", "1", 1);
        display_ok = gtk_init_check(nullptr, nullptr) != FALSE;
        if (!std::setlocale(LC_ALL, "C") && !std::setlocale(LC_ALL, "UTF-8"))
            std::fprintf(stderr, "Warning, Unable to set locale to \"C\" or \"UTF-8\", numeric values in "
                                 "widgets may be unreadable.\n");
        if (!display_ok) qgui_c_message(seve.e, "GTK", "Cannot open the display");
    });
    return display_ok;
}

int run_gtk_main_loop(void *) {
    if (!qgtk_init()) return -1;
    if (loop_running.exchange(true)) return 1;
    gtk_main();
    loop_running = false;
    return 0;
}

bool qgtk_main_loop_running() { return loop_running; }

void qgtk_version(std::string &text) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d", GTK_MAJOR_VERSION, GTK_MINOR_VERSION, GTK_MICRO_VERSION);
    text = buffer;
}

void init_gui() {
    set_orbu_main_loop_handler(run_gtk_main_loop);
    set_menu_handlers(run_gtk_menu, kill_gtk_menu);
    set_dialog_handler(run_dialog, qgtk_version);
}

unsigned qgtk_run_in_gtk_thread(void (*routine)(void *), void *data) {
    idle_work *w = new (std::nothrow) idle_work{routine, data};
    if (!w) return 0;
    return g_idle_add(run_idle_work, w);
}

bool qgtk_start_gtk_thread() {
    // The toolkit is initialised before the thread starts, so that a missing
    // display is known here and no caller waits for a window that cannot come.
    if (!qgtk_init()) return false;
    if (!loop_running) launch_orbu_main_loop(nullptr);
    return true;
}

void qgtk_quit_main_loop() {
    if (loop_running) g_idle_add(quit_loop, nullptr);
}
