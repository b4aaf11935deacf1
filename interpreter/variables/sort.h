#pragma once
// SORT of variables (a key vector and the variables kept aligned with it)
// and the dichotomic search in a sorted array.
#include <cstdint>

// The bracketing positions (1-based) of v in x(1..n), sorted ascending when
// x(n) > x(1) and taken as descending otherwise: (1, 1) before the first
// element, (n, n) beyond the last, else i2 = i1 + 1 with i2 the first
// position from 2 on whose element reaches v. Elements are compared as V.
template <typename T, typename V>
void zib_locate(const T *x, std::int64_t n, V v, std::int64_t &i1, std::int64_t &i2) {
    if (n <= 1) {
        i1 = i2 = 1;
        return;
    }
    auto at = [x](std::int64_t k) { return static_cast<V>(x[k - 1]); };
    std::int64_t lo = 1, hi = n;
    if (x[n - 1] > x[0]) {
        if (v < at(1)) {
            i1 = i2 = 1;
            return;
        }
        if (v > at(n)) {
            i1 = i2 = n;
            return;
        }
        while (hi > lo + 1) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (v > at(mid)) lo = mid;
            else hi = mid;
        }
    } else {
        if (v > at(1)) {
            i1 = i2 = 1;
            return;
        }
        if (v < at(n)) {
            i1 = i2 = n;
            return;
        }
        while (hi > lo + 1) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (at(mid) > v) lo = mid;
            else hi = mid;
        }
    }
    i1 = lo;
    i2 = hi;
}

inline void gr4_locate(const float *x, std::int64_t n, float v, std::int64_t &i1, std::int64_t &i2) {
    zib_locate(x, n, v, i1, i2);
}
inline void gr8_locate(const double *x, std::int64_t n, double v, std::int64_t &i1, std::int64_t &i2) {
    zib_locate(x, n, v, i1, i2);
}
