#pragma once
// Observation-list files.
#include "karven/core/record_types.h"

struct karven_list_t {
    karven_text<256> inlist{};
    karven_text<256> outlist{};
    std::int32_t nobslist{};  // positions kept by the last pass
};
extern karven_list_t karven_list;
