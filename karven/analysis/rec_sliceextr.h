#pragma once
// Extrema of the SLICE plots.
#include "karven/core/record_types.h"

struct karven_sliceextr_t {
    double slmn{};
    double slmx{};
    zib_logical autoslextr{};
};
extern karven_sliceextr_t karven_sliceextr;
