#pragma once
// Fits of COMBINE that WRITE FITS writes.
#include "karven/core/record_types.h"

struct karven_sf_t {
    std::vector<double> sfxou{};
    std::vector<double> sfyou{};
    std::vector<double> sfiou{};
    std::int32_t dimsfou{};
};
extern karven_sf_t karven_sf;
