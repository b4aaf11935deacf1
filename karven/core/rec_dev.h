#pragma once
// State of the graphics device.
#include "karven/core/record_types.h"

struct karven_dev_t {
    std::int32_t idev{};  // -1 before any device was opened, 1 while one is open, 0 after CLOSE DEVICE
};
extern karven_dev_t karven_dev;
