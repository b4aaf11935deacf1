#pragma once
// Baseline state stored with the data.
#include "karven/core/record_types.h"

struct karven_basecorrstore_t {
    std::int32_t modebcst{};  // base mode: 1 lines, 2 surface, 3 time
    std::int32_t modebrst{};  // base-range kind
    std::int32_t nrangesst{};
    std::int32_t oomodest{};
    std::int32_t borderst{};
    double bvalst{};
};
extern karven_basecorrstore_t karven_basecorrstore;
