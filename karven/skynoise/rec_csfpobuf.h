#pragma once
// Pointer buffer of the usable samples of the correlated-signal filter.
#include "karven/core/record_types.h"

struct karven_csfpobuf_t {
    std::vector<std::int32_t> csfpobuf{};  // one flag per sample
    std::int32_t dimcsfpo{};
    std::int32_t ndtcsfpo{};
};
extern karven_csfpobuf_t karven_csfpobuf;
