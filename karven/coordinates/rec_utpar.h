#pragma once
// UT date and time of the observation.
#include "karven/core/record_types.h"

struct karven_utpar_t {
    double ut1utcs{};  // UT1 - UTC, s
    std::int32_t utyear{};
    std::int32_t utmonth{};
    std::int32_t utday{};
    std::int32_t uthour{};
    std::int32_t utminute{};
    double utsecond{};
};
extern karven_utpar_t karven_utpar;
