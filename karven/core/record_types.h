#pragma once
// Types and capacities shared by the headers of the program's global records.
//
// Field types: 4-byte integers are std::int32_t, 4- and 8-byte reals float and
// double, logicals zib_logical (the 4-byte flag the interpreter maps its
// LOGICAL variables onto), texts karven_text<N>. Tables of fixed capacity are
// std::array; tables whose length a command chooses are std::vector
// ("storages", with their own dim... length fields, which the commands keep);
// std::span fields are non-owning views ("pointers") onto a storage.
// Multi-dimensional fixed tables keep the first index fastest: element (i, j)
// of a table declared [A][B] in the comments is field[j - 1][i - 1].
// Per-pixel and per-subscan tables are indexed by pixel or subscan number
// minus one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "interpreter/variables/descriptor.h"
#include "karven/core/text.h"

// Capacities of the tables.
inline constexpr int karven_max_subscans = 600;     // subscans of a scan
inline constexpr int karven_max_rps = 3200;         // receiver pixels
inline constexpr int karven_max_fits = 3000;        // entries of the fit list
inline constexpr int karven_max_obslist = 400000;   // entries of an observation list
inline constexpr int karven_max_skydip_rps = 100;   // non-astronomy receiver pixels of a skydip

template <class T> using karven_subscan_table = std::array<T, karven_max_subscans>;
template <class T> using karven_rp_table = std::array<T, karven_max_rps>;
template <class T> using karven_fit_table = std::array<T, karven_max_fits>;
// A 3 x 3 matrix, first index fastest: element (i, j) is m[j - 1][i - 1].
using karven_mat3 = std::array<std::array<double, 3>, 3>;

#include <memory>
// Gives a record its created state again (zero, blank, false, empty), in place.
template <class T> void karven_record_clear(T &record) {
    std::destroy_at(&record);
    std::construct_at(&record);
}
