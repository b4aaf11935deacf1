#pragma once
// Gridding weighting functions (two entries).
#include "karven/core/record_types.h"

struct karven_wf_t {
    std::array<std::int32_t, 2> nrwf{};
    std::array<double, 2> x0wf{};
    std::array<double, 2> awf{};
    std::array<double, 2> bwf{};
};
extern karven_wf_t karven_wf;
