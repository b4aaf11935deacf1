#include "karven/input/miloadv.h"

#include <algorithm>

namespace {

template <class T> void ramp(std::span<T> vector, std::int64_t n, T start, T increment) {
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(vector.size()));
    for (std::int64_t k = 0; k < n; ++k) vector[static_cast<std::size_t>(k)] = start + increment * static_cast<T>(k);
}

}  // namespace

void miloadv8(std::span<double> vector, std::int64_t n, double start, double increment) {
    ramp(vector, n, start, increment);
}

void miloadv4(std::span<float> vector, std::int64_t n, float start, float increment) {
    ramp(vector, n, start, increment);
}
