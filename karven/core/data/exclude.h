#pragma once
// EXCLUDE: removal of entries from the input observation list by one criterion, and of
// blanked values from a data buffer.
#include <cstdint>
#include <span>
#include <string>

// Parses the criterion from argument karven_defs.iarg on (narg arguments), decides every entry,
// then closes the gaps so that the kept entries stay in order and reports. error: 0, or the
// code of the criterion's refusal (1 to 11), the status of a routine that stopped the pass, or
// 999 when an argument could not be read. A refused or stopped command leaves the list as it
// was; the list's variables are defined again on every path after the pass.
void miexclinlist(const std::string &line, int &error);

// Keeps, in their order, the n data values after the lhead header values that lie outside
// [low, high] (values that are not numbers go too); n becomes their number. None: "exclBlanks:
// No data !", error 1, n 0.
void miexclblanks(std::span<double> values, std::int32_t lhead, std::int32_t &n, double low, double high,
                  int &error);
