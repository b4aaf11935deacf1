#pragma once
// Integration times of the samples.
#include "karven/core/record_types.h"

struct karven_integtim_t {
    std::vector<double> integtims{};
    std::int32_t dimit{};
    double integtimmns{};
    double integtimmxs{};
    std::vector<double> integtimmed{};  // median and rms of the integration times of each plane
    std::vector<double> integtimrms{};
};
extern karven_integtim_t karven_integtim;
