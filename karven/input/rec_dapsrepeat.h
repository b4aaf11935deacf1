#pragma once
// Repeated antenna-trace samples.
#include "karven/core/record_types.h"

struct karven_dapsrepeat_t {
    std::int32_t nrepeatedazel{};
};
extern karven_dapsrepeat_t karven_dapsrepeat;
