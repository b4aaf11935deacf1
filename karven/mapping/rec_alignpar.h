#pragma once
// Alignment settings.
#include "karven/core/record_types.h"

struct karven_alignpar_t {
    std::int32_t naligned{};  // aligned entries
};
extern karven_alignpar_t karven_alignpar;
