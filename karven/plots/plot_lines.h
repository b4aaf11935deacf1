#pragma once
// Plot lines of the program's own drawings, handed to the plotting library
// one by one. Each call reads the library's error flag at once (an unread
// error would end the program at the next line) and returns it; a drawing
// goes on after a failed line, as the library has already reported it.
#include <string_view>

bool karven_gr1(std::string_view line);  // a KURVO1\ line
bool karven_grl(std::string_view line);  // an ORBUL\ line
