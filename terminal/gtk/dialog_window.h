#pragma once
// Dialog windows built with GTK in the GTK thread from the widget board.

// The dialog handler (interpreter thread): makes sure the GTK thread runs
// and schedules the building of the dialog window. Returns 0, or -1 when no
// window can be shown (the caller then does not wait for it).
int run_dialog();
