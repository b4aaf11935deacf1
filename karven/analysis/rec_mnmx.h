#pragma once
// Extrema of the data and the plot ranges.
#include "karven/core/record_types.h"

struct karven_mnmx_t {
    std::int32_t nzextr{};  // planes of the extrema (variable nPextr)
    double xmn{};
    double xmx{};
    double ymn{};
    double ymx{};
    double smn{};
    double smx{};
    double rgmn{};
    double rgmx{};
    double xsetmn{};  // x and y limits used by the plots
    double xsetmx{};
    double ysetmn{};
    double ysetmx{};
};
extern karven_mnmx_t karven_mnmx;
