#pragma once
// Binning of tracking errors.
#include "karven/core/record_types.h"

struct karven_bintrae_t {
    std::int32_t nrformat{};  // reader of the input: 1 or 2
    zib_logical notsetblc{};
    zib_logical notsettrc{};
};
extern karven_bintrae_t karven_bintrae;
