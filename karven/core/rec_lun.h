#pragma once
// The program's fixed logical units.
#include "karven/core/record_types.h"

struct karven_lun_t {
    std::int32_t lunin{};  // input data file
    std::int32_t lunin2{};  // second input file
    std::int32_t lunou{};  // output data file
    std::int32_t luncol{};  // column, result and other auxiliary files, and the settings file
    std::int32_t lastlun{};  // last fixed unit; lastlun + 1 is the working unit of history and list files
    std::int32_t maxlun{};  // highest unit number of the program
};
extern karven_lun_t karven_lun;
