#pragma once
// Normalisation of 4-byte summed grids.
#include <span>

// signals(o+i) /= weights(o+i) for i = 1..n where |weight| > limit, the
// blanking value elsewhere; with report "sNorm44: " the number of blanked
// cells and " low-weight pixels".
void misnorm44(std::span<float> signals, std::span<const float> weights, int o, int n, float blank, float limit,
               bool report);
