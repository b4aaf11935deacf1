#pragma once
// Offsets about a projection centre and absolute positions on the sphere.
// A direction matrix M (built for a centre, rows: the centre, the direction
// of growing longitude, of growing latitude) takes the direction vector of
// an absolute position to that of its offsets, which are the spherical
// angles in the rotated frame. Outputs may be the input variables.
#include "karven/core/record_types.h"

// Offsets (x, y) to the absolute position: the angles of M^T v; the
// longitude lies in [0, 360) (degrees) or [0, 2 pi) (radians).
void miofftoabsd(const karven_mat3 &matrix, double x, double y, double &longitude, double &latitude);
void miofftoabsr(const karven_mat3 &matrix, double x, double y, double &longitude, double &latitude);
// The inverse: the angles of M v; an x offset above 180 (pi) is reduced by
// 360 (2 pi), so it lies in (-180, 180].
void miabstooffd(const karven_mat3 &matrix, double longitude, double latitude, double &x, double &y);
void miabstooffr(const karven_mat3 &matrix, double longitude, double latitude, double &x, double &y);
