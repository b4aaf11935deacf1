#pragma once
// Conversions of whole position buffers between coordinate systems, in
// place: galactic and equatorial (B1950.0 frame, no precession) for
// absolute positions and offsets about a centre, and horizontal offsets to
// equatorial offsets at a map epoch.
//
// The galactic conversions take elements i0 + 1 ... i0 + n of both arrays
// (as far as the arrays reach) in the data unit, with f the factor unit to
// radian and g radian to unit, and the centre (x0, y0) in the same unit;
// kind 1 absolute positions, 2 offsets added to the centre as they are, 3
// offsets whose longitude part is measured on the sky. Offsets come out in
// (-180, 180] degrees of longitude difference, a right ascension (absolute
// or of the centre) in [0, 360) degrees. An element whose x or y lies in the
// blanking window [bvmn, bvmx], or is not a number, is left as it is.
#include <cstdint>
#include <span>

#include "karven/core/record_types.h"

// Galactic to equatorial; sp, cp: sine and cosine of 27.4 degrees.
void milb2rd(std::span<double> x, std::span<double> y, std::int64_t i0, std::int64_t n, int kind, double f,
             double g, double &x0, double &y0, double sp, double cp, double bvmn, double bvmx);
// Equatorial to galactic. Offsets about a centre of negative right
// ascension are refused: "RDLB: R.A. of map centre < 0 !", status 3,
// nothing changed.
void mird2lb(std::span<double> x, std::span<double> y, std::int64_t i0, std::int64_t n, int kind, double f,
             double g, double &x0, double &y0, double sp, double cp, double bvmn, double bvmx, int &status);

// Horizontal offsets (arcseconds) of receiver pixels k1 ... k2 (n samples
// each after i0 header values; sidereal times, seconds, one per sample
// shared by the pixels) into equatorial offsets about the output centre
// (radians, epoch of the map) at the map epoch. The input centre (radians,
// at epochc of karven_coord) is the map's centre; it is precessed to the
// map epoch when the two differ. An epoch of 0 or less takes epochc. Writes
// the date direction matrix, the precession matrices and epochc/jdc of
// karven_coord and karven_ang. Samples with a blank or non-numeric x, y or
// sidereal time, and samples whose centre is at the zenith (reported once)
// are left as they are.
void miaerd(std::span<const double> st, std::span<double> x, std::span<double> y, std::int64_t i0, int k1, int k2,
            std::int64_t n, double bvmn, double bvmx, karven_mat3 &date_matrix, const karven_mat3 &map_matrix,
            double &jd, double &epoch, double ra_out, double dec_out, double &ra_in, double &dec_in);
