// The coordinates area is not built yet: these bodies report themselves and
// change nothing; the area's work replaces them.
#include "karven/coordinates/astrometry.h"

#include "karven/core/handlers.h"

void misetupprec() {
    karven_pending("misetupprec");
}
void mijdtoepoch(double, double &) {
    karven_pending("mijdtoepoch");
}
void miepochtojd(double, double &) {
    karven_pending("miepochtojd");
}
void misetupep(double, double) {
    karven_pending("misetupep");
}
void miprecnew(double, double, karven_mat3 &, karven_mat3 &) {
    karven_pending("miprecnew");
}
void mitrc(const karven_mat3 &, double, double, double &, double &) {
    karven_pending("mitrc");
}
void midecompangd(double, int &, int &, double &) {
    karven_pending("midecompangd");
}
