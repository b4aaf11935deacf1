#pragma once
// Types and capacities shared by the headers of the program's global records.
//
// Field types: 4-byte integers are std::int32_t, 4- and 8-byte reals float and
// double, logicals zib_logical (the 4-byte flag the interpreter maps its
// LOGICAL variables onto), texts karven_text<N>. Tables of fixed capacity are
// std::array; tables whose length a command chooses are std::vector; the data
// buffers' storages (karven_storage: allocated with a length or not
// allocated, their values never initialised) keep their own dim... length
// fields; std::span fields are non-owning views ("pointers") onto a storage.
// Multi-dimensional fixed tables keep the first index fastest: element (i, j)
// of a table declared [A][B] in the comments is field[j - 1][i - 1].
// Per-pixel and per-subscan tables are indexed by pixel or subscan number
// minus one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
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

// Allocator of the storages: elements are default-initialised, so that an
// allocation of a million reals does not write a million zeros first (the
// command that asked for the storage fills it).
template <class T> struct karven_uninit_allocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U> struct rebind { using other = karven_uninit_allocator<U>; };
    template <class U> void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
// A storage of the data buffers: allocated (non-empty) or not (empty).
template <class T> using karven_storage = std::vector<T, karven_uninit_allocator<T>>;

// Gives a record its created state again (zero, blank, false, empty), in place.
template <class T> void karven_record_clear(T &record) {
    std::destroy_at(&record);
    std::construct_at(&record);
}
