#pragma once
// Single spikes found in the tracking errors.
#include "karven/core/record_types.h"

struct karven_singlesp_t {
    std::int32_t nsinglespikeaz{};
    std::int32_t nsinglespikeel{};
};
extern karven_singlesp_t karven_singlesp;
