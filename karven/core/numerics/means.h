#pragma once
// Means and rms values of ranges (n values after offset k: elements k+1..k+n,
// 1-based), plain or over the values that pass the blanking window
// (blanking.h), weighted means with a weight threshold. Sums are taken in
// element order, each partial sum rounded to the routine's precision; an rms
// is the sample form sqrt(sum (v - mean)^2 / (m - 1)) from a second pass
// after the mean. A range of one value gives that value and rms 0. Flags are
// set on failure and never cleared; a failing routine leaves its results as
// they were unless stated.
#include <cstdint>
#include <span>

// Mean of the range; 0 / n for n <= 0.
void mimean0(std::span<const double> x, std::int64_t k, std::int64_t n, double &mean);
// k + n > size: "mean1: Dimensions ERROR !" and the line "      available"
// size " required" k+n, flag 1; n <= 0: "mean1: ERROR ! nDat =" n (I3), flag 2.
void mimean1(std::span<const double> x, std::int64_t k, std::int64_t n, double &mean, int &flag);
// Mean of the counted values. n <= 0: "mean3: # of data =" n, flag 1; one
// blanked value: flag 2 (the value is the mean); none counted: flag 3, mean 0.
void mimean3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean, int &flag);
// As mimean3 with the count ("mean4: ..." messages; none counted also prints
// "mean4: Only blanked data !").
void mimean4(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
             std::int64_t &count, int &flag);
// Mean and rms of x(1..n); rms 0 and mean 0 for n <= 0.
void mimeanrms0(std::span<const double> x, std::int64_t n, double &mean, double &rms);
// As mimeanrms0; n < 1: "meanRMS1: ERROR !" and "         # of data =" n
// on the terminal, flag 1.
void mimeanrms1(std::span<const double> x, std::int64_t n, double &mean, double &rms, int &flag);
// Mean and rms of the range; n <= 0: "meanRMS2: ERROR !" and the count line, flag 1.
void mimeanrms2(std::span<const double> x, std::int64_t k, std::int64_t n, double &mean, double &rms, int &flag);
// Mean and rms of the counted values (both 0 first); none: "meanRMS3: Only
// blanked data !", flag 1.
void mimeanrms3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                double &rms, int &flag);
// 4-byte twin: the sum rounded to 4 bytes, the squares summed in 8 bytes;
// only the mean is set to 0 first. None: "meanRMS34: Only blanked data !", flag 1.
void mimeanrms34(std::span<const float> x, std::int64_t k, std::int64_t n, float lo, float hi, float &mean,
                 float &rms, int &flag);
// As mimeanrms3 with the count of values used and without messages.
void mimeanrms4(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                double &rms, std::int64_t &count, int &flag);
// rms of the residuals y(i) - b x(i) - a; 0 for n <= 1.
void mimeanrms1su1(std::span<const double> x, std::span<const double> y, std::int64_t n, double a, double b,
                   double &rms);
// mean and rms of y(i) - b x(i); n <= 0 gives mean y(1) and rms 0; rms 0 for n = 1.
void mimeanrms1su2(std::span<const double> x, std::span<const double> y, std::int64_t n, double b, double &mean,
                   double &rms);
// sum x / sum w over the first n pairs, or the default when sum w < wmin or
// sum w is 0.
void mcmeanw(std::span<const double> x, std::span<const double> w, std::int64_t n, double wmin, double fallback,
             double &result);
// As mcmeanw over the nbest pairs of smallest x; for n >= 2 the pairs are
// sorted in place by ascending x, carrying w.
void mcmeanw2(std::span<double> x, std::span<double> w, std::int64_t n, std::int64_t nbest, double wmin,
              double fallback, double &result);
