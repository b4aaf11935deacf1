#pragma once
// Means and rms values of vectors.
#include <cstdint>
#include <span>

// Mean and rms of the counted values (both 0 first); none: "meanRMS3: Only
// blanked data !", flag 1.
void mimeanrms3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &mean,
                double &rms, int &flag);
