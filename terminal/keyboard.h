#pragma once
// The keyboard: the line editor on a terminal in raw mode, the keyboard
// thread that hands typed lines to the interpreter through the command
// board, and the one-key pager.
#include <string>
#include <string_view>

// Edits one line on the terminal (everything is written to the error
// output). code on entry: 0 starts with an empty line; 1 with the given
// line, history keys on; 2 with the given line, history keys off; negative:
// with the given line, the prompt not written first. On return code is 0
// when a line was accepted (it joins the history), 255 at end of input (with
// an empty line); standard input that is not a terminal gives 255 at once.
// The result is the line's length (at most 2,047 characters).
int kbd_line(std::string_view prompt, std::string &line, int &code);

// The pager prompt: true when the key typed was printable (stop), false
// for RETURN and the other keys (go on).
int hlp_more();

// The keyboard thread's body; start_command joins the history first.
int run_keyboard(std::string_view start_command);

// Asks the keyboard thread to leave its loop (it saves the history).
void keyboard_exit_loop();

// Restores the terminal when standard input is a terminal.
void close_keyboard();
