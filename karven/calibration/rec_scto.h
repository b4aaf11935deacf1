#pragma once
// Scale factor of the data.
#include "karven/core/record_types.h"

struct karven_scto_t {
    double fscaleto{};
};
extern karven_scto_t karven_scto;
