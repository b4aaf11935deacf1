#pragma once
// Validity window of receiver-pixel parameter files.
#include "karven/core/record_types.h"

struct karven_exppar_t {
    double exptrppd{};  // days
};
extern karven_exppar_t karven_exppar;
