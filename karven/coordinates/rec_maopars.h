#pragma once
// Mean-to-apparent and apparent-to-observed parameters of the observation.
#include "karven/core/record_types.h"

struct karven_maopars_t {
    zib_logical calculatemaopars{};  // the parameters must be recomputed before use
    std::array<double, 21> amprms{};
    std::array<double, 14> aoprms{};  // element 14 is the local apparent sidereal time, rad
    std::array<double, 14> aoprmsnoref{};  // the same without refraction
    double tellatgeor{};  // geodetic latitude, rad
    double polarmotionx{};  // polar motion, rad
    double polarmotiony{};
};
extern karven_maopars_t karven_maopars;
