#pragma once
// Grid work arrays of the gridder.
#include "karven/core/record_types.h"

struct karven_grsw_t {
    karven_storage<double> grs8{};  // gridded signals
    karven_storage<float> grs4{};
    karven_storage<double> grw8{};  // gridded weights
    karven_storage<float> grw4{};
    std::int32_t dimgrs8{};
    std::int32_t dimgrs4{};
    std::int32_t dimgrw8{};
    std::int32_t dimgrw4{};
    zib_logical haveweights{};  // gridded weights exist
};
extern karven_grsw_t karven_grsw;
