#pragma once
// Command history of INITIALIZE HISTORY.
#include "karven/core/record_types.h"

struct karven_history_t {
    std::vector<karven_text<80>> history{};  // lines
    std::int32_t nrhi{};  // lines in use
    zib_logical historyinitialized{};  // true only between INITIALIZE and the next command
};
extern karven_history_t karven_history;
