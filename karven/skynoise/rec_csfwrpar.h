#pragma once
// Output of the correlated-signal filter's noise buffer.
#include "karven/core/record_types.h"

struct karven_csfwrpar_t {
    zib_logical wrn{};
    zib_logical wrcn{};
    karven_text<128> fnn{};
    karven_text<128> csffnop{};
    std::int32_t nrfn{};
    karven_text<6> fkn{};
    karven_text<128> anamen{};
    std::int32_t lanamen{};
    karven_text<128> snamen{};
    std::int32_t lsnamen{};
};
extern karven_csfwrpar_t karven_csfwrpar;
