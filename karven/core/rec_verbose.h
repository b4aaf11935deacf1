#pragma once
// Verbosity and checking levels of the run.
#include "karven/core/record_types.h"

struct karven_verbose_t {
    std::int32_t verboselevel{};  // level 4 turns on diagnostic plots
    std::int32_t checklevel{};
};
extern karven_verbose_t karven_verbose;
