#pragma once
// Typed copies, reversals of vectors and of grid rows, clearing of signal
// and weight work arrays, the swap of two values, the positions of the
// extremes of a vector, absolute values of data and the half sizes of the
// sub-field of a two-dimensional fit. Vectors are 1-based; counts are cut to
// what the vectors hold.
#include <cstdint>
#include <span>

// dst(i) = src(i), i = 1..n.
void micpi4tor8v(std::span<const std::int32_t> src, std::span<double> dst, std::int64_t n);
// Truncated towards zero; values beyond the 4-byte range give its limits, a
// value that is not a number gives 0.
void micpr8toi4v(std::span<const double> src, std::span<std::int32_t> dst, std::int64_t n);
// Rounded to the nearest 4-byte real (beyond its range: infinite).
void micpr8tor4v(std::span<const double> src, std::span<float> dst, std::int64_t n);
// c(i) = a(i) - b(i).
void mifitdiff(std::span<const double> a, std::span<const double> b, std::span<double> c, std::int64_t n);
void miswopr8(double &a, double &b);
// Reverses v(k+1..k+n) in place.
void miflipvec1(std::span<double> v, std::int64_t k, std::int64_t n);
// dst(k+n+1-i) = src(k+i), i = 1..n; nothing for n < 2.
void miflipvec2(std::span<const double> src, std::span<double> dst, std::int64_t k, std::int64_t n);
// Turns every nx x ny plane upside down: plane p (0..np-1) of receiver pixel
// r (0..nrp-1) starts after k + r pixel_stride + p plane_stride.
void miflipy4(std::span<float> data, std::int64_t k, std::int64_t nx, std::int64_t ny, std::int64_t np,
              std::int64_t nrp, std::int64_t plane_stride, std::int64_t pixel_stride);
// Zero the first p q signals and q weights. Counts beyond the sizes:
// "initSW4: ERROR !" ("initSW8: ERROR !"), and only what fits is cleared.
// report: "initSW4: SIGNALS and WEIGHTS initialized".
void miinitsw4(std::span<float> signals, std::span<float> weights, std::int64_t p, std::int64_t q, bool report);
void miinitsw8(std::span<double> signals, std::span<double> weights, std::int64_t p, std::int64_t q, bool report);
// Extremes of v(1..n) and their first positions (1 for n < 2).
void mivecextr1(std::span<const double> v, std::int64_t n, double &vmin, double &vmax, std::int64_t &imin,
                std::int64_t &imax);
// |v| for the values of the range outside [lower, upper]; k + n beyond the
// data: "abs: ERROR !", flag 1, nothing changed.
void miabs(std::span<double> data, std::int64_t k, std::int64_t n, double lower, double upper, int &flag);
// Half sizes hx, hy in pixels of the sub-field of a fit on a grid of nx x ny
// pixels of size dx x dy: from the field width when it is given, else from
// 2 (small) or 3 resolutions. "fitSubf: FIELD too small !" (flag 1),
// "fitSubf: Resolution (BEAM or SEEING) unknown !" (flag 2).
void mifitsubf(std::int64_t nx, std::int64_t ny, double dx, double dy, double resolution_x, double resolution_y,
               double field, std::int64_t &hx, std::int64_t &hy, bool small, int &flag);
