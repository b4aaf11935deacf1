#pragma once
// Centre and size of the source region excluded from the correlated signal.
#include "karven/core/record_types.h"

struct karven_cas_t {
    double casxoffas{};  // offsets of the region's centre, arcsec
    double casyoffas{};
    double cassmaj{};  // sizes of the region
    double cassmin{};
    double casspad{};
    double casxprocd{};  // centre the offsets refer to, deg
    double casyprocd{};
    double caspaprocd{};
    double casxprocr{};
    double casyprocr{};
};
extern karven_cas_t karven_cas;
