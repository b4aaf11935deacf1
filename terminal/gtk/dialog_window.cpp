// Dialog windows built with GTK in the GTK thread.
#include "terminal/gtk/dialog_window.h"

int run_dialog() { return -1; }
