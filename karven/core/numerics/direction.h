#pragma once
// Direction cosines and small vector algebra: unit vectors of spherical
// positions and their angles, matrix-vector products, dot products,
// determinants, offsets about a centre, angles from degrees, minutes and
// seconds, the coordinates of a regular axis and the direction matrix of a
// projection. Routines ending in d take and give degrees, in r radians.
// Flags are set on failure and never cleared.
#include <cstdint>
#include <span>

#include "karven/core/record_types.h"

// v = (cos b cos l, cos b sin l, sin b).
void midirvecd(double longitude, double latitude, std::span<double, 3> v);
void midirvecr(double longitude, double latitude, std::span<double, 3> v);
// Longitude (in [0, 360) or [0, 2 pi)) and latitude of the direction vector
// v. A vector whose squared length is below 0.999999995 is not set:
// reported with its components and the angles as received, and both
// angles become 0.
void midirangd(std::span<const double, 3> v, double &longitude, double &latitude);
void midirangr(std::span<const double, 3> v, double &longitude, double &latitude);
// y = a x for the n x n matrix a read row after row as a flat array; for a
// negative n the transposed product (applied to a direction matrix stored
// by columns, a negative order gives the plain product). n = 0: "VECMAT:
// Dimension = 0 !", y unchanged. y must not share storage with x.
void mcvecmat(std::span<const double> a, std::span<const double> x, std::span<double> y, int n);
// The 3 x 3 product on a matrix of the records, as mcvecmat on its nine
// values in storage order.
void mcvecmat(const karven_mat3 &a, std::span<const double, 3> x, std::span<double, 3> y, int n);
// Sum of a(i) b(i), i = 1..n, rounded to the element type after each
// addition; 0 for n <= 0.
float midot4(std::span<const float> a, std::span<const float> b, std::int64_t n);
double midot8(std::span<const double> a, std::span<const double> b, std::int64_t n);
// Determinants by cofactor expansion.
void midet3(std::span<const double, 9> a, double &det);
void midet4(std::span<const double, 16> a, double &det);
// Longitude and latitude offsets (radians) of (l, b) in the frame whose
// origin is the centre (l0, b0).
void mideltacntr(double l, double b, double l0, double b0, double &dl, double &db);
// Angle in degrees from its parts, negative when any part is; beyond 360
// degrees: "compAngD: Angles only ge.-360 and le.360 degs !", flag 1, angle
// unchanged.
void micompangd(double degrees, double minutes, double seconds, double &angle, int &flag);
// c(i) = value + increment (i - reference), i = 1..n; a buffer smaller than
// n: "coor: Buffer for grid coordinates too small", flag 1.
void micoor(std::span<double> c, std::int64_t n, double reference, double value, double increment, int &flag);
// Direction matrix of a projection about (l0, b0) with the position angle
// (degrees) in the system for the coordinate kind (1: absolute positions,
// which refuse a rotation: "setProj2: ROTATION of absolute co-ordinate
// systems not allowed", flag 1). The angle becomes 0 when it counts as none.
void misetproj2(karven_mat3 &matrix, double l0, double b0, double &angle, int system, int kind, int &flag);
