// Julian dates of calendar dates are not in this build yet: the body
// reports itself and gives 0.
#include "karven/analysis/julian_date.h"

#include "karven/core/handlers.h"

double miutdtojd(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, double) {
    karven_pending("miutdtojd");
    return 0.0;
}
