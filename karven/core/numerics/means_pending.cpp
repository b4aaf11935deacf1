// The means are not built yet: the body reports itself and fails; the area's work replaces it.
#include "karven/core/numerics/means.h"

#include "karven/core/handlers.h"

void mimeanrms3(std::span<const double>, std::int64_t, std::int64_t, double, double, double &, double &, int &flag) {
    karven_pending("mimeanrms3");
    flag = 1;
}
