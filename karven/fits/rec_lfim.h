#pragma once
// Lorentz-fit parameters taken from the image.
#include "karven/core/record_types.h"

struct karven_lfim_t {
    zib_logical rxim{};
    zib_logical ryim{};
    zib_logical rhoim{};
    zib_logical ratim{};
    zib_logical pim{};
};
extern karven_lfim_t karven_lfim;
