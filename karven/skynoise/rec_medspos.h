#pragma once
// Median signal over receiver pixels per position.
#include "karven/core/record_types.h"

struct karven_medspos_t {
    std::vector<double> medspos{};  // common signal, ndmedspos x nrpsmedspos
    std::vector<double> medsposnusig{};  // number of pixel signals used
    std::int32_t ndmedspos{};
    std::int32_t nrpsmedspos{};
    std::int32_t lheadmedspos{};
    std::int32_t nbestmedspos{};
    zib_logical globalmedspos{};  // one median over all pixels
    zib_logical usemedspos{};
};
extern karven_medspos_t karven_medspos;
