// The binned noise estimates are not built yet: the body reports itself and fails; the area's
// work replaces it.
#include "karven/core/numerics/noise_rms.h"

#include "karven/core/handlers.h"

void mirmsnmerg(std::span<const double>, std::int64_t, std::int32_t, std::int32_t, std::int64_t, double, double,
                std::int32_t, std::int32_t, bool, double, double, std::int32_t, double &, double &, int &flag) {
    karven_pending("mirmsnmerg");
    flag = 1;
}
