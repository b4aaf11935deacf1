#pragma once
// The interpreter's side of the command board: reading a line posted by the
// keyboard thread or the graphical interface, the prompt's idle time-out,
// the start of the keyboard thread and the launch handlers through which
// the toolkit-independent code reaches the window side.
#include <pthread.h>
#include <string>
#include <string_view>

// Posts the prompt (or fires the redraw event after a command of the
// graphical interface) and waits for the next line. prompt: in the prompt to
// show, out the prompt the line was given under; line: in the starting text
// when code is not 0, out the line; code: in the editor's start mode, out the
// code of the line received. any_source 0 accepts only a line typed at the
// keyboard (others are dropped). Returns the line's length.
int read_linec(std::string &prompt, std::string &line, int &code, int any_source);

// Keeps at most 2,047 characters of the program's start command.
void qprompt_set_command_line(std::string_view text);

// Starts the keyboard thread; result becomes -1 only when the thread's
// identifier is 0.
void prompt_loop(int &result);

// The prompt's idle time-out in seconds (0: none; a negative value is 0).
int xzun_settimer(int seconds);
void xzun_gettimer(int &seconds);

// The GTK version text of the dialog-version handler, empty without one.
void call_dialog_version_handler(std::string &text, int &length);

// Launch registry.
void set_keyboard_handler(int (*routine)(std::string_view), std::string_view data);
pthread_t launch_keyboard();
void set_orbu_main_loop_handler(int (*routine)(void *));
void launch_orbu_main_loop(void *argument);
void set_dialog_handler(int (*dialog)(), void (*version)(std::string &text));
int launch_dialog();
void set_menu_handlers(void (*start)(std::string_view file), void (*kill)(pthread_t menu));
void launch_menu(std::string_view file);
void kill_menu();
void set_close_dialog_handler(void (*routine)(void *), void *data);
void call_close_dialog_handler();

void prompt_reset_for_tests();
