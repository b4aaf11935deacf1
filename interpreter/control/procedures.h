#pragma once
// Procedures (the "@" command): the procedure files open as input levels,
// their arguments and the PRO% variables.
#include <string>
#include <string_view>
#include <vector>

void exemac(std::string_view line, bool &error);
void endmac();
// Defines PRO (NAME, NARG, ARG) again for the current procedure, none when at the keyboard.
void mac_variables();
void find_procedure(std::string_view name, std::string &file, bool &found);
// The arguments given to open procedure n.
const std::vector<std::string> &zib_macro_arguments(int procedure);
// Next non-empty record of procedure n; false at its end.
bool zib_macro_record(int procedure, std::string &record, bool &error);
