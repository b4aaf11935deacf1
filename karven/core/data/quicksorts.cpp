#include "karven/core/data/quicksorts.h"

#include <algorithm>
#include <initializer_list>

#include "karven/core/data/sort_kernel.h"
#include "karven/core/message.h"

namespace {

// n cut to the length of every vector.
template <class... V> std::int64_t usable(std::int64_t n, const V &...v) {
    return std::min({n, static_cast<std::int64_t>(v.size())...});
}

// Sorts key[first..first+n-1] and moves every companion alike.
template <class Key, class... C> void sort_with(std::span<Key> key, std::int64_t first, std::int64_t n, std::span<C>... c) {
    if (n < 2) return;
    karven_data_quicksort(key.data(), first, first + n - 1, [&](std::int64_t i, std::int64_t j) {
        (void)i, (void)j;
        (std::swap(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(j)]), ...);
    });
}

}  // namespace

void miqsortxy(std::span<double> a, std::span<double> key, std::int64_t n) { sort_with(key, 0, usable(n, a, key), a); }

void miqsortxy2_x(std::span<double> x, std::span<double> y, std::int64_t offset, std::int64_t n) {
    if (offset < 0) return;
    n = std::min(n, usable(static_cast<std::int64_t>(x.size()), x, y) - offset);
    if (n < 2) return;
    sort_with(x, offset, n, y);
    mimessage3("qsortXY2_X: XY data sorted according to X");
}

void miqsortxys_x(std::span<double> x, std::span<double> y, std::span<double> s, std::int64_t n) {
    sort_with(x, 0, usable(n, x, y, s), y, s);
}

void miqsortxysw_x(std::span<double> x, std::span<double> y, std::span<double> s, std::span<double> w,
                   std::int64_t n) {
    sort_with(x, 0, usable(n, x, y, s, w), y, s, w);
}

void miqsortr8i4_r8(std::span<double> x, std::span<std::int32_t> iv, std::int64_t n) {
    sort_with(x, 0, usable(n, x, iv), iv);
}

void miqsort_i(std::span<std::int32_t> iv, std::int64_t n) { sort_with(iv, 0, usable(n, iv)); }
