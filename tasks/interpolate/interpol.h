#pragma once
// The interpolation task's resampling of one spectrum onto a new regular
// axis: an output channel that contains no input channel centre takes the
// linear interpolation at its centre, otherwise the mean of the piecewise
// linear interpolant over its width.
#include <cstdint>
#include <span>

// Channel k of an axis has the coordinate value + increment*(k - reference).
// Input channels outside 1..ny that the ends of the window reach take the
// value of the nearest end channel. Requires y increment not 0.
void interpolate(std::span<float> out, std::int64_t nx, double xinc, double xref, double xval,
                 std::span<const float> in, std::int64_t ny, double yinc, double yref, double yval);

// Position, in input channels, of output channel k, rounded to REAL*4.
float interpol_position(std::int64_t k, double xinc, double xref, double xval, double yinc,
                        double yref, double yval);

// True when the first and last output channels lie within the input's
// channel centres 1..ny (with a tolerance of 1e-7).
bool interpol_inside(std::int64_t nx, double xinc, double xref, double xval, std::int64_t ny,
                     double yinc, double yref, double yval);
