#pragma once
// SORT INLIST: the sort of the input observation list.
#include <cstdint>
#include <string>

// Sorts the input list by the key named in the argument after argument iarg
// of option iopt (Julian date when there is none) and advances iarg over it.
// Failures report themselves and set error (1 empty list, 3 unknown key,
// 999 unreadable keyword).
void miqsortolist(const std::string &line, std::int32_t &iopt, std::int32_t &narg, std::int32_t &iarg, int &error);
