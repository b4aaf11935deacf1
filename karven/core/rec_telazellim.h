#pragma once
// Azimuth and elevation limits of the current telescope, deg.
#include "karven/core/record_types.h"

struct karven_telazellim_t {
    double telazmn{};
    double telazmx{};
    double telelmn{};
    double telelmx{};
};
extern karven_telazellim_t karven_telazellim;
