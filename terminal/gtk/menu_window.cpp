// Detached menu windows built with GTK in the GTK thread.
#include "terminal/gtk/menu_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

#include <gtk/gtk.h>

#include "system/interrupt.h"
#include "terminal/board.h"
#include "terminal/gtk/gtk_thread.h"
#include "terminal/gtk/menu_reader.h"

namespace {

GtkWidget *menu_window = nullptr; // the current menu window (GTK thread)

// The arguments of one launch: each launch has its own, freed by the GTK
// thread once the window is built.
struct menu_launch {
    static constexpr int count = 4;
    static constexpr std::size_t width = 256;
    char texts[count][width] = {};
    char *vector[count] = {};
};

void forget_window(GtkWidget *window, gpointer) {
    if (window == menu_window) menu_window = nullptr;
}

void on_command(GtkMenuItem *item, gpointer data) { send_command(item, static_cast<const char *>(data)); }
void on_uri(GtkMenuItem *item, gpointer data) { open_uri(item, static_cast<const char *>(data)); }
void free_text(gpointer data, GClosure *) { g_free(data); }

void fill_menu(GtkMenuShell *shell, const std::vector<qgtk_menu_entry> &entries) {
    for (const auto &e : entries) {
        GtkWidget *item = gtk_menu_item_new_with_label(e.label.c_str());
        gtk_menu_shell_append(shell, item);
        if (e.kind == qgtk_menu_entry::submenu) {
            GtkWidget *menu = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
            fill_menu(GTK_MENU_SHELL(menu), e.items);
            continue;
        }
        // The item keeps its own copy of its command or URI.
        gchar *copy = g_strdup(e.action.c_str());
        g_signal_connect_data(item, "activate",
                              e.kind == qgtk_menu_entry::uri ? G_CALLBACK(on_uri) : G_CALLBACK(on_command), copy,
                              free_text, GConnectFlags(0));
    }
}

void build_launch(void *data) {
    menu_launch *launch = static_cast<menu_launch *>(data);
    run_gtk_menu_args(3, launch->vector);
    delete launch;
}

void destroy_current(void *) {
    if (menu_window) gtk_widget_destroy(menu_window);
}

} // namespace

unsigned run_gtk_menu_launch(std::string_view file) {
    if (!qgtk_start_gtk_thread()) return 0;
    menu_launch *launch = new (std::nothrow) menu_launch;
    if (!launch) return 0;
    std::strcpy(launch->texts[0], "undefined");
    std::strcpy(launch->texts[1], "0");
    std::size_t n = std::min(file.size(), menu_launch::width - 1);
    std::memcpy(launch->texts[2], file.data(), n);
    launch->texts[2][n] = '\0';
    for (int i = 0; i < menu_launch::count; ++i) launch->vector[i] = launch->texts[i];
    unsigned id = qgtk_run_in_gtk_thread(build_launch, launch);
    if (id == 0) delete launch;
    return id;
}

void run_gtk_menu(std::string_view file) { run_gtk_menu_launch(file); }

int run_gtk_menu_args(int count, char **vector) {
    if (count < 3 || !vector || !vector[2]) return 0;
    qgtk_menu_description menu;
    bool read = qgtk_read_menu_file(vector[2], menu);
    if (!read) return 0;
    unlink(vector[2]);

    if (menu_window) gtk_widget_destroy(menu_window);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_focus_on_map(GTK_WINDOW(window), FALSE);
    gtk_window_set_title(GTK_WINDOW(window), menu.title.c_str());
    gtk_container_set_border_width(GTK_CONTAINER(window), 1);
    menu_window = window;
    g_signal_connect(window, "destroy", G_CALLBACK(forget_window), nullptr);
    GtkWidget *bar = gtk_menu_bar_new();
    fill_menu(GTK_MENU_SHELL(bar), menu.bar);
    gtk_container_add(GTK_CONTAINER(window), bar);
    gtk_widget_show_all(window);
    return 0;
}

void kill_gtk_menu(pthread_t) {
    if (qgtk_main_loop_running()) qgtk_run_in_gtk_thread(destroy_current, nullptr);
}

void send_command(void *, const char *command) {
    if (zib_post_command_text(command) != 0) gdk_display_beep(gdk_display_get_default());
}

std::string qgtk_menu_item_uri(std::string_view text) {
    GFile *file = g_file_new_for_commandline_arg(std::string(text).c_str());
    gchar *location = g_file_get_uri(file);
    g_object_unref(file);
    std::string result = location ? location : "";
    g_free(location);
    return result;
}

void open_uri(void *, const char *uri) {
    const std::string location = qgtk_menu_item_uri(uri);
    GError *error = nullptr;
    if (!gtk_show_uri(gdk_screen_get_default(), location.c_str(), gtk_get_current_event_time(), &error)) {
        std::fprintf(stderr, "%s: Unable to launch %s\n", error ? error->message : "", location.c_str());
        if (error) g_error_free(error);
    }
}

void *qgtk_current_menu_window() { return menu_window; }
