#pragma once
// Date and time of the last query of the clock, UT.
#include "karven/core/record_types.h"

struct karven_ltpar_t {
    std::int32_t ltyear{};
    std::int32_t ltmonth{};
    std::int32_t ltday{};
    std::int32_t lthour{};
    std::int32_t ltminute{};
    double ltsecond{};
};
extern karven_ltpar_t karven_ltpar;
