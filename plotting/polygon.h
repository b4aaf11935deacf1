#pragma once
// The plotting library's current user polygon, the region that its MEAN and
// MASK commands and the program's selections work inside or outside of.
#include <array>
#include <cstdint>
#include <span>

// A polygon of at most 999 vertices in user coordinates. Entries 1..nxy of
// x and y are the vertices and entry nxy+1 repeats vertex 1; dx(i), dy(i)
// run from vertex i to vertex i+1 (side nxy back to vertex 1). The fields
// x_outside .. y_max follow each other so that they form the bounding-box
// record of the maths library's gr8_in (the first field is not read there),
// and x, y, dx, dy form its four-column table with 1,000 rows.
struct kurvo_polygon {
    static constexpr int capacity = 1000;   // slots of each table
    static constexpr int max_vertices = 999;
    std::array<double, capacity> x{};
    std::array<double, capacity> y{};
    std::array<double, capacity> dx{};
    std::array<double, capacity> dy{};
    double x_outside{};  // an abscissa left of the polygon
    double x_min{};
    double x_max{};
    double y_min{};
    double y_max{};
    std::int32_t nxy{};  // vertices; fewer than 3 is no polygon
};

namespace kurvo_poly {
// The current polygon (no polygon at start).
extern constinit kurvo_polygon gpoly;
}  // namespace kurvo_poly

// True when there is no usable current polygon (fewer than three vertices).
bool kurvo_poly_isnull();
// Copies the current polygon whole into poly.
void kurvo_poly_get(kurvo_polygon &poly);
// The current polygon, read in place (for loops over many points).
const kurvo_polygon &kurvo_poly_current();
// Makes the vertices the current polygon and completes it. More than 999
// vertices, or x and y of different lengths: error set, the polygon
// unchanged. Empty vertex lists leave no polygon. The POLY% variables are
// the POLYGON command's business.
void kurvo_poly_set(std::span<const double> x, std::span<const double> y, bool &error);
// Completes a polygon from x(1..nxy), y(1..nxy): the closing vertex, the
// side increments, the bounding box and x_outside.
void kurvo_poly_complete(kurvo_polygon &poly);
