#pragma once
// Noise of gridded data from the histogram of its values.
#include <cstdint>
#include <span>

// The rms of the gridded data of each receiver pixel from the histogram of its values (peak
// located by a parabola fit): pixel blocks of nprp values after lhead header values; bins
// binx x biny, the bin parameter, an optional gate, the weighting mode; flag non-zero on
// failure.
void mirmsnpsrg(std::span<const double> data, std::int64_t lhead, std::int32_t nx, std::int32_t ny, std::int64_t nprp,
                double lo, double hi, std::int32_t binx, std::int32_t biny, double bins, bool gate, double gatemn,
                double gatemx, std::int32_t weighting, double &rms, double &level, int &flag);
