#pragma once
// Members of the program's quicksort family (sort_kernel.h): each sorts the first n keys
// (positions 1..n, or offset+1..offset+n) in place, ascending, and moves its companion vectors
// exactly as the keys; nothing else changes. n is cut to what the vectors hold; n < 2 changes
// nothing.
#include <cstdint>
#include <span>

// Key: the second vector; companion a.
void miqsortxy(std::span<double> a, std::span<double> key, std::int64_t n);
// Key x over positions offset+1..offset+n, companion y over the same range; then reports
// "qsortXY2_X: XY data sorted according to X".
void miqsortxy2_x(std::span<double> x, std::span<double> y, std::int64_t offset, std::int64_t n);
// Key x; companions y and s (one value each).
void miqsortxys_x(std::span<double> x, std::span<double> y, std::span<double> s, std::int64_t n);
// Key x; companions y, s and w.
void miqsortxysw_x(std::span<double> x, std::span<double> y, std::span<double> s, std::span<double> w,
                   std::int64_t n);
// Key x (8-byte reals); companion iv (4-byte integers).
void miqsortr8i4_r8(std::span<double> x, std::span<std::int32_t> iv, std::int64_t n);
// Keys iv (4-byte integers), no companion.
void miqsort_i(std::span<std::int32_t> iv, std::int64_t n);
