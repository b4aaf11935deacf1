#pragma once
// Version stamps that writers of data files copy.
#include "karven/core/record_types.h"

struct karven_version_t {
    std::int32_t mcdate{};  // 20200512
    std::int32_t mcdatecr{};  // version date of the program that created the data in memory
    double mctime{};  // 92700
    karven_text<34> mcversion{};  // version text
    std::int16_t nropsys{};  // operating-system number
    std::int16_t nropsysd{};
};
extern karven_version_t karven_version;
