#pragma once
// In-place ascending sorts that return the permutation applied: on return
// it(k) is the original (1-based) position of the value now at k. The
// reorder routines bring companion arrays into the same order.
#include <cstdint>
#include <functional>

void gr8_trie(double *x, int32_t *it, int32_t n, bool &error);
void gr4_trie(float *x, int32_t *it, int32_t n, bool &error);
void gi4_trie(int32_t *x, int32_t *it, int32_t n, bool &error);
void gi8_trie(int64_t *x, int32_t *it, int32_t n, bool &error);
// n strings of length characters each, stored one after the other.
void gch_trie(char *x, int32_t *it, int32_t n, int32_t length, bool &error);

// Sorts item numbers through comparisons of the elements they designate:
// gt(a, b) when element a > element b, ge(a, b) when a >= b.
using qmath_i4_compare = std::function<bool(const int32_t &, const int32_t &)>;
using qmath_i8_compare = std::function<bool(const int64_t &, const int64_t &)>;
void gi4_quicksort_index_with_user_gtge(int32_t *items, int32_t n, const qmath_i4_compare &gt,
                                        const qmath_i4_compare &ge, bool &error);
void gi8_quicksort_index_with_user_gtge(int64_t *items, int64_t n, const qmath_i8_compare &gt,
                                        const qmath_i8_compare &ge, bool &error);

// Reorder: work(k) = x(it(k)), then x = work. Nothing happens when n < 2.
void gr8_sort(double *x, double *work, const int32_t *it, int32_t n);
void gi8_sort(int64_t *x, int64_t *work, const int32_t *it, int32_t n);
void gr4_sort(float *x, float *work, const int32_t *it, int32_t n);
void gi4_sort(int32_t *x, int32_t *work, const int32_t *it, int32_t n);
void gl_sort(int32_t *x, int32_t *work, const int32_t *it, int32_t n); // 4-byte booleans
void gch_sort(char *x, char *work, const int32_t *it, int32_t length, int32_t n);
// As gi4_sort, but n < 1 is an error ("Input array dimension < 1").
void gi4_quicksort_array(int32_t *x, int32_t *work, const int32_t *it, int32_t n, bool &error);
