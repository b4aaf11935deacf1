#pragma once
// Small grid and vector utilities. Grids: element (i, j, k) (column, row,
// plane, from 1) of a grid of nx columns and nxy values per plane is at
// offset + i + nx (j-1) + nxy (k-1) (1-based). A grid value v is blanked when
// lo <= v <= hi or when it is not a number.
#include <span>

// a4(s4 + i) = a8(s8 + i) as 4-byte reals, i = 1..n; nothing for n <= 0.
void mir8tor4v(std::span<const double> a8, std::span<float> a4, int s8, int s4, int n);
// The element (i, j, k) of a 4-byte or 8-byte grid.
float mirgvr4(std::span<const float> grid, int offset, int nx, int nxy, int i, int j, int k);
double mirgvr8(std::span<const double> grid, int offset, int nx, int nxy, int i, int j, int k);
// a(offset + nx (j-1) + i) -= b(nx (j-1) + i) over columns i1..i2 of rows
// j1..j2, blanked values of a kept.
void misub2(std::span<double> a, std::span<const double> b, int offset, int nx, double lo, double hi, int i1, int j1,
            int i2, int j2);
// Transposes the plane of nx x ny 4-byte values at offset + 1 in place (the
// old columns become the rows), exchanges nx and ny and the five values of
// the two axes. error: 0, or the allocation status with "transpMap4: Can't
// allocate workspace" (the map unchanged); 1 when the plane does not fit.
void mitranspmap4(std::span<float> map, int offset, int &nx, int &ny, int n, std::span<double, 5> axis1,
                  std::span<double, 5> axis2, int &error);
// xmin <= x(index) <= xmax and ymin <= y(index) <= ymax (index from 1).
bool mixyrange(std::span<const double> x, std::span<const double> y, double xmin, double xmax, double ymin,
               double ymax, int index);
