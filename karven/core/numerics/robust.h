#pragma once
// Straight-line fits that minimise the sum of absolute deviations: a line
// with intercept (y = a + b x), a line through the origin in the vertical
// residual (y = b x) and one in the perpendicular distance. One search for
// all: a least-squares start with its scatter sigma, an outward bracket of
// the slope in steps from 3 sigma, then halving of the bracket on the sign of
// a slope function down to 0.01 sigma. abdev is the mean absolute vertical
// residual at the last slope evaluated.
//
// Flags: 1 no data, 3 a vanishing least-squares denominator, or the
// allocation status of the work vector; mimedfit1, mimedfitb24 and
// mimedfitb28 set the flag to 0 once their work vector is obtained.
#include <cstdint>
#include <span>

// Slope functions at slope b: the sum of x(i) (for mirofunc3 the
// perpendicular weights (x + b y) / sqrt(b^2 + 1)) signed by the residuals
// that are not negligible, and abdev, the sum of absolute residuals.
// mirofunc and mirofunc4 take the intercept a as the median of y - b x
// (through the work vector of n values, which is reordered).
double mirofunc(std::span<const double> x, std::span<const double> y, std::span<double> work, std::int64_t n,
                double &a, double &abdev, double b);
double mirofunc2(std::span<const double> x, std::span<const double> y, std::int64_t n, double &abdev, double b);
double mirofunc3(std::span<const double> x, std::span<const double> y, std::int64_t n, double &abdev, double b);
float mirofunc4(std::span<const float> x, std::span<const float> y, std::span<float> work, std::int64_t n, float &a,
                float &abdev, float b);

// y = a + b x. "medFit1: No data !", "medFit1: DENOMIN = 0 !", "medFit1:
// Can't allocate memory for MEDIAN".
void mimedfit1(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b,
               double &abdev, int &flag);
// y = b x, the search starting at b = 1 ("medFit3: ..." messages).
void mimedfit3(std::span<const double> x, std::span<const double> y, std::int64_t n, double &b, double &abdev,
               int &flag);
// y = b x in perpendicular distance ("medFit4: ..."); a stage of the search
// that reaches its 1000th evaluation gives up: b = 1, silently.
void mimedfit4(std::span<const double> x, std::span<const double> y, std::int64_t n, double &b, double &abdev,
               int &flag);
// As mimedfit4 ("medFit5: ..."); a returns the least-squares intercept
// (unchanged when the search gives up).
void mimedfit5(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b,
               double &abdev, int &flag);
// y = a + b x of the y that pass the blanking window, against x(i) = x0 +
// dx (i - 1): x is filled, the pairs kept are moved to the front of x and y
// in order and n returns their number (also when the fit fails). None:
// "medFitB28: No usable data !" ("medFitB24: ..."), flag 1, n unchanged.
void mimedfitb28(std::span<double> x, std::span<double> y, std::int64_t &n, double lo, double hi, double x0,
                 double dx, double &a, double &b, int &flag);
void mimedfitb24(std::span<float> x, std::span<float> y, std::int64_t &n, float lo, float hi, double x0, double dx,
                 double &a, double &b, int &flag);
// The fits of mimedfitb28 and mimedfitb24 on prepared arrays, with a work
// vector of n values. The 4-byte worker forms its sums in 8 bytes and holds
// the start, the scatter and the bracket in 4 bytes.
void mimedfitb28r(std::span<const double> x, std::span<const double> y, std::span<double> work, std::int64_t n,
                  double &a, double &b, int &flag);
void mimedfitb24r(std::span<const float> x, std::span<const float> y, std::span<float> work, std::int64_t n,
                  double &a, double &b, int &flag);
