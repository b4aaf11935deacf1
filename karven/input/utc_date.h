#pragma once
// Dates written as year-month-day with an optional time of day.
#include <cstdint>
#include <string_view>

// Reads the UT date of the word at columns first..last of line; all parts
// start at -1, missing time parts become 0. The flag carries the status of
// the reads.
void mireautcdate(std::string_view line, int first, int last, std::int32_t &year, std::int32_t &month,
                  std::int32_t &day, std::int32_t &hour, std::int32_t &minute, double &second, int &flag);
