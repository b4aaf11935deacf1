#pragma once
// The nearest points of a set of scattered points sorted by x, for the
// gridding and interpolation of scattered data.
#include <array>
#include <cstdint>
#include <span>

// The neighbours found last. Slots 1..K (index slot - 1) hold 1-based
// indices into the point set and squared distances, sorted by decreasing
// distance: slot 1 the farthest kept, slot K the nearest. Only the slots
// filled by a search are written; callers may use the others as scratch.
struct nei_t {
    static constexpr int slots = 50;
    std::array<std::int32_t, slots> index{};
    std::array<double, slots> distance{};
};
extern nei_t nei;

// Fills the K (<= 50) slots of nei with the neighbours of (x0, y0) among
// the n points (x, y), x ascending, searching outwards from index s (the
// position's own index, or the one found for x0 by the dichotomic search).
// m, the number of search slots (callers pass K - 1), is not needed. Points
// that coincide with the position are never neighbours; coincident returns
// the last one met, or 0. Mode 1 then makes sure that the neighbours do not
// all lie on one line through the position, putting the nearest point off
// that line into slot 1; mode 2 stops after the search.
void mineighbors(std::span<const double> x, std::span<const double> y, std::int64_t n, int k, int m, double x0,
                 double y0, std::int64_t s, int mode, std::int64_t &coincident);
