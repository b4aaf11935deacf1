// The offset conversions are not built yet: the bodies report themselves and leave their
// results as they were; the area's work replaces them.
#include "karven/calibration/sphere_offsets.h"

#include "karven/core/handlers.h"

void miofftoabsd(const karven_mat3 &, double, double, double &, double &) { karven_pending("miofftoabsd"); }
void miofftoabsr(const karven_mat3 &, double, double, double &, double &) { karven_pending("miofftoabsr"); }
void miabstooffd(const karven_mat3 &, double, double, double &, double &) { karven_pending("miabstooffd"); }
void miabstooffr(const karven_mat3 &, double, double, double &, double &) { karven_pending("miabstooffr"); }
