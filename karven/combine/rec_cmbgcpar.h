#pragma once
// Global calibration of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbgcpar_t {
    std::int32_t modelin{};  // above 0: the output map already exists
    std::int32_t nrgc{};
    zib_logical exclci{};
};
extern karven_cmbgcpar_t karven_cmbgcpar;
