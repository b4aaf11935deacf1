#pragma once
// Minimum, maximum, or both, of a range of an array: n values after offset k
// are the elements k+1 .. k+n (1-based). The windowed routines skip blanked
// values (see blanking.h); the others take every value but one that is not a
// number. Routines that do not start from the first value start their
// running minimum at 1.0e38 and their running maximum at -1.0e37, which are
// also the results when no value counts. Routines without a size check take
// only the part of the range that x holds; the size checks compare k + n
// with the size of x.
//
// Without positions, a running extreme is replaced by every value that is
// not beyond it (equal values too); with positions only by a value strictly
// beyond it, so the first occurrence wins. Error flags are set on failure
// (with the message given) and never cleared; on failure the results are
// left as they were unless stated.
#include <cstdint>
#include <span>

// Minimum of the range; 1.0e38 when n <= 0.
void mimn0(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin);
// n < 1: "mn1: No data !", flag 1; k + n > size: "mn1: ERROR !", flag 2.
void mimn1(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin, int &flag);
// Windowed; n < 1: "mn2: No data !", flag 1.
void mimn2(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmin, int &flag);
// Windowed minimum of an nx x ny x nz block after k and the block indexes
// (i, j, l) of its first occurrence (left as they were when nothing counts).
// A count below 1: "mn3r8: No data !" ("mn3r4: ..."), flag 1.
void mimn3r8(std::span<const double> x, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t nz, double lo,
             double hi, std::int64_t &i, std::int64_t &j, std::int64_t &l, double &xmin, int &flag);
void mimn3r4(std::span<const float> x, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t nz, float lo,
             float hi, std::int64_t &i, std::int64_t &j, std::int64_t &l, float &xmin, int &flag);
// Lowest mean of w consecutive values among x(1..n), the run being
// x(i1..i2), the earliest winning a tie. n < 1: "mnBin: No data !" (flag 1);
// w < 1: "mnBin: BIN = 0 !" (flag 2); n < w: the line "mnBin: # data" n
// " bin" w on the terminal only (flag 3). Nothing is computed while the flag
// is set, also when it was set on entry.
void mimnbin(std::span<const double> x, std::int64_t n, std::int64_t w, std::int64_t &i1, std::int64_t &i2,
             double &mean, int &flag);
// Minimum and maximum from the first value of the range on; n < 1 reads
// nothing and changes nothing.
void mimnmx0r8(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin, double &xmax);
// Minimum and maximum of elements i1..i2 of column j of an array of nrow
// rows (first index fastest); i2 < i1 gives element (i1, j) for both.
void mimnmx0r8dim2(std::span<const double> x, std::int64_t nrow, std::int64_t i1, std::int64_t i2, std::int64_t j,
                   double &xmin, double &xmax);
// From the first value on; n < 1: "mnMx1R8: No data !" ("mnMx1R4: ..."), flag 1.
void mimnmx1r8(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmin, double &xmax, int &flag);
void mimnmx1r4(std::span<const float> x, std::int64_t k, std::int64_t n, float &xmin, float &xmax, int &flag);
// Windowed; n < 1: "mnMx2R8: No data !" ("mnMx2R4: ..."), flag 1, results untouched.
void mimnmx2r8(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmin,
               double &xmax, int &flag);
void mimnmx2r4(std::span<const float> x, std::int64_t k, std::int64_t n, float lo, float hi, float &xmin,
               float &xmax, int &flag);
// As mimnmx2r8 with the number of counted values; n < 1: "mnMx3R8: No data !", flag 1.
void mimnmx3r8(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, std::int64_t &count,
               double &xmin, double &xmax, int &flag);
// As mimnmx3r8 without a failure: n <= 0 gives count 0 and the start values.
void mimnmx4r8(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, std::int64_t &count,
               double &xmin, double &xmax);
// Extremes of a grid of nx columns and ny rows after k with the grid
// positions (column, row) of their first occurrences. nx or ny <= 0:
// "mnMxRG48: No data !" (flag 1); nx * ny + k > size: "mnMxRG48: ERROR !"
// (flag 2); both are checked, and nothing is computed while the flag is set.
void mimnmxrg48(std::span<const double> x, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t &imin,
                std::int64_t &jmin, std::int64_t &imax, std::int64_t &jmax, double &xmin, double &xmax, int &flag);
// Windowed extremes over columns i1..i2 and rows j1..j2 of a grid of nx columns after k.
void mimnmxsub2(std::span<const double> x, std::int64_t k, std::int64_t nx, std::int64_t i1, std::int64_t j1,
                std::int64_t i2, std::int64_t j2, double lo, double hi, double &xmin, double &xmax);
// Maximum of the range; -1.0e37 when n <= 0.
void mimx0(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmax);
// n < 1: "mx1: No data !", flag 1; k + n > size: "mx1: ERROR !", flag 2.
void mimx1(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmax, int &flag);
// Windowed, replaced only by a larger value; n <= 0: "mx2: No data !", flag 1.
void mimx2(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmax, int &flag);
// Maximum and the absolute index k + p of its first occurrence (0 when no
// value exceeds -1.0e37). n <= 0: "mx4: No data !" (flag 1); k + n > size:
// "mx4: ERROR !" (flag 2); both are checked, nothing computed while the flag is set.
void mimx4(std::span<const double> x, std::int64_t k, std::int64_t n, double &xmax, std::int64_t &imax, int &flag);
// Windowed mimx4 without the size check; imax 0 when nothing counts. n <= 0: "mx5: No data !", flag 1.
void mimx5(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &xmax,
           std::int64_t &imax, int &flag);
