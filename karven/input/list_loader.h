#pragma once
// The observation-list loader: a list file named by the command's arguments appended to the
// input list (or to the OFF list), and the release of the antenna traces.
#include <cstdint>
#include <string>
#include <string_view>

// Loads the list file named from argument iarg + 1 of option iopt of the command on the unit,
// taken from the directory; error non-zero on failure (reported, "loadList: ...").
void miloadlist(int unit, std::string_view directory, std::int32_t directory_length, double blankv,
                std::int32_t &iopt, std::int32_t &iarg, const std::string &line, int &error);
// mcdapsdealloc (releases the antenna traces): karven/input/traces.h.
