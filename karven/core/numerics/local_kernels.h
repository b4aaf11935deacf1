#pragma once
// Small kernels the routines of this folder share among themselves:
// windowed extremes, the median of a vector, the program's quicksort with
// companion vectors, bisection in an ascending vector and the straight-line
// regression. They follow the program's rules for these operations (start
// values 1.0e38 and -1.0e37, the quicksort's exact exchange order, a median
// of a sorted copy); they take plain pointers and counts and report nothing
// unless a tag is given.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "karven/core/message.h"

namespace numerics_local {

// Minimum and maximum of the values v of x[k] .. x[k+n-1] with v < lo or
// v > hi; 1.0e38 and -1.0e37 when none counts. n < 1: "<tag>: No data !"
// and flag 1, results untouched.
template <class T>
void window_extremes(const T *x, long k, long n, T lo, T hi, T &mn, T &mx, int &flag, const char *tag) {
    if (n < 1) {
        mimessage3(std::string(tag) + ": No data !");
        flag = 1;
        return;
    }
    T a = T(1.0e38), b = T(-1.0e37);
    for (long i = k; i < k + n; ++i) {
        const T v = x[i];
        if (!(v < lo || v > hi)) continue;
        if (!(v > a)) a = v;
        if (!(v < b)) b = v;
    }
    mn = a;
    mx = b;
}

// Median of x[0] .. x[n-1] (n >= 1); x comes back sorted ascending. An even
// count averages the two middle values in extended precision.
inline double median_sorting(double *x, long n) {
    if (n == 1) return x[0];
    std::sort(x, x + n);
    if (n % 2 == 1) return x[(n + 1) / 2 - 1];
    return static_cast<double>(0.5L * (static_cast<long double>(x[n / 2 - 1]) + static_cast<long double>(x[n / 2])));
}

// The program's quicksort of key[1..n] (1-based pointers into the arrays are
// not used: key[i-1] is element i): middle pivot read once, strict scans,
// equal keys exchanged, the larger part stacked. swap(i, j) exchanges
// elements i and j (1-based) of the key and of every companion.
template <class Swap> void quicksort(const double *key, long n, Swap swap) {
    if (n < 2) return;
    std::array<std::pair<long, long>, 64> stack;
    int top = 0;
    stack[top++] = {1, n};
    while (top > 0) {
        auto [l, r] = stack[--top];
        while (l < r) {
            long i = l, j = r;
            const double p = key[(l + r) / 2 - 1];
            while (i <= j) {
                while (key[i - 1] < p) ++i;
                while (key[j - 1] > p) --j;
                if (i <= j) {
                    swap(i, j);
                    ++i;
                    --j;
                }
            }
            if (j - l < r - i) {
                if (i < r) stack[top++] = {i, r};
                r = j;
            } else {
                if (l < j) stack[top++] = {l, j};
                l = i;
            }
        }
    }
}

// First index i in first..last (1-based) with x[i-1] >= v, last + 1 when
// none: bisection in an ascending vector.
inline long first_at_or_above(const double *x, long first, long last, double v) {
    if (first > last || x[first - 1] >= v) return first;
    if (x[last - 1] < v) return last + 1;
    long s = first, e = last;
    while (e > s + 1) {
        const long m = (s + e) / 2;
        if (v > x[m - 1]) s = m;
        else e = m;
    }
    return e;
}

// y = a + b x through the n points by unweighted least squares; false when
// the denominator vanishes (|D| <= 1.0e-35), a and b then untouched.
inline bool line_fit(const double *x, const double *y, long n, double &a, double &b) {
    double sxy = 0, sxx = 0, sy = 0, sx = 0;
    for (long i = 0; i < n; ++i) {
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
        sy += y[i];
        sx += x[i];
    }
    const double d = static_cast<double>(n) * sxx - sx * sx;
    if (!(std::fabs(d) > 1.0e-35)) return false;
    a = (sxx * sy - sxy * sx) / d;
    b = (static_cast<double>(n) * sxy - sy * sx) / d;
    return true;
}

} // namespace numerics_local
