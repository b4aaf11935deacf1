#pragma once
// The astrometric kernel: angle-unit factors and calendar constants
// (karven_precession), precession matrices, rotations of spherical
// positions through direction cosines, the galactic frame and the change
// from FK4 B1950.0 to FK5 J2000.0.
//
// Angles are radians, epochs years, Julian dates days. A rotation matrix is a
// karven_mat3 (element (i, j) at m[j - 1][i - 1]) applied as M v to the
// direction cosines v = (cos b cos l, cos b sin l, sin b).
#include "karven/core/record_types.h"

// Fills karven_precession; the readers of the constants do not call it.
void misetupprec();

// Precession matrix of the Newcomb model between two Besselian epochs.
void miprecold(double epoch_from, double epoch_to, karven_mat3 &matrix);
// IAU 1976 precession matrix between two Julian dates and its transpose
// (the way back). inverse may be a scratch matrix.
void miprecnew(double jd_from, double jd_to, karven_mat3 &matrix, karven_mat3 &inverse);

// Rotates one position by the matrix: the longitude comes out in [0, 2 pi),
// the latitude in [-pi/2, pi/2]; a vector at a pole gives longitude 0. The
// outputs may be the inputs.
void mitrc(const karven_mat3 &matrix, double lon, double lat, double &newlon, double &newlat);
// Direction cosines of a position, and the position of a vector (not
// normalised first; x = y = 0 gives longitude 0 and latitude +-pi/2).
void micuv(double lon, double lat, double &x, double &y, double &z);
void miuvc(double x, double y, double z, double &lon, double &lat);
// out = transpose of in (two distinct matrices).
void mitrmat1(const karven_mat3 &in, karven_mat3 &out);
void mitrmat2(const karven_mat3 &in, karven_mat3 &out);

// The galactic frame on the B1950.0 equator: galactic to B1950.0 (gb) and
// back (bg), the IAU 1976 precession B1950.0 -> J2000.0 (pnbj) and back
// (pnjb), J2000.0 equatorial to galactic (tjg) and back (tgj).
void migaleq(karven_mat3 &gb, karven_mat3 &bg, karven_mat3 &pnbj, karven_mat3 &pnjb, karven_mat3 &tjg,
             karven_mat3 &tgj);
// Sexagesimal value to radians: unit +-1 hours, +-2 degrees, else 0. The
// result is negative for a negative whole part, or a zero whole part with a
// negative unit code.
double mihdtorad(int unit, int whole, int minutes, double seconds);

// FK4 B1950.0 position to FK5 J2000.0 at the epoch of observation; with
// eterms non-zero the E-terms of aberration are taken out.
void j2000e(double ra1950, double dec1950, int eterms, double epoch, double &ra2000, double &dec2000);
// The same, with the galactic coordinates of both positions.
void j2000eg(double ra1950, double dec1950, int eterms, double epoch, double &l1950, double &b1950,
             double &ra2000, double &dec2000, double &l2000, double &b2000);
