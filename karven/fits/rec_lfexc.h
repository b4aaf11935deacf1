#pragma once
// Acceptance limits of the Lorentz fits.
#include "karven/core/record_types.h"

struct karven_lfexc_t {
    zib_logical seterx{};
    zib_logical setery{};
    zib_logical seteerxy{};
    zib_logical seterat{};
    zib_logical setep{};
    double erxmn{};
    double erxmx{};
    double erymn{};
    double erymx{};
    double eerx{};
    double eery{};
    double eratmn{};
    double eratmx{};
    double epmn{};
    double epmx{};
};
extern karven_lfexc_t karven_lfexc;
