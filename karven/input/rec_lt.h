#pragma once
// Date and time read by the civil-date parser (mireadattim), shared with the
// planets language and the observation planner: 28 bytes in this order.
#include "karven/core/record_types.h"

struct karven_lt_t {
    double second{};
    std::int32_t year{};
    std::int32_t month{};
    std::int32_t day{};
    std::int32_t hour{};
    std::int32_t minute{};
};
extern karven_lt_t karven_lt;
// The same date and time in universal time (milttout).
extern karven_lt_t karven_ut;
