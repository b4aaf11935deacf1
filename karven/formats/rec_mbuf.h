#pragma once
// Mask buffer.
#include "karven/core/record_types.h"

struct karven_mbuf_t {
    std::vector<std::int32_t> mbuf{};
    std::int32_t dimm{};
    std::int32_t nxm{};
    std::int32_t nym{};
    std::int32_t nzm{};
    std::int32_t nrpsm{};
    std::int32_t ndtm{};
};
extern karven_mbuf_t karven_mbuf;
