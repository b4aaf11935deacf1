#pragma once
// Work buffers of the correlated-signal filter.
#include "karven/core/record_types.h"

struct karven_csfbuf_t {
    std::vector<double> noise{};
    std::int32_t dimnoi{};
    std::vector<double> cnoise{};
    std::int32_t dimcn{};
    std::vector<double> source{};  // in the layout of noise
    std::int32_t dimsou{};
    std::vector<double> cm{};
    std::int32_t dimcm{};
    std::vector<double> cv{};
    std::int32_t dimcv{};
};
extern karven_csfbuf_t karven_csfbuf;
