#pragma once
// Tracking-error files read by the tracking analysis: one element per record.
#include "karven/core/record_types.h"

struct karven_trerrfiles_t {
    std::int32_t trndat{};  // records held
    karven_text<128> fntrerrdat{};  // the /FILE name as typed and its length
    std::int32_t lfntrerrdat{};
    std::int32_t nrstation{};  // the /STATION number
    std::vector<double> trrms{};
    std::vector<double> trmean{};
    std::vector<double> trmn{};
    std::vector<double> trmx{};
    std::vector<double> trazs{};
    std::vector<double> traze{};
    std::vector<double> trels{};
    std::vector<double> trele{};
    std::vector<double> trmxwindvel{};
    std::vector<double> trwinddir{};
    std::vector<double> trt{};
    std::vector<double> trx{};
    std::vector<double> try_{};
    std::vector<double> difwdaz{};
    std::vector<double> trvel{};
};
extern karven_trerrfiles_t karven_trerrfiles;
