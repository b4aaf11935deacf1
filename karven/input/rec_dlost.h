#pragma once
// Counters of lost and missing samples of the scan.
#include "karven/core/record_types.h"

struct karven_dlost_t {
    std::int32_t nslost{};
    std::int32_t nsleft{};
    std::int32_t nsmisatsubscstart{};  // samples missing at the start and end of the subscans and lost since the previous subscan
    std::int32_t nsmisatsubscend{};
    std::int32_t nasmisatsubscstart{};
    std::int32_t nasmisatsubscend{};
    std::int32_t nafmisatsubscstart{};
    std::int32_t nafmisatsubscend{};
    std::int32_t nsrmisatsubscstart{};
    std::int32_t nsrmisatsubscend{};
    std::int32_t nsprevsubsc{};
    std::int32_t nasprevsubsc{};
    std::int32_t nafprevsubsc{};
    std::int32_t nsrprevsubsc{};
    float tsmisatsubscstart{};  // their durations, s
    float tsmisatsubscend{};
    float tsprevsubsc{};
    float tasmisatsubscstart{};
    float tasmisatsubscend{};
    float tasprevsubsc{};
    float tafmisatsubscstart{};
    float tafmisatsubscend{};
    float tafprevsubsc{};
    float tsrmisatsubscstart{};
    float tsrmisatsubscend{};
    float tsrprevsubsc{};
    double missdefsubstimesum{};
    double asgapsum{};  // gap sums
    double afgapsum{};
    double srgapsum{};
    float percslost{};
    std::vector<std::int32_t> nlostas{};  // lost samples per subscan
    std::vector<std::int32_t> nlostaf{};
    std::vector<std::int32_t> nlostsr{};
};
extern karven_dlost_t karven_dlost;
