#pragma once
// Results of the integration of maps.
#include "karven/core/record_types.h"

struct karven_integ_t {
    std::int32_t nzintg{};
    double fluxjy{};
    double flnegjy{};  // variable fluxErrJy
    double flux{};
    double sumneg{};
    double sumpos{};
    double areapos{};
    double areaneg{};
};
extern karven_integ_t karven_integ;
