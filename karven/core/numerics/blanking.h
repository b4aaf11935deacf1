#pragma once
// The blanking window of the numeric routines, their ranges and their
// failure reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "karven/core/message.h"

// A value counts when it lies outside the window [lo, hi]: both tests are
// strict, so a value on a bound is blanked and a value that is not a number
// is skipped.
template <class T, class B> constexpr bool karven_counts(T v, B lo, B hi) { return v < lo || v > hi; }

// Start values of running extremes that found nothing.
inline constexpr double karven_min_start = 1.0e38;
inline constexpr double karven_max_start = -1.0e37;

// The elements offset+1 .. offset+count (1-based) of x that exist.
template <class T> std::span<T> karven_range(std::span<T> x, std::int64_t offset, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(x.size());
    const std::int64_t first = std::clamp<std::int64_t>(offset, 0, size);
    const std::int64_t last = std::clamp<std::int64_t>(offset + std::max<std::int64_t>(count, 0), first, size);
    return x.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
}

// When failed: reports text through the message routine, sets flag to code
// and returns true.
inline bool karven_fails(bool failed, std::string_view text, int code, int &flag) {
    if (failed) {
        mimessage3(text);
        flag = code;
    }
    return failed;
}
