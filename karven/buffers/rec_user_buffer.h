#pragma once
// DEFINE table of user buffers (at most 10, element k - 1 holds buffer k).
#include "karven/core/record_types.h"

struct karven_user_buffer_t {
    std::array<std::array<std::int32_t, 10>, 8> mivarpi4{};  // per buffer: 1 type (1 integer, 2 real, 3 double), 2 size in 4-byte words, 3 header length, 5 to 8 the dimensions d1 to d4; (10, 8), first index fastest
    std::int32_t nmivarp{};  // number of defined buffers
    std::array<karven_text<80>, 10> mivarpc{};  // names, upper case
    std::array<std::array<std::int64_t, 10>, 2> mivarpis{};  // memory address and pointer of each buffer; (10, 2), first index fastest
};
extern karven_user_buffer_t karven_user_buffer;
