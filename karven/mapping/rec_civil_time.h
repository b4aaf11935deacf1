#pragma once
// The local civil and the universal date and time that the observation
// planners hand to the local-to-universal conversion: months 1 to 12, days
// from 1.
#include "karven/core/record_types.h"

struct karven_civil_time_t {
    double second{};
    std::int32_t year{};
    std::int32_t month{};
    std::int32_t day{};
    std::int32_t hour{};
    std::int32_t minute{};
};
extern karven_civil_time_t lt;  // local civil time
extern karven_civil_time_t ut;  // universal time
