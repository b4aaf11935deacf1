#pragma once
// Second front end chosen for plots.
#include "karven/core/record_types.h"

struct karven_plfrontend_t {
    karven_text<20> frontend2{};
};
extern karven_plfrontend_t karven_plfrontend;
