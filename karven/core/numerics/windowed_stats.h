#pragma once
// Mean and rms of the values of a range that pass the blanking window: the
// sum in the precision of the values, rounded after each addition, the mean
// the sum over the count, the squares of the differences summed in 8 bytes
// in a second pass, rms sqrt(sum / (m - 1)) rounded to the values' precision.
#include <cmath>
#include <cstdint>
#include <span>

#include "karven/core/numerics/blanking.h"

template <class T> struct karven_windowed_sums {
    std::int64_t count = 0;
    T sum = 0;
};

// mean and rms are written only when a value counts (one value: that value
// and rms 0).
template <class T>
karven_windowed_sums<T> karven_windowed_mean_rms(std::span<const T> r, T lo, T hi, T &mean, T &rms) {
    karven_windowed_sums<T> w;
    T single = 0;
    for (const T v : r) {
        if (karven_counts(v, lo, hi)) {
            w.sum += v;
            single = v;
            ++w.count;
        }
    }
    if (w.count == 0) return w;
    if (w.count == 1) {
        mean = single;
        rms = 0;
        return w;
    }
    mean = w.sum / static_cast<T>(w.count);
    double s = 0.0;
    const double mu = mean;
    for (const T v : r) {
        if (karven_counts(v, lo, hi)) {
            const double d = static_cast<double>(v) - mu;
            s += d * d;
        }
    }
    rms = static_cast<T>(std::sqrt(s / static_cast<double>(w.count - 1)));
    return w;
}
