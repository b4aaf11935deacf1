#pragma once
// Intensity gate of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbgatepar_t {
    zib_logical gate{};
    float mnint{};
    float mxint{};
    std::int32_t lheadint{};
};
extern karven_cmbgatepar_t karven_cmbgatepar;
