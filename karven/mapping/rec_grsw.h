#pragma once
// Grid work arrays of the gridder.
#include "karven/core/record_types.h"

struct karven_grsw_t {
    std::vector<double> grs8{};  // gridded signals
    std::vector<float> grs4{};
    std::vector<double> grw8{};  // gridded weights
    std::vector<float> grw4{};
    std::int32_t dimgrs8{};
    std::int32_t dimgrs4{};
    std::int32_t dimgrw8{};
    std::int32_t dimgrw4{};
    zib_logical haveweights{};  // gridded weights exist
};
extern karven_grsw_t karven_grsw;
