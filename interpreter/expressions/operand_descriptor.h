#pragma once
// The variable descriptor as the formula compiler and evaluator see it:
// the dictionary's record, with the few helpers the expression code uses on
// its operand slots.
#include <cstdint>

#include "interpreter/variables/descriptor.h"

// Element count of a numeric or logical slot from its words (two words per
// element for DOUBLE, LONG and COMPLEX); characters count by their extents.
inline std::int64_t expr_slot_count(const zib_vardesc &d)
{
    if (d.type > 0) return desc_nelem(d);
    if (d.type == -12 || d.type == -19 || d.type == -17) return d.size / 2;
    return d.size;
}

template <class T> inline T *expr_data(const zib_vardesc &d) { return static_cast<T *>(d.addr); }
