#pragma once
// Julian dates of calendar dates and times, and differences of consecutive
// values.
#include <cstdint>
#include <span>

// Julian date of the date and time (the second may carry a fraction and
// exceed 59), with the calendar correction from 15 October 1582 on.
double miutdtojd(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t hour, std::int32_t minute,
                 double second);
// dx(i) = x(i0 + i + 1) - x(i0 + i), i = 1..n. i0 + n not below the size
// of x (or n beyond dx): "diff2: Dimension ERROR !", ier 1; n < 1: "diff2:
// ERROR ! nDat = " n+1, ier 2. Nothing is computed when ier is set, also on
// entry.
void midiff2(std::span<const double> x, std::int64_t i0, std::int64_t n, std::span<double> dx, int &ier);
