#pragma once
// Calibration table of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbcalbufs_t {
    std::int32_t ncmbcaldat{};
    std::vector<double> cmbcalas{};
    std::vector<double> cmbcalbs{};
};
extern karven_cmbcalbufs_t karven_cmbcalbufs;
