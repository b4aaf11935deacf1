#pragma once
// The primes task's fixed computation: marks the primes up to n by trial
// division, list(j) = j for a prime j and 0 for 1 and every composite.
#include <cstdint>
#include <span>

inline constexpr std::int64_t primes_count = 2000000;

// list holds n entries, list[0] standing for list(1).
void primes_mark(std::span<std::int64_t> list);
