#pragma once
// The crossing test of a point against a closed polygon, shared by the
// maths library's gr8_in, the plotting library's polygon and the program's
// polygon selections. Inline so that each caller's loop is compiled with its
// own notion of a flat side.
#include <cstdint>

// Sides i = 0 .. n-1 run from (x[i], y[i]) to (x[i+1], y[i+1]); the tables
// repeat vertex 1 after the last one, and dx[i], dy[i] are the side
// increments. (xmin, xmax, ymin, ymax) is the bounding box. flat(v) tells
// when a side's x increment, or its slope, counts as zero. True when the
// point lies inside, on a side or on a vertex: a horizontal ray towards
// decreasing x counts the sides it crosses, both ends of a side's y range
// included, so a ray through a vertex counts both sides that meet there.
template <class Flat>
inline bool qmath_polygon_inside(double x, double y, std::int64_t n, const double *px, const double *py,
                                 const double *pdx, const double *pdy, double xmin, double xmax, double ymin,
                                 double ymax, Flat flat) {
    if (x < xmin || x > xmax || y < ymin || y > ymax) return false;
    std::int64_t count = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double xi = px[i], yi = py[i];
        if (x == xi && y == yi) return true;
        const double ynext = py[i + 1];
        if (!((y >= yi && y <= ynext) || (y >= ynext && y <= yi))) continue;
        const double dx = pdx[i];
        if (flat(dx)) {  // vertical side
            if (xi < x) ++count;
            else if (xi == x) return true;
            continue;
        }
        const double s = pdy[i] / dx;
        if (flat(s)) {  // horizontal side: never a crossing
            const double xnext = px[i + 1];
            if ((x >= xi && x <= xnext) || (x >= xnext && x <= xi)) return true;
            continue;
        }
        const double xc = (y - yi) / s + xi;
        if (xc < x) ++count;
        else if (xc == x) return true;
    }
    return (count & 1) != 0;
}
