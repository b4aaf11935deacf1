#pragma once
// In-place ascending sorts of real vectors, alone or with companion vectors
// that follow the keys: one non-recursive quicksort for the whole program and
// two binary insertion sorts for short vectors.
//
// The quicksort: the range (1, n) is stacked; a range (l, r) is split around
// the pivot value p = key((l + r) / 2), read once; i runs up while key(i) < p
// and j down while key(j) > p (both strict, so keys equal to p stop the scans
// and are exchanged), an exchange of i and j moves every companion too; the
// larger part waits on the stack and the smaller part is split at once. The
// order in which equal keys come out follows from these steps. Keys that are
// not numbers stop both scans, so a scan never leaves the range.
//
// A range that is still being split after 2 log2(n) + 4 levels (data such as
// an organ pipe, on which the middle pivot peels one element per pass) takes
// its pivot from the median of nine keys spread over it instead, and a range
// still split after 4 log2(n) + 8 levels is finished by a heap sort, so every
// sort stays within n log n steps. Neither happens on short vectors, on
// random, sorted, reversed or constant keys.
//
// Sorts without companions (miqsort, miqsort4) cannot show the order of
// equal keys: they take the median of three keys as pivot and finish short
// ranges by insertion, which gives the same sorted vector faster.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

namespace karven_sort_detail {

// Index of the median of key[a], key[b], key[c].
template <class Key> std::int64_t median3(const Key *key, std::int64_t a, std::int64_t b, std::int64_t c) {
    const Key &x = key[a], &y = key[b], &z = key[c];
    if (x < y) return y < z ? b : (x < z ? c : a);
    return x < z ? a : (y < z ? c : b);
}

// Heap sort of key[lo..hi], exchanges through exchange(i, j).
template <class Key, class Exchange>
void heap_sort(Key *key, std::int64_t lo, std::int64_t hi, Exchange &exchange) {
    const std::int64_t n = hi - lo + 1;
    const auto swap = [&](std::int64_t a, std::int64_t b) {
        std::swap(key[lo + a], key[lo + b]);
        exchange(lo + a, lo + b);
    };
    const auto sift = [&](std::int64_t s, std::int64_t end) {  // 0-based heap of `end` elements
        for (;;) {
            std::int64_t c = 2 * s + 1;
            if (c >= end) return;
            if (c + 1 < end && key[lo + c] < key[lo + c + 1]) ++c;
            if (!(key[lo + s] < key[lo + c])) return;
            swap(s, c);
            s = c;
        }
    };
    for (std::int64_t s = n / 2 - 1; s >= 0; --s) sift(s, n);
    for (std::int64_t end = n - 1; end > 0; --end) {
        swap(0, end);
        sift(0, end);
    }
}

}  // namespace karven_sort_detail

// Pending-range stack of the quicksort: 64 entries hold every range of any
// vector that fits memory, since the larger part always waits.
inline constexpr int karven_sort_stack_size = 64;

namespace karven_sort_detail {

// Straight insertion of key[lo..hi] (values only): a key below the first
// moves the block up in one go, any other stops at a key not above it.
template <class Key> inline void insertion_sort(Key *key, std::int64_t lo, std::int64_t hi) {
    Key *const first = key + lo;
    Key *const last = key + hi + 1;
    for (Key *i = first + 1; i < last; ++i) {
        const Key v = *i;
        if (v < *first) {
            std::move_backward(first, i, i + 1);
            *first = v;
            continue;
        }
        Key *j = i;
        while (v < *(j - 1)) {
            *j = *(j - 1);
            --j;
        }
        *j = v;
    }
}

// The quicksort. With values_only (no companion, so equal keys cannot be
// told apart) the pivot is the median of the first, middle and last keys
// and ranges of up to 16 keys are finished by one straight insertion pass
// at the end: the same sorted values with fewer comparisons.
template <bool values_only, class Key, class Exchange>
void quicksort(Key *key, std::int64_t lo, std::int64_t hi, Exchange &exchange, std::int64_t *stack_lo,
               std::int64_t *stack_hi) {
    if (hi <= lo) return;
    std::int64_t own_lo[karven_sort_stack_size], own_hi[karven_sort_stack_size];
    int depth[karven_sort_stack_size];
    if (stack_lo == nullptr || stack_hi == nullptr) {
        stack_lo = own_lo;
        stack_hi = own_hi;
    }
    const int log2n = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(hi - lo + 1))) - 1;
    const int spread_pivot_level = 2 * log2n + 4;
    const int heap_level = 4 * log2n + 8;
    constexpr std::int64_t short_range = values_only ? 16 : 1;
    int sp = 0;
    stack_lo[0] = lo;
    stack_hi[0] = hi;
    depth[0] = 0;
    sp = 1;
    while (sp > 0) {
        --sp;
        std::int64_t l = stack_lo[sp], r = stack_hi[sp];
        int d = depth[sp];
        while (r - l >= short_range) {
            if (d >= heap_level) {
                heap_sort(key, l, r, exchange);
                break;
            }
            const std::int64_t m = l + (r - l) / 2;
            std::int64_t pm = m;
            if (d >= spread_pivot_level) {
                const std::int64_t s = (r - l) / 8;
                pm = s > 0 ? median3(key, median3(key, l, l + s, l + 2 * s), median3(key, m - s, m, m + s),
                                     median3(key, r - 2 * s, r - s, r))
                           : median3(key, l, m, r);
            } else if constexpr (values_only) {
                pm = median3(key, l, m, r);
            }
            const Key p = key[pm];
            std::int64_t i = l, j = r;
            for (;;) {
                while (key[i] < p) ++i;
                while (p < key[j]) --j;
                if (j < i) break;
                std::swap(key[i], key[j]);
                exchange(i, j);
                ++i;
                --j;
                if (i > j) break;
            }
            ++d;
            if (j - l < r - i) {
                if (i < r) {
                    stack_lo[sp] = i;
                    stack_hi[sp] = r;
                    depth[sp] = d;
                    ++sp;
                }
                r = j;
            } else {
                if (l < j) {
                    stack_lo[sp] = l;
                    stack_hi[sp] = j;
                    depth[sp] = d;
                    ++sp;
                }
                l = i;
            }
        }
    }
    // Short ranges are left to one insertion pass: every key is then at
    // most 16 places from its own.
    if constexpr (values_only) insertion_sort(key, lo, hi);
}

}  // namespace karven_sort_detail

// Sorts key[lo..hi] (0-based, both included) ascending by the steps above;
// every exchange of key[i] and key[j] is followed by exchange(i, j) for the
// companions. The stacks, when given, hold karven_sort_stack_size entries each.
template <class Key, class Exchange>
void karven_quicksort(Key *key, std::int64_t lo, std::int64_t hi, Exchange &&exchange,
                      std::int64_t *stack_lo = nullptr, std::int64_t *stack_hi = nullptr) {
    karven_sort_detail::quicksort<false>(key, lo, hi, exchange, stack_lo, stack_hi);
}

// The same kernel for keys without companions (see quicksort above).
template <class Key> void karven_quicksort_values(Key *key, std::int64_t lo, std::int64_t hi) {
    if (hi - lo < 16) {
        karven_sort_detail::insertion_sort(key, lo, hi);
        return;
    }
    auto none = [](std::int64_t, std::int64_t) {};
    karven_sort_detail::quicksort<true>(key, lo, hi, none, nullptr, nullptr);
}

// The members. n values from the first element (positions 1..n); n is cut to
// what the vectors hold, and n < 2 changes nothing.
void miqsort(std::span<double> x, std::int64_t n);
void miqsort4(std::span<float> x, std::int64_t n);
// Key y, companion x.
void miqsortxy_y(std::span<double> x, std::span<double> y, std::int64_t n);
// Key x, companion y.
void miqsortxy_x(std::span<double> x, std::span<double> y, std::int64_t n);
// Key b (the second vector), companions a and c.
void miqsortxys(std::span<double> a, std::span<double> b, std::span<double> c, std::int64_t n);
// Key y (the second vector), companions x, s and w.
void miqsortxysw_y(std::span<double> x, std::span<double> y, std::span<double> s, std::span<double> w,
                   std::int64_t n);
// Key x (miqsortxypl_x) or y (miqsortxypl_y); the other coordinate and the
// columns of np values of pl (one value each when np < 2) follow, and w when
// dimw >= n. Work storage: the column temporary and the two range stacks;
// when one cannot be had, "qSortXYPl_X: Can't allocate workspace 1" (2, 3)
// ("qsortXYpl_Y: ..." for the y sort), flag = the allocation status, nothing
// moved. Otherwise flag = 0. With n < 2 the flag is not touched.
void miqsortxypl_x(std::span<double> x, std::span<double> y, std::span<double> pl, std::span<double> w,
                   std::int64_t dimw, std::int64_t n, std::int64_t np, int &flag);
void miqsortxypl_y(std::span<double> x, std::span<double> y, std::span<double> pl, std::span<double> w,
                   std::int64_t dimw, std::int64_t n, std::int64_t np, int &flag);
// Binary insertion sorts of x(1..n).
void misort(std::span<double> x, std::int64_t n);
void misort4(std::span<float> x, std::int64_t n);
