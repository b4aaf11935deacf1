// primes: a timing task. Marks the primes up to 2,000,000 by trial division
// and prints nothing when it succeeds.
#include "system/message.h"
#include "system/sysio.h"
#include "tasks/primes/primes.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {
// The result is kept here so that the computation cannot be left out.
volatile std::int64_t primes_kept = 0;
} // namespace

int main() {
    std::vector<std::int64_t> list;
    try {
        list.resize(static_cast<std::size_t>(primes_count));
    } catch (const std::bad_alloc &) {
        zunout("Failed to allocate the list array");
        sysexi(44);
    }
    primes_mark(list);
    std::int64_t sum = 0;
    for (std::int64_t v : list) sum += v;
    primes_kept = sum;
    std::vector<std::int64_t>().swap(list);
    sysexi(1);
}
