#pragma once
// Options of the data writers.
#include "karven/core/record_types.h"

struct karven_wriopt_t {
    std::int32_t nrbufou{};  // buffer the writers take: 0 current data, 1 backup buffer, ...
};
extern karven_wriopt_t karven_wriopt;
