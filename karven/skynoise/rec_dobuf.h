#pragma once
// Correction buffer of the correlated-signal filter.
#include "karven/core/record_types.h"

struct karven_dobuf_t {
    std::vector<double> dobuf{};
    std::int32_t dimdo{};
};
extern karven_dobuf_t karven_dobuf;
