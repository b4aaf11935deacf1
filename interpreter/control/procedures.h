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

// Logical units. Set-up takes one unit for temporary files and units for
// the first eight procedures; deeper procedures (up to 40) take one each
// when they open and give it back when they end; the clean-up frees them all.
inline constexpr int zib_preallocated_macro_units = 8;
void zib_lunmac_init(bool &error);
void zib_lunmac_get(int procedure, bool &error);
void zib_lunmac_free(int procedure);
void zib_lunmac_exit();
// A temporary file (a procedure definition, a help or data area, the stack
// listing, a help file being read) on the unit for temporary files, or on a
// unit of the pool while that one is busy; 0 on failure with io_status
// telling why.
int zib_open_temporary(std::string_view file, std::string_view status, bool readonly, int &io_status);
// Closes it; a unit of the pool is given back. unit becomes 0.
void zib_close_temporary(int &unit);
