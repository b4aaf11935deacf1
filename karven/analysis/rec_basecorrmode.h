#pragma once
// Mode of the level and baseline routines.
#include "karven/core/record_types.h"

struct karven_basecorrmode_t {
    std::int32_t modebc{};  // 1 lines, 2 surface, 3 time
    zib_logical memode{};
    zib_logical oomode{};
    zib_logical avmode{};
    zib_logical mnmode{};
    zib_logical psmode{};
    zib_logical rmsmode{};
    zib_logical spectra{};  // the data are spectra
    double gatemn{};  // gate of values; unset -1e37 and 1e38
    double gatemx{};
    double psbinw{};
};
extern karven_basecorrmode_t karven_basecorrmode;
