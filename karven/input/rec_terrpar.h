#pragma once
// Time errors of the scan.
#include "karven/core/record_types.h"

struct karven_terrpar_t {
    zib_logical terrdaps{};  // the times of the antenna traces are out of order
    zib_logical terrbck{};  // a backend time error was found
};
extern karven_terrpar_t karven_terrpar;
