#pragma once
// Medians by sorting: vectors of up to 10 values go through the binary
// insertion sort, longer ones through the quicksort (sort.h); an even count
// averages the two middle values in extended precision, stored once at the
// precision of the result.
#include <cstdint>
#include <span>

// Median of x(1..n), which comes back sorted (not touched for n = 1). n < 1
// changes nothing.
void mimedian1(std::span<double> x, std::int64_t n, double &med);
// Median of the min(n, m) smallest values of x(1..n) (x sorted); m < 1
// sorts x and leaves med as it was.
void mimedian12(std::span<double> x, std::int64_t n, std::int64_t m, double &med);
// 4-byte mimedian1.
void mimedian14(std::span<float> x, std::int64_t n, float &med);
// Median of x(1..n) already sorted ascending; n < 1 changes nothing.
void mimedian2(std::span<const double> x, std::int64_t n, double &med);
// Median and one-sided rms of the range k+1..k+n, on a copy. The rms is
// taken from the side below the median unless the side above has the
// smaller mean square or the side below has fewer than three values (see
// the implementation). A copy that cannot be had: "medianRMS0: Can't
// allocate medianV", flag = the allocation status; otherwise flag 0 (not
// touched for n = 1).
void mimedianrms0(std::span<const double> x, std::int64_t k, std::int64_t n, double &med, double &rms, int &flag);
// The same over the values that pass the blanking window; none: "medianRMS3:
// Only blanked data !", flag 1.
void mimedianrms3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &med,
                  double &rms, int &flag);
