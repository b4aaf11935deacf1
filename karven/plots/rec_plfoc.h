#pragma once
// Focus results read for the focus plots.
#include "karven/core/record_types.h"

struct karven_plfoc_t {
    std::int32_t lunfoc{};  // unit of the main focus-results file; the second file uses lunfoc + 1
    karven_text<512> fnfoc2{};
    std::int32_t lfnfoc2{};
    karven_text<512> linef2{};
    std::vector<karven_text<512>> linesf2{};
    std::int32_t nfoc2sel{};
    std::int32_t nfocsum{};
    double focdate{};
    double focmjd{};
    double focut{};
    zib_logical focfitdown{};
    double focsfczsmn{};
    double focsfczsmx{};
    double focsfczsaver{};
    double focsfczsrms{};
    double focsfczmedian{};
};
extern karven_plfoc_t karven_plfoc;
