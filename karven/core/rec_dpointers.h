#pragma once
// The current-data view: pointers at the gridded or the time-series data, their lengths and
// three counts.
#include "karven/core/record_types.h"

struct karven_dpointers_t {
    std::span<double> ds8{};
    std::int32_t dimds8{};
    std::span<float> ds4{};
    std::int32_t dimds4{};
    std::span<double> dw8{};
    std::int32_t dimdw8{};
    std::span<double> dx8{};
    std::int32_t dimdx8{};
    std::span<double> dy8{};
    std::int32_t dimdy8{};
    std::span<double> dst8{};
    std::int32_t dimdst8{};
    std::span<double> daz8{};
    std::int32_t dimdaz8{};
    std::span<double> del8{};
    std::int32_t dimdel8{};
    std::span<double> dmjd8{};
    std::int32_t dimdmjd8{};
    std::span<double> dsyxoff8{};
    std::int32_t dimdsyxoff8{};
    std::span<double> dsyyoff8{};
    std::int32_t dimdsyyoff8{};
    std::int32_t nd{};  // values per plane and receiver pixel
    std::int32_t ndrp{};  // values per receiver pixel
    std::int32_t ndt{};  // values of all receiver pixels
};
extern karven_dpointers_t karven_dpointers;
