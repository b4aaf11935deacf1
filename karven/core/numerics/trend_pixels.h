#pragma once
// The pixels of a subfield of one grid plane that a baseline trend is
// fitted to: every valid pixel, or those of the current base range.
#include <cstdint>
#include <span>

// Selects the pixels of the columns i1..i2 of the rows j1..j2 of the plane
// after offset (row length nx) that are not blanked (a value in [lo, hi] or
// not a number), by the base-range mode: all of them (no base range), those
// of the column ranges (mode 1), or those of the base-range mask (modes 2
// to 4, through miseltrndrgbrpo). Each selected pixel appends its
// coordinates x0 + dx (i - 1), y0 + dy (j - 1) and its value to xo, yo, vo
// (whose common size is the capacity) and counts. Flags: 1 no column ranges,
// a mask too small or the outputs full; 4 outputs full in the mask modes;
// 6 an unknown mode.
void miseltrndrg(std::span<const double> grid, std::span<double> xo, std::span<double> yo, std::span<double> vo,
                 std::int64_t offset, std::int64_t nx, std::int64_t i1, std::int64_t j1, std::int64_t i2,
                 std::int64_t j2, double x0, double y0, double dx, double dy, double lo, double hi,
                 std::int64_t &count, int &flag);
// The mask modes: adds the pixels whose mask element is 1.
void miseltrndrgbrpo(std::span<const double> grid, std::span<double> xo, std::span<double> yo, std::span<double> vo,
                     std::int64_t offset, std::int64_t nx, std::int64_t i1, std::int64_t j1, std::int64_t i2,
                     std::int64_t j2, double x0, double y0, double dx, double dy, double lo, double hi,
                     std::int64_t &count, int &flag);
