#pragma once
// Minimum signal over receiver pixels per position.
#include "karven/core/record_types.h"

struct karven_minspos_t {
    std::vector<double> minspos{};
    std::vector<double> minsposnusig{};
    std::int32_t ndminspos{};
    std::int32_t nrpsminspos{};
    std::int32_t lheadminspos{};
    std::int32_t nbestminspos{};
    zib_logical globalminspos{};
};
extern karven_minspos_t karven_minspos;
