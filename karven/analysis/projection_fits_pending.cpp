// The centre from fits is not in this build yet: these bodies report
// themselves and fail, the centre unchanged.
#include "karven/analysis/projection_fits.h"

#include "karven/core/handlers.h"

void micalcprojgf(const karven_mat3 &, double &, double &, double &, std::int32_t, int, const std::string &,
                  int &error) {
    karven_pending("micalcprojgf");
    error = 1;
}

void micalcprojlf(const karven_mat3 &, double &, double &, double &, std::int32_t, int, const std::string &,
                  int &error) {
    karven_pending("micalcprojlf");
    error = 1;
}
