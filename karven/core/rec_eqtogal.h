#pragma once
// Rotations from B1950 equatorial to galactic coordinates, first index fastest: m[j][i] holds
// element (i, j).
#include "karven/core/record_types.h"

struct karven_eqtogal_t {
    karven_mat3 eq50togalii{};
    karven_mat3 eq50togali{};
};
extern karven_eqtogal_t karven_eqtogal;
