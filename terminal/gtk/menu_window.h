#pragma once
// Detached menu windows: a small window holding a menu bar built from a
// menu description file; its items post commands or open URIs. There is at
// most one such window; a new one replaces the old.
#include <string>
#include <string_view>

#include <pthread.h>

// The menu start handler (interpreter thread): makes sure the GTK thread
// runs and schedules the building of the window from that file, which is
// deleted once read. Returns the idle source's identifier (0: not scheduled).
unsigned run_gtk_menu_launch(std::string_view file);
void run_gtk_menu(std::string_view file);

// Builds the window from vector[2], the file's name (GTK thread); vector[1]
// is not used. Returns 0.
int run_gtk_menu_args(int count, char **vector);

// The menu kill handler: destroys the current menu window, in the GTK thread.
void kill_gtk_menu(pthread_t menu);

// Item actions (GTK thread).
void send_command(void *item, const char *command);
void open_uri(void *item, const char *uri);

// The URI an item opens: an absolute or relative path becomes a file URI
// (relative to the current directory), a URI stays as it is.
std::string qgtk_menu_item_uri(std::string_view text);

// Tests: the current menu window (a GtkWindow, or null), read in the GTK thread.
void *qgtk_current_menu_window();
