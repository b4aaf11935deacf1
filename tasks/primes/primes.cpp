#include "tasks/primes/primes.h"

#include <cmath>

void primes_mark(std::span<std::int64_t> list) {
    const auto n = static_cast<std::int64_t>(list.size());
    if (n < 1) return;
    list[0] = 0;
    for (std::int64_t i = 2; i <= n; ++i) list[i - 1] = i;
    // Every divisor up to the square root is tried: the amount of work is
    // the point of the task.
    for (std::int64_t j = 2; j <= n; ++j) {
        const auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(j)));
        std::int64_t &entry = list[j - 1];
        for (std::int64_t k = 2; k <= s; ++k)
            if (entry != k && entry % k == 0) entry = 0;
    }
}
