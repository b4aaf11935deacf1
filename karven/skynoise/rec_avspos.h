#pragma once
// Average signal over receiver pixels per position.
#include "karven/core/record_types.h"

struct karven_avspos_t {
    std::vector<double> avspos{};  // ndavspos x nrpsavspos behind a header of lheadavspos values
    std::vector<double> avsposw{};
    std::vector<double> avsposnusig{};
    std::int32_t ndavspos{};
    std::int32_t nrpsavspos{};
    std::int32_t lheadavspos{};
    std::int32_t nbestavspos{};
    zib_logical globalavspos{};  // one signal for the whole array, else one per acquisition box
    zib_logical useavspos{};
};
extern karven_avspos_t karven_avspos;
