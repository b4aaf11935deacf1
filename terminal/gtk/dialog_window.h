#pragma once
// Dialog windows built with GTK in the GTK thread from the widget board: a
// tool bar of command buttons, a scrollable body of labelled widgets in
// groups and sections, the OK (or Go), Close and Help buttons, more-options
// and help windows, and the position and size of each dialog window kept by
// title in the properties file ~/.zun.gtk.
#include <cstdint>

#include "terminal/dialog.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

// The dialog handler (interpreter thread): makes sure the GTK thread runs
// and schedules the building of the dialog window. Returns 0, or -1 when no
// window can be shown (the caller then does not wait for it).
int run_dialog();

// Builds the main window from the widget board (GTK thread) and posts the
// widget-created semaphore.
void create_widgets();

// The modified-variable listener (interpreter thread, widget board locked):
// hands the new value to the window.
void qgtk_update_variable(int index, const xzun_widget *definition, int64_t data);

// The close-dialog handler (interpreter thread): destroys the window in the
// GTK thread without answering.
void destroy_widgets(void *dialog);

// The properties file: position and size of a window, by its title.
void qgtk_save_window_props(GtkWindow *window);
void qgtk_load_window_props(GtkWindow *window);

// The widget operation table filled with the GTK routines.
const qgtk_widget_api &qgtk_dialog_api();

// Tests (GTK thread): the main dialog window, or null; the GTK object shown
// for a definition of the window-thread list (the check button, entry,
// combo box, scale, button...), its text entry (files and sliders), the
// tool-bar button carrying it, its more-options and help windows; the help
// window of the main dialog.
GtkWidget *qgtk_dialog_window();
GtkWidget *qgtk_dialog_widget(int index);
GtkWidget *qgtk_dialog_entry(int index);
GtkWidget *qgtk_dialog_tool_button(int index);
GtkWidget *qgtk_dialog_options_window(int index);
GtkWidget *qgtk_dialog_help_window();
