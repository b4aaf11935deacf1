#pragma once
// Lorentz-fit parameters read.
#include "karven/core/record_types.h"

struct karven_lfrea_t {
    double rxr{};  // the two widths
    double ryr{};
    double rhor{};  // rho
    double ratr{};  // ratio
    double pr{};  // exponent p
};
extern karven_lfrea_t karven_lfrea;
