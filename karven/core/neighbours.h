#pragma once
// Routines of the plotting library that start-up calls.
// Until that area provides them, the bodies here report the missing routine
// and fail; the area's work deletes them.
#include <string>
#include <string_view>

// Executes one KURVO1 command line; an error is remembered for the library's error query.
void gr_exec1(std::string_view text);
// The error flag of the last command executed from code, cleared by the call.
bool gr_error();
