#pragma once
// Source buffers of the Lorentz fits.
#include "karven/core/record_types.h"

struct karven_lfbufs_t {
    std::int32_t nlf{};  // sources in them
    std::int32_t dimlf{};  // allocated capacity
    std::vector<double> lfx{};  // position offsets, arcsec
    std::vector<double> lfy{};
    std::vector<double> lfh{};  // height
    std::vector<double> lfb{};  // base
};
extern karven_lfbufs_t karven_lfbufs;
