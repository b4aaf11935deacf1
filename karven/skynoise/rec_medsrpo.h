#pragma once
// Median signal per receiver pixel.
#include "karven/core/record_types.h"

struct karven_medsrpo_t {
    std::vector<double> medsrpo{};  // points x planes
    std::int32_t ndmedsrpo{};
    std::int32_t nzmedsrpo{};
    std::int32_t nrpsmedsrpo{};
    zib_logical usemedsrpo{};
};
extern karven_medsrpo_t karven_medsrpo;
