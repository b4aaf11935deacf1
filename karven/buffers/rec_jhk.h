#pragma once
// J, H and K source tables.
#include "karven/core/record_types.h"

struct karven_jhk_t {
    std::vector<double> jx{};  // x, y and intensity of each source
    std::vector<double> jy{};
    std::vector<double> jint{};
    std::int32_t dimj{};
    std::vector<double> hx{};
    std::vector<double> hy{};
    std::vector<double> hint{};
    std::int32_t dimh{};
    std::vector<double> kx{};
    std::vector<double> ky{};
    std::vector<double> kint{};
    std::int32_t dimk{};
};
extern karven_jhk_t karven_jhk;
