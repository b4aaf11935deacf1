#pragma once
// Keyboard input of the terminal layer.
#include <string>
#include <string_view>

// Reads one line. code on entry: 0 starts with an empty line, any other
// value offers the given line; the prompt is written unless code < 0.
// On return code is 0 when a line was entered, 255 at end of input (with an
// empty line). The result is the line's length.
int kbd_line(std::string_view prompt, std::string &line, int &code);
