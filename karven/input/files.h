#pragma once
// Opening of the program's data and auxiliary files on its fixed units.
#include <string_view>

// Closes `unit`, then opens name(first:last) on it for sequential access:
// in-out code 1 an existing file, 2 a new file (which must not exist yet),
// 3 either. The data-format codes 3, 4 and 15 name unformatted files, all
// others formatted ones (the unit's records are the same for both). status is
// 0 on success; a failed open reports the name, closes the unit and returns
// the open's status; an unknown in-out code reports it and returns 1.
void miopfile(int unit, int format, int inout, std::string_view name, int first, int last, int &status);
