#pragma once
// Copies of typed vectors.
#include <cstdint>
#include <span>

// out(i) = in(i), i = 1..n, bit for bit. n beyond in: "cpR8vToR8v: ERROR !
// IN buffer < # of data"; else beyond out: "... OUT buffer ..."; nothing is
// copied then. No status.
void micpr8vtor8v(std::span<const double> in, std::span<double> out, std::int64_t n);
