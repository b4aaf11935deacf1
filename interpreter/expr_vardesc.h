#pragma once
// The variable descriptor as the formula compiler and evaluator see it.
//
// The descriptor belongs to the variable dictionary; until the dictionary's
// own header is part of the build this file carries the record with its
// fields in the dictionary's order, and it is the only place the expression
// code takes it from. When the dictionary's header lands, this file includes
// it instead.
#include <cstdint>

#ifndef KARVEN_HAVE_VAR_DESC
struct zib_vardesc {
    int type = 0;                  // -11 REAL, -12 DOUBLE, -13 INTEGER, -19 LONG, -14 LOGICAL, -17 COMPLEX, >0 CHARACTER
    int ndim = 0;                  // 0 for a scalar, at most 7
    std::int64_t dims[7]{};        // extents of dimensions 1..ndim
    void *addr = nullptr;          // first byte of the data
    void *header_addr = nullptr;   // image header, or null
    std::int64_t size = 0;         // storage in 4-byte words
    int status = -999;             // owner of the memory (-999 free, -1 scratch, -3 reference ...)
    bool readonly = false;
};
#endif

// Element count of a descriptor: the product of its extents, 1 for a scalar.
inline std::int64_t expr_desc_nelem(const zib_vardesc &d)
{
    std::int64_t n = 1;
    for (int i = 0; i < d.ndim && i < 7; ++i) n *= d.dims[i];
    return n;
}

// Element count of a numeric or logical slot from its words (two words per
// element for DOUBLE, LONG and COMPLEX); characters count by their extents.
inline std::int64_t expr_slot_count(const zib_vardesc &d)
{
    if (d.type > 0) return expr_desc_nelem(d);
    if (d.type == -12 || d.type == -19 || d.type == -17) return d.size / 2;
    return d.size;
}

template <class T> inline T *expr_data(const zib_vardesc &d) { return static_cast<T *>(d.addr); }
