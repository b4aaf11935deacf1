#pragma once
// Routines of the graphics library and the plotting library that start-up
// and the DEVICE command call. Until those areas provide them, the bodies
// here report the missing routine and fail; the areas' work deletes them.
#include <string>
#include <string_view>

// Empties the display tree.
void orbu_destroy_all(bool &error);
// The graphics library's DEVICE command on the current command line.
void gtl_device(const std::string &line, bool &error);
// Executes one KURVO1 command line; an error is remembered for the library's error query.
void gr_exec1(std::string_view text);
// The error flag of the last command executed from code, cleared by the call.
bool gr_error();
