#pragma once
// Variable references: NAME, S%MEMBER, NAME[subscripts], NAME[subscripts][substring].
// A contiguous part is described in place; a non-contiguous subarray is
// refused (zib_descriptor) or copied into scratch memory (zib_materialize).
#include <cstdint>
#include <string_view>

#include "interpreter/variables/descriptor.h"

struct zib_subscript_group {
    bool has_range = false;
    bool has_implicit = false;
    std::int32_t ndim = 0;
    std::int64_t first[zib_maxdims] = {};   // >= 1 given, 0 open or empty, -1 implicit
    std::int64_t last[zib_maxdims] = {};
    zib_varkey implicit_name[zib_maxdims];
};

struct zib_subscript_spec {
    bool report_invalid_name = false;
    bool allow_range = false;
    bool allow_empty = false;
    bool allow_implicit = false;
    bool allow_second_group = false;
    zib_subscript_group group[2];
};

// found: in, true asks for the parser's messages; out, true when resolved.
void zib_descriptor(std::string_view reference, zib_vardesc &desc, bool &found);
void zib_materialize(std::string_view reference, zib_vardesc &desc, bool &found);
// Frees the memory of a scratch descriptor (status -1); nothing otherwise.
void zib_volatile(zib_vardesc &desc);

void zib_parse_dim(std::string_view reference, zib_varkey &key, zib_subscript_spec &spec,
                   bool verbose, bool &error);
void zib_parse_char(std::string_view reference, zib_varkey &key, std::int32_t &length,
                    zib_subscript_spec &spec, bool verbose, bool &error);
void zib_parse_var(std::string_view reference, zib_varkey &key, zib_subscript_spec &spec,
                   int implicit_slots[zib_maxdims], bool &error);
void extract_descr(zib_vardesc &out, const zib_vardesc &in, const zib_subscript_group groups[2],
                   std::string_view name, bool materialize, int wanted_type, bool &error);

// Fills an array of shape dims(1..7) with each element's index along dimension k.
void i4_index(int k, std::int32_t *array, const std::int64_t dims[zib_maxdims]);
void i8_index(int k, std::int64_t *array, const std::int64_t dims[zib_maxdims]);

// Scratch memory of n 4-byte words (8-byte aligned): nullptr after the
// allocator's message when it cannot be had. Freed with zib_freemem.
void *zib_getmem(std::int64_t nwords);
// The same, all words zero (large blocks come untouched from the system).
void *zib_getmem_zero(std::int64_t nwords);
void zib_freemem(void *addr);
