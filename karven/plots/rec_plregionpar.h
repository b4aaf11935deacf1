#pragma once
// Plot region and panel layout.
#include "karven/core/record_types.h"

struct karven_plregionpar_t {
    double boxlt{};  // left, right, bottom and top of the plot region
    double boxrt{};
    double boxbt{};
    double boxtt{};
    double boxratt{};
    double boxrat{};
    double plpagerat{};
    double boxdeltax{};  // panel steps
    double boxdeltay{};
    std::int32_t nxpl{};  // panel counts
    std::int32_t nypl{};
    std::int32_t nplots{};
    zib_logical samebox{};
};
extern karven_plregionpar_t karven_plregionpar;
