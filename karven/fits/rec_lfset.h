#pragma once
// Start values of the Lorentz fits.
#include "karven/core/record_types.h"

struct karven_lfset_t {
    double rxset{};
    double ryset{};
    double rhoset{};
    double ratset{};
    double pset{};
};
extern karven_lfset_t karven_lfset;
