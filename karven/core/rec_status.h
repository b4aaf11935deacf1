#pragma once
// Status of the running command.
#include "karven/core/record_types.h"
#include <string>

struct karven_status_t {
    std::int32_t stat{};  // 0 success
    std::string command{};  // name of the command while it runs
    bool not_built{};  // a routine of the command is not built yet
};
extern karven_status_t karven_status;
