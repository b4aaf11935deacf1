#pragma once
// Calibration table and factors.
#include "karven/core/record_types.h"

struct karven_calibr_t {
    std::int32_t calibrcode{};
    std::int32_t ncaldat{};  // entries of the table
    std::int32_t dimcal{};
    std::vector<double> caljds{};  // Julian dates of the table
    std::vector<double> calfs{};  // calibration factor at each date
    double iuperjy{};  // counts per Jy
    double valmul{};  // multiplication factor applied
};
extern karven_calibr_t karven_calibr;
