#pragma once
// Row and column profiles of a grid plane of nx x ny pixels after offset k
// (pixel (i, j) at k + (j-1) nx + i, 1-based; column i at x0 + (i-1) dx, row
// j at y0 + (j-1) dy). A value v is blanked when lower <= v <= upper (or not
// a number). Y mode (ymode true): one profile value per row; X mode: one
// per column.
#include <span>

// The mean of the unblanked pixels of each row (Y mode) or column (X mode),
// with clip also clipmin <= v <= clipmax; the blanking value where none
// counts. Sums and counts in the twin's precision. A profile shorter than
// ny (nx): "avRGxy8: Buffer for averaged columns too small" ("... rows too
// small"), the required and available sizes, error 1 (2); nothing written.
void miavrgxy4(std::span<const float> grid, std::span<float> profile, int k, int nx, int ny, float blank, float lower,
               float upper, bool ymode, bool clip, float clipmin, float clipmax, int &error);
void miavrgxy8(std::span<const double> grid, std::span<double> profile, int k, int nx, int ny, double blank,
               double lower, double upper, bool ymode, bool clip, double clipmin, double clipmax, int &error);
// Adds the line a + b position (position of the row in Y mode, of the column
// in X mode) to every unblanked pixel, after the line "        along cols:"
// ("        along rows:") with its values at the two ends.
void miadrgxy8(std::span<double> grid, int k, int nx, int ny, double lower, double upper, double x0, double y0,
               double dx, double dy, bool ymode, double a, double b);
