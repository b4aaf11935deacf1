#pragma once
// Binning of scattered (x, y) samples on regular cells.
#include <span>
#include <string_view>

// Counts the n samples in the cells of a grid laid over the limits x1..x2,
// y1..y2 with the cell sizes read from the option line after column i2 (the
// word "p..." followed by dx and dy): nx = NINT((x2-x1)/dx + 0.5) + 1, ny
// likewise; cell (c, r) (from 0) is grid element off + r nx + c (0-based).
// Interior cells hold x1 + c dx <= x < x1 + (c+1) dx (mirrored for a negative
// dx) and y1 + r dy <= y < y1 + (r+1) dy; the last column counts the samples
// on the far X limit, the top row those within 1.0e-35 below y2. X and Y come
// back sorted by Y. error: 1 no samples, 2 no limits or a zero X size, 3 a
// zero Y size, 4 an unknown option word, 5 no cell sizes, 6 grid too small,
// 1 a cell outside the grid; the number reader's codes as they come.
void mibin2(std::span<double> x, std::span<double> y, std::span<double> grid, int off, int n, int &nx, int &ny,
            int &nxy, double x1, double x2, double &dx, double y1, double y2, double &dy, std::string_view line,
            int &i1, int &i2, int &error);

// Lays a common grid (edges at half-integer multiples of dx, dy) over two
// lists sorted by Y and returns, for every cell holding samples of both, the
// mean value of each list (v1out, v2out) and their number ncells. An empty
// list ends it through the extremes' message ("mnMx1R8: No data !"), ncells
// untouched. When the outputs are full: "fcfBin: Output buffers too small !"
// and the cells found so far.
void mifcfbin(std::span<const double> x1, std::span<const double> y1, std::span<const double> v1,
              std::span<const double> x2, std::span<const double> y2, std::span<const double> v2, int n1, int n2,
              std::span<double> v1out, std::span<double> v2out, int &ncells, double dx, double dy);
