#pragma once
// Plot mode.
#include "karven/core/record_types.h"

struct karven_plmode_t {
    std::int32_t nrpl{};  // 1 connected lines, 2 histogram, 3 points, ...
};
extern karven_plmode_t karven_plmode;
