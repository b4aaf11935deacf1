#pragma once
// BACKUP buffer: a copy of the current signals, header included.
#include "karven/core/record_types.h"

struct karven_bckbuf_t {
    karven_storage<double> bckbuf{};
    std::int32_t dimbck{};
};
extern karven_bckbuf_t karven_bckbuf;
