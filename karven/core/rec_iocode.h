#pragma once
// Codes exchanged with the interpreter's loop routine by the sub-dialog reader.
#include "karven/core/record_types.h"

struct karven_iocode_t {
    std::int32_t icode{};
    std::int32_t ocode{};
};
extern karven_iocode_t karven_iocode;
