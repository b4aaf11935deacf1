#pragma once
// Base surfaces of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbbspar_t {
    std::int32_t order{};
    std::int32_t navx{};
    std::int32_t navy{};
    std::int32_t nplots{};
};
extern karven_cmbbspar_t karven_cmbbspar;
