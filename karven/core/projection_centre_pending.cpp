// The POSITION worker is not in this build yet: it reports itself and
// fails, the centre unchanged.
#include "karven/core/projection_centre.h"

#include "karven/core/handlers.h"

void misetproj1(karven_mat3 &, double &, double &, double &, std::int32_t &, int, int, double, const std::string &,
                int, int &status) {
    karven_pending("misetproj1");
    status = 1;
}
