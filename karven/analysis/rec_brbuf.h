#pragma once
// Base-range mask: one mark per value of the data it was made for.
#include "karven/core/record_types.h"

struct karven_brbuf_t {
    std::vector<std::int32_t> brbuf{};
    std::int32_t dimbr{};
    std::vector<double> brbufx{};  // x and y offsets of each base-range sample
    std::vector<double> brbufy{};
    std::int32_t lheadbr{};  // layout of the data it was made for
    std::int32_t nxbr{};
    std::int32_t nybr{};
    std::int32_t nzbr{};
    std::int32_t nurpsbr{};
    std::int32_t ndtbr{};
};
extern karven_brbuf_t karven_brbuf;
