#pragma once
// Times of the antenna traces loaded by LOAD DAPS.
#include "karven/core/record_types.h"

struct karven_loadapspar_t {
    double t1startd{};
    double t1endd{};
    double t1sums{};
    double t1gapsums{};
    double t1gapsumtots{};
    double t2startd{};
    double t2endd{};
    double t2sums{};
    double t2gapsums{};
    double t2gapsumtots{};
};
extern karven_loadapspar_t karven_loadapspar;
