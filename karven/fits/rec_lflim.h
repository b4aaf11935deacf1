#pragma once
// Limits of the Lorentz fits.
#include "karven/core/record_types.h"

struct karven_lflim_t {
    double rxmn{};
    double rxmx{};
    double rymn{};
    double rymx{};
    double rhomn{};
    double rhomx{};
    double ratmn{};
    double ratmx{};
    double pmn{};
    double pmx{};
    zib_logical chkrryrx{};
    double rryrxmn{};
    double rryrxmx{};
};
extern karven_lflim_t karven_lflim;
