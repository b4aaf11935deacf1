#pragma once
// Statistics of plain vectors and the on-off estimate of one receiver pixel
// of the gridded data. Ranges: n values after offset k (elements k+1..k+n,
// 1-based); blanking window as in blanking.h. Flags are set on failure and
// never cleared.
#include <cstdint>
#include <span>

// Noise rms from the non-positive values of x(1..n): sqrt(2 s / (2m - 1)),
// s their sum of squares and m their number. n <= 0 or m <= 1: "rmsNeg0: No
// usable data !" (flag 1); s <= 1.0e-35: "rmsNeg0: No noise in the data !"
// (flag 2). rms is computed only while the flag is 0; on failure it holds s.
void mirmsneg0(std::span<const double> x, std::int64_t n, double &rms, int &flag);
// Mean, rms, sum and number of the counted values of the range. None (or
// n <= 0): mean 0, "meanRMSsum4: Only blanked data !", flag 1.
void mimeanrmssum4(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                   double &rms, double &sum, std::int64_t &count, int &flag);
// Extremes of the counted x and, independently, of the counted y of the
// range (start values 1.0e38 and -1.0e37 kept where nothing counts).
// n < 1: "xyMnMx8: No data !", flag 1.
void mixymnmx8(std::span<const double> x, std::span<const double> y, std::int64_t k, std::int64_t n, double lo,
               double hi, double &xmin, double &xmax, double &ymin, double &ymax, int &flag);
// The on-off result of receiver pixel irp (its position among the pixels in
// use) of the gridded data: rows (subscans) within the beam distance of the
// first subscan's offset are ON, the others OFF; prints the mean signal
// difference and the mean rms of both groups. work holds ndrp values.
void mirmsoo(std::span<const double> data, std::span<double> work, std::int64_t lhead, std::int64_t nx,
             std::int64_t ny, std::int64_t nz, std::int64_t nd, std::int64_t ndrp, double blank, double lo, double hi,
             bool timeseries, bool listing, std::int64_t irp, double clip, int &flag);
