#pragma once
// Routines of the graphics library and the plotting library that the
// program calls. Until those areas provide them, the bodies here report the
// missing routine and fail; the areas' work deletes them.
#include <functional>
#include <string>
#include <string_view>

// Empties the display tree.
void orbu_destroy_all(bool &error);
// The graphics library's DEVICE command on the current command line.
void gtl_device(const std::string &line, bool &error);
// Executes one KURVO1 command line; an error is remembered for the library's error query.
void gr_exec1(std::string_view text);
// Executes one command line of any of the plotting library's languages.
void gr_exec(std::string_view text);
// Executes one command line of the graphics-device language ORBUL.
void gr_execl(std::string_view text);
// The error of the last command line executed from code; clears it.
bool gr_error();
// Executes one command line of the astronomy package (stelo\SET ...); error
// set when the package could not interpret or execute it.
void stelo_exec(std::string_view text, bool &error);

// Tests hear every line handed to the gr_exec family and to stelo_exec (the routine's name
// and the line); an empty function stops it.
void gr_exec_set_listener_for_tests(std::function<void(std::string_view routine, std::string_view line)> listener);
