#pragma once
// Switching and not-data flags of the samples.
#include "karven/core/record_types.h"

struct karven_ndisw_t {
    std::vector<double> iswitch{};  // switch index of each sample
    std::vector<double> notdata{};  // not-data flag of each sample
    std::vector<double> tndisw{};  // backend MJD of each sample
    std::int32_t lheadndisw{};
    std::int32_t dimndisw{};
    std::int32_t nndisw{};
    std::int32_t nndiswrp{};
    double notdatamn{};
    double notdatamx{};
    double notdata1mn{};
    double notdata1mx{};
    double notdata2mn{};
    double notdata2mx{};
};
extern karven_ndisw_t karven_ndisw;
