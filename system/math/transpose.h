#pragma once
// Transposition of arrays of up to 7 dimensions by a code of digits (312:
// input axis 3 becomes output axis 1, ...), its block form and the kernels.
#include <cstdint>
#include <string>
#include <string_view>

// Letters to code: XYZ and ZXY give 312 (code is set to the L digits).
void transpose_getcode(std::string_view in_axes, std::string_view out_axes, std::string &code,
                       bool &error);
void transpose_check(std::string_view code, bool &error);
// order(1..ndim) from the code's digits, 0 for axes that keep their place.
void transpose_getorder(std::string_view code, int32_t *order, int32_t ndim, bool &error);
// blocks: element, first, middle, last and outer sizes of the one exchange.
void transpose_getblock(const int64_t *dims, int32_t ndim, std::string_view code,
                        int64_t blocks[5], bool &error);
// One exchange from start towards goal (7-character order strings).
void transpose_repack(std::string &start, std::string_view goal, int32_t counts[5]);
void transposition_repack_to_code(const int32_t counts[5], std::string &code);
void transpose_guess(std::string_view code);

// out(nelem, n3, n2, n1, nouter) = in(nelem, n1, n2, n3, nouter); no overlap.
void trans4all(void *out, const void *in, int64_t nelem, int64_t n1, int64_t n2, int64_t n3,
               int64_t nouter);
void trans8all(void *out, const void *in, int64_t nelem, int64_t n1, int64_t n2, int64_t n3,
               int64_t nouter);
void trans4(const void *in, void *out, int64_t nelem, int64_t n1, int64_t n2, int64_t n3);
// One slab of a disk transposition (1-based plane numbers).
void trans4slice(int64_t nelem, int64_t n1, int64_t n2, int64_t n3, const void *in,
                 int64_t in_first, int64_t in_last, void *out, int64_t out_first,
                 int64_t out_last);
