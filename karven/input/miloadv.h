#pragma once
// Arithmetic ramps: vector(k) = start + increment (k - 1) for k = 1 .. n, in
// the precision of the vector; nothing for n < 1 (n is cut to the vector).
#include <cstdint>
#include <span>

void miloadv8(std::span<double> vector, std::int64_t n, double start, double increment);
void miloadv4(std::span<float> vector, std::int64_t n, float start, float increment);
