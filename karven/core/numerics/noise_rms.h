#pragma once
// Noise of gridded data from the median of the absolute values.
#include <cstdint>
#include <span>

// The rms of the gridded data (pixel blocks of nprp values after lhead header values, x fastest
// over nx columns and ny rows) averaged over the pixels with noise; bins binx x biny, an
// optional gate, the weighting mode; flag non-zero on failure.
void mirmsnmerg(std::span<const double> data, std::int64_t lhead, std::int32_t nx, std::int32_t ny, std::int64_t nprp,
                double lo, double hi, std::int32_t binx, std::int32_t biny, bool gate, double gatemn, double gatemx,
                std::int32_t weighting, double &rms, double &level, int &flag);
