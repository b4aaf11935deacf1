#pragma once
// Receiver-pixel range to which "+" and "-" apply a receiver-pixel signal.
#include "karven/core/record_types.h"

struct karven_subar_t {
    std::int32_t nrrp1{};
    std::int32_t nrrp2{};
};
extern karven_subar_t karven_subar;
