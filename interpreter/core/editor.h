#pragma once
// The user's editor (ZIB EDIT, or the logical name ZUN_EDIT).
#include <string_view>

// Runs the user's editor on a file; error when none is defined or it fails.
void editor(std::string_view file, bool &error);
