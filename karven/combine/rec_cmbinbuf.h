#pragma once
// Input buffer of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbinbuf_t {
    std::vector<double> cmbinbuf{};
    std::int32_t dimcmbin{};
};
extern karven_cmbinbuf_t karven_cmbinbuf;
