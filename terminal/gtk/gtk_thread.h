#pragma once
// The GTK thread: toolkit initialisation, the main loop started on demand
// and the hand-over of work to it. The dialog and menu windows use only
// these routines, so the thread can be replaced by the graphic device's own.
#include <string>

// Once per process: initialises the toolkit and sets the numeric locale.
// Returns true when a display could be opened.
bool qgtk_init();

// The main-loop handler of the launch registry: returns 1 at once when a
// main loop already runs, 0 after the loop ended; -1 when the toolkit
// cannot be initialised (no display).
int run_gtk_main_loop(void *argument);

// True while the main loop runs.
bool qgtk_main_loop_running();

// Registers the main-loop, menu and dialog handlers with the launch registry.
void init_gui();

// The GTK version the program was built for, "%d.%d.%d".
void qgtk_version(std::string &text);

// Schedules routine(data) in the GTK thread (an idle callback that runs
// once); returns the idle source's identifier.
unsigned qgtk_run_in_gtk_thread(void (*routine)(void *), void *data);

// Makes sure the GTK thread runs (the first caller starts it). Returns false
// when no display can be opened: nothing can be shown then.
bool qgtk_start_gtk_thread();

// Leaves the main loop (at exit); the GTK thread then ends.
void qgtk_quit_main_loop();
