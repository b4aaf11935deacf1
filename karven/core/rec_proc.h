#pragma once
// The procedure file the run executes.
#include "karven/core/record_types.h"

struct karven_proc_t {
    karven_text<80> procname{};  // blank when none
    std::int32_t lproc{};
    std::int32_t nforeign{};
    zib_logical dbproc{};
    zib_logical pipeproc{};
};
extern karven_proc_t karven_proc;
