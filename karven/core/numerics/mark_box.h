#pragma once
// Marks a sub-field of a regular grid on the current plot.
#include <cstdint>

// Draws the rectangle of the columns i1..i2 and rows j1..j2 of a grid whose
// pixel (1, 1) lies at (x0, y0) and whose increments are dx, dy, through
// the plotting library's DRAW commands in user coordinates. Plotting errors
// are cleared and ignored.
void mimarkbox(double x0, double y0, double dx, double dy, std::int32_t i1, std::int32_t j1, std::int32_t i2,
               std::int32_t j2);
