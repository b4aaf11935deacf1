#pragma once
// Start and end of the unblanked part of a series.
#include <cstdint>
#include <span>

// Searches x over the elements offset+1 .. offset+count (1-based) for the
// first and last value v that is not blanked (blanked: low <= v <= high).
// Fewer than two such values: "findStartEnd: Only blanked data !" (error 1,
// first = last = offset+count) or "findStartEnd: Only one not blanked pixel !"
// (error 2, last = first). One sample (count 1) that is unblanked gives
// first = last without error.
void mifindstartend(std::span<const double> x, std::int64_t offset, std::int64_t count, double low, double high,
                    std::int64_t &first, std::int64_t &last, int &error);
