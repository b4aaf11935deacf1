#pragma once
// Spike buffer: one mark per value of the data it was made for, and the spike statistics per
// receiver pixel and subscan.
#include "karven/core/record_types.h"

struct karven_spbuf_t {
    karven_storage<std::int32_t> spbuf{};  // non-zero marks flag spikes
    std::int32_t dimsp{};
    std::int32_t lheadsp{};  // shape of the data the buffer was made for
    std::int32_t nxsp{};
    std::int32_t nysp{};
    std::int32_t nzsp{};
    std::int32_t nurpssp{};
    std::int32_t ndtsp{};
    std::vector<std::int32_t> nspikes{};  // spikes per receiver pixel (first index) and subscan
    std::vector<float> percspikes{};  // percentage of spiky values, same shape
    std::int32_t dimnspikes1{};  // extents of nspikes and percspikes
    std::int32_t dimnspikes2{};
    std::int32_t sumspikes{};  // non-zero marks counted last
    zib_logical doinitallspbuf{};  // the next set-up also rebuilds nspikes and percspikes
};
extern karven_spbuf_t karven_spbuf;
