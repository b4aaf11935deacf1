#pragma once
// Common-region settings of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbcrpar_t {
    std::int32_t crsmooth{};  // method: 0 none, 1 pixel histogram, 2 median, 3 minimum
    std::int32_t crxbin{};  // bin size along x and y, odd
    std::int32_t crybin{};
    std::int32_t crxbin2{};
    std::int32_t crybin2{};
    std::int32_t crpbin{};
};
extern karven_cmbcrpar_t karven_cmbcrpar;
