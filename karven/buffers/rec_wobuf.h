#pragma once
// Work buffer of the multiply and divide commands.
#include "karven/core/record_types.h"

struct karven_wobuf_t {
    std::vector<double> wobufr8{};
    std::int32_t dimwor8{};
};
extern karven_wobuf_t karven_wobuf;
