#pragma once
// Limits of the current sub-cube.
#include "karven/core/record_types.h"

struct karven_subc_t {
    zib_logical subcube{};
    std::int32_t ixlsubc{};
    std::int32_t ixrsubc{};
    std::int32_t iybsubc{};
    std::int32_t iytsubc{};
    std::int32_t izfsubc{};
    std::int32_t izlsubc{};
    std::int32_t subfpos{};
};
extern karven_subc_t karven_subc;
