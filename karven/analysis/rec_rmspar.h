#pragma once
// Results and settings of the statistics commands.
#include "karven/core/record_types.h"

struct karven_rmspar_t {
    double drms{};  // rms (variable rmsDev)
    double drmsmn{};
    double drmsmx{};
    double dmean{};  // mean (variable meanVal)
    double dmedian{};
    double dsum{};  // sum (variable dataSum)
    double meanrgw{};  // mean weight
    zib_logical calcmeanrgw{};  // also compute the mean weight
    zib_logical statgate{};  // gate switch and bounds
    double statgatemn{};
    double statgatemx{};
    std::int32_t statnrrange{};
    std::int32_t statbinx{};
    std::int32_t statbiny{};
    zib_logical statin{};  // statistic over the plotting library's polygon
    std::int32_t statnrsyst{};
    zib_logical statsamesyst{};
    double statoffxas{};
    double statoffyas{};
    std::int32_t statnrsystoff{};
    double statxprocd{};
    double statyprocd{};
    zib_logical statpersubsmode{};
    zib_logical statmemode{};
    zib_logical statpsmode{};
    double statpsbinwidth{};  // -1.0 when unset
};
extern karven_rmspar_t karven_rmspar;
