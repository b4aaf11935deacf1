// The placers are not built yet: they report themselves and fail.
#include "karven/core/handlers.h"
#include "karven/input/placing.h"

void mirawtorgmap(std::int32_t, std::int32_t, std::int32_t &, double, double, double, double, double &, double &,
                  double &, zib_logical &, int &error) {
    karven_pending("mirawtorgmap");
    error = 1;
}
void mirawtorgnmap(std::int32_t, std::int32_t, std::int32_t, double, double, double, double, double &, double &,
                   zib_logical &, int &error) {
    karven_pending("mirawtorgnmap");
    error = 1;
}
