// The histogram noise estimate is not built yet: the body reports itself and fails; the area's
// work replaces it.
#include "karven/analysis/histogram_rms.h"

#include "karven/core/handlers.h"

void mirmsnpsrg(std::span<const double>, std::int64_t, std::int32_t, std::int32_t, std::int64_t, double, double,
                std::int32_t, std::int32_t, double, bool, double, double, std::int32_t, double &, double &, int &flag) {
    karven_pending("mirmsnpsrg");
    flag = 1;
}
