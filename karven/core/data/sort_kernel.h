#pragma once
// The program's quicksort as the list sorts and the sort members of this folder call it:
// karven_data_quicksort(key, lo, hi, exchange) sorts key[lo..hi] (0-based, both included)
// ascending and calls exchange(i, j) after every exchange of key[i] and key[j], for the
// companions. Not stable: the order of equal keys follows from the partition (middle pivot read
// once, strict scans stopping on equal keys, the larger part waiting on the stack).
//
// The shared kernel of the numerics area replaces the body below once it is in the tree: the
// call is the same.
#include <cstdint>
#include <utility>

template <class Key, class Exchange>
void karven_data_quicksort(Key *key, std::int64_t lo, std::int64_t hi, Exchange &&exchange) {
    if (hi <= lo) return;
    constexpr int stack_size = 64;  // the larger part waits: log2 of any length fits
    std::int64_t stack_lo[stack_size], stack_hi[stack_size];
    int sp = 0;
    stack_lo[sp] = lo;
    stack_hi[sp] = hi;
    ++sp;
    while (sp > 0) {
        --sp;
        std::int64_t l = stack_lo[sp], r = stack_hi[sp];
        while (l < r) {
            const Key p = key[l + (r - l) / 2];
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
            if (j - l >= r - i) {
                if (l < j) {
                    stack_lo[sp] = l;
                    stack_hi[sp] = j;
                    ++sp;
                }
                l = i;
            } else {
                if (i < r) {
                    stack_lo[sp] = i;
                    stack_hi[sp] = r;
                    ++sp;
                }
                r = j;
            }
        }
    }
}
