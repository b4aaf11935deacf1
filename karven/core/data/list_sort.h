#pragma once
// SORT INLIST: the sort of the input observation list.
#include <cstdint>
#include <string>

// Sorts the input list by the key named in the argument after argument iarg
// of option iopt (Julian date when there is none) and advances iarg over it.
// Failures report themselves and set error (1 empty list, 3 unknown key,
// 999 unreadable keyword).
void miqsortolist(const std::string &line, std::int32_t &iopt, std::int32_t &narg, std::int32_t &iarg, int &error);

// The sorts of the input list that SORT INLIST chooses: entries 1 to nobsin by Julian date, by
// rms, by resolution (the product of the two beam widths); entries first to last by local
// sidereal time. Every entry moves whole, its file name with it.
void miqsortol_djul();
void miqsortol_rms();
void miqsortol_reso();
void miqsortol_lst(std::int32_t first, std::int32_t last);
