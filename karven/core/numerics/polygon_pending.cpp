// The polygon tests are not built yet: the body reports itself; the area's work replaces it.
#include "karven/core/numerics/polygon.h"

#include "karven/core/handlers.h"

bool miinsidepol(double, double) {
    karven_pending("miinsidepol");
    return false;
}
