// The offset conversions about a projection centre are not in this build
// yet: the bodies report themselves and leave the outputs as they were.
#include "karven/calibration/sphere_offsets.h"

#include "karven/core/handlers.h"

void miofftoabsd(const karven_mat3 &, double, double, double &, double &) { karven_pending("miofftoabsd"); }
void miofftoabsr(const karven_mat3 &, double, double, double &, double &) { karven_pending("miofftoabsr"); }
void miabstooffd(const karven_mat3 &, double, double, double &, double &) { karven_pending("miabstooffd"); }
void miabstooffr(const karven_mat3 &, double, double, double &, double &) { karven_pending("miabstooffr"); }
