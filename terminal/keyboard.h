#pragma once
// Keyboard input of the terminal layer.
#include <string>
#include <string_view>

// Reads one line. code on entry: 0 starts with an empty line, any other
// value offers the given line; the prompt is written unless code < 0.
// On return code is 0 when a line was entered, 255 at end of input (with an
// empty line). The result is the line's length.
int kbd_line(std::string_view prompt, std::string &line, int &code);

// The program's command line (at most 2,047 characters), kept for the keyboard handler.
void qprompt_set_command_line(std::string_view text);
std::string qprompt_get_command_line();
// The file from which the keyboard history is loaded and to which it is saved.
void qkbd_f_histo_set_filename(std::string_view name);
std::string qkbd_f_histo_get_filename();
