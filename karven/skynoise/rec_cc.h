#pragma once
// Correlation settings of the correlated-signal estimators.
#include "karven/core/record_types.h"

struct karven_cc_t {
    std::int32_t nbest{};  // best-correlated pixels; 0 off
    std::int32_t nbest2{};
    std::int32_t nfarthest{};
    zib_logical cconsource{};  // correlate on the full signals, source included
};
extern karven_cc_t karven_cc;
