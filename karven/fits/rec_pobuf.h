#pragma once
// Pointer buffer of the two-dimensional Lorentz fits: one mark per pixel of the image being
// fitted.
#include "karven/core/record_types.h"

struct karven_pobuf_t {
    std::vector<std::int8_t> pobuf{};  // nxpo x nypo
    std::int32_t dimpo{};
    std::int32_t nxpo{};
    std::int32_t nypo{};
};
extern karven_pobuf_t karven_pobuf;
