#pragma once
// Base ranges.
#include "karven/core/record_types.h"

struct karven_baserange_t {
    std::int32_t modebr{};  // base-range mode; 0 none
    std::int32_t brnrsyst{};  // system in which the base ranges are defined
    std::int32_t nrangesn{};  // numbered ranges, at most 5
    std::array<std::int32_t, 5> brnf{};  // first and last pixel number of each range
    std::array<std::int32_t, 5> brnl{};
    std::int32_t nrangest{};  // time ranges
    std::vector<double> brtl{};  // lower and upper sidereal times of the time ranges, s
    std::vector<double> brth{};
};
extern karven_baserange_t karven_baserange;
