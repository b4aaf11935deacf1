#pragma once
// Lists of positions held as parallel arrays of 8-byte reals: rotation,
// reprojection, matching of two lists, and selection inside a box. Ranges
// are 1-based: elements s+1 .. e, or s+1 .. s+n.
#include <cstdint>
#include <span>

#include "karven/core/record_types.h"

// Rotate (x, y) of elements s+1 .. s+n by the angle (degrees): x' = c x +
// s y, y' = c y - s x. A value inside (lo, hi) or not a number is blanked:
// its partner becomes the blanking value (in place), or both outputs do.
// An angle below 1e-35 in magnitude changes nothing ("ROTATION too small").
void mirotxy1(std::span<double> x, std::span<double> y, std::int64_t s, std::int64_t n, double blank, double lo,
              double hi, double angle);
void mirotxy2(std::span<const double> x, std::span<const double> y, std::span<double> xout, std::span<double> yout,
              std::int64_t s, std::int64_t n, double blank, double lo, double hi, double angle);
// Absolute positions s+1 .. e, in arcseconds, into the system of the matrix
// (the plain product M v), in place and in degrees; for system codes above
// 9 (offsets) the longitude lies in [-180, 180].
void mireprojxy(std::span<double> longitude, std::span<double> latitude, std::int64_t s, std::int64_t e,
                const karven_mat3 &matrix, int code);
// Shifts list A (sA+1 .. eA) onto list B (sB+1 .. eB) by the mean
// difference of every pair closer than the tolerances (both strictly).
void mishpos1(std::span<double> xa, std::span<double> ya, std::span<const double> xb, std::span<const double> yb,
              std::int64_t sa, std::int64_t ea, std::int64_t sb, std::int64_t eb, double tolerance_x,
              double tolerance_y, double &shift_x, double &shift_y, std::int32_t &count);
// The same over the whole lists 1 .. na and 1 .. nb.
void mishpos2(std::span<double> xa, std::span<double> ya, std::span<const double> xb, std::span<const double> yb,
              std::int64_t na, std::int64_t nb, double tolerance_x, double tolerance_y, double &shift_x,
              double &shift_y, std::int32_t &count);
// Every matching pair of the lists A (1 .. na) and B (1 .. nb): the mean
// position and both values, as long as the outputs have room; then
// "xyFcfNb1: ..." and the pairs found so far.
void mixyfcfnb1(std::span<const double> xa, std::span<const double> ya, std::span<const double> va,
                std::span<const double> xb, std::span<const double> yb, std::span<const double> vb,
                std::span<double> xout, std::span<double> yout, std::span<double> vaout, std::span<double> vbout,
                std::int64_t na, std::int64_t nb, std::int32_t &count, double tolerance_x, double tolerance_y);
// Keeps, in place and in order, the elements s+1 .. n whose x and y lie
// within the box (bounds included), moving x, y and the value lists
// together; n becomes s plus their number. None kept or n < 1: flag 1.
void miselxybh(std::span<double> x, std::span<double> y, std::span<double> b, std::span<double> h, std::int64_t s,
               std::int64_t &n, double xmin, double xmax, double ymin, double ymax, int &flag);
void miselxys(std::span<double> x, std::span<double> y, std::span<double> v, std::int64_t s, std::int64_t &n,
              double xmin, double xmax, double ymin, double ymax, int &flag);
