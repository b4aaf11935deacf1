#pragma once
// Average signal per receiver pixel.
#include "karven/core/record_types.h"

struct karven_avsrpo_t {
    std::vector<double> savsrpo{};  // ndavsrpo values per plane for nzavsrpo planes
    std::vector<double> wavsrpo{};  // sum of the weights, one per record
    std::int32_t ndavsrpo{};
    std::int32_t nzavsrpo{};
    std::int32_t nrpsavsrpo{};
    zib_logical useavsrpo{};  // the flat-field correction uses this signal as its reference
};
extern karven_avsrpo_t karven_avsrpo;
