#pragma once
// The hoToEq sub-dialog of CONVERT: regrids horizontal maps into one
// equatorial map.
#include <string>

// Runs the sub-dialog on the command line that entered it; status 0 or
// negative on a normal end, positive on failure.
void mihotoeq(const std::string &line, int &status);
