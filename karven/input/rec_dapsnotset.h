#pragma once
// Antenna-trace samples whose angles were not set.
#include "karven/core/record_types.h"

struct karven_dapsnotset_t {
    std::int32_t nnotsetaz{};
    std::int32_t nnotsetel{};
};
extern karven_dapsnotset_t karven_dapsnotset;
