#pragma once
// 3x3 matrices of 8-byte reals stored by columns (m(i,j) at (i-1)+3(j-1)),
// and the point-in-polygon test.
#include <cstdint>

// Rotation matrix of the Euler angles psi, theta, phi (radians).
void eulmat(double psi, double theta, double phi, double m[9]);
// c = b . a (the second argument on the left). c may not alias a or b.
void mulmat(const double a[9], const double b[9], double c[9]);
// y = m . x
void matvec(const double x[3], const double m[9], double y[3]);
// b = transpose of a
void transp(const double a[9], double b[9]);
// b = inverse of a (no test for a singular matrix).
void matinv3(const double a[9], double b[9]);

// Point in polygon. poly is a table of 4 columns stored by columns, with
// ldpoly rows (0 means n+1): x_i, y_i, dx_i, dy_i, row n+1 repeating vertex 1.
// box holds (unused, xmin, xmax, ymin, ymax).
// True when (x,y) lies inside the polygon or on its border.
bool gr8_in(double x, double y, int32_t n, const double *poly, const double box[5], int32_t ldpoly = 0);
