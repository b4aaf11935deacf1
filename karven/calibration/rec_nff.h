#pragma once
// Exclusions of the flat-field runs.
#include "karven/core/record_types.h"

struct karven_nff_t {
    zib_logical perrp{};  // per-pixel mode
    zib_logical exclsig{};  // exclude samples by signal limits
    double exclmnfact{};
    zib_logical exclrmsmn{};
    zib_logical exclrmsmnfact{};
    zib_logical exclsou{};  // exclude the source area
    double exclsourad{};
    double exclsouradsq{};
    double excloffxas{};
    double excloffyas{};
    zib_logical exclin{};  // the inside of the circle is excluded
    zib_logical exclpol{};  // the region is the plotting library's current polygon
    std::int32_t exclnrsystoff{};
    zib_logical subtractff{};
};
extern karven_nff_t karven_nff;
