#pragma once
// Tests and means against the plotting library's current user polygon.
#include <cstdint>
#include <span>

// True when (x, y) lies inside the current polygon, on a side or on a
// vertex; false without a polygon. The polygon is read in place, never
// changed. Callers ask kurvo_poly_isnull first.
bool miinsidepol(double x, double y);

// Mean of the nx x ny map g (rows after offset k; pixel (j, i) centred at
// xval + xinc (j - xref), yval + yinc (i - yref)) over the pixels inside the
// polygon (statin of karven_rmspar) or outside it, of the values outside
// the blanking window [lo, hi] above 1e-35. No polygon, or a negative value
// used: flag 1; fewer than 2 values: flag 7 and the mean unchanged.
void mimeanrgp(std::span<const double> g, std::int64_t k, std::int64_t nx, std::int64_t ny, double xref,
               double xval, double xinc, double yref, double yval, double yinc, double lo, double hi,
               double &mean, int &flag);
// The same for the mean of the square roots of the values.
void mimeansqrrgp(std::span<const double> g, std::int64_t k, std::int64_t nx, std::int64_t ny, double xref,
                  double xval, double xinc, double yref, double yval, double yinc, double lo, double hi,
                  double &mean, int &flag);
