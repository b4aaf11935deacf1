// Gridding of randomly spaced data by triangulation: not part of this build yet.
#include "graphics/contours/qcont.h"
#include "graphics/contours/qcont_module.h"
#include "system/message.h"

void gridset(std::int32_t ncp, float blank, const bool (&flags)[7]) {
    conbdn();
    qcont_contour.ncp = ncp;
    qcont_gridder.rblank = blank;
    qcont_gridder.lextrp = flags[0];
    qcont_contour.loaded = flags[1];
    qcont_contour.repeat = flags[2];
    qcont_contour.look = flags[4];
    qcont_contour.pldvls = flags[6];
}

void gridini(std::int32_t nx, double xref, double xval, double xinc, std::int32_t ny, double yref, double yval,
             double yinc) {
    conbdn();
    auto &C = qcont_contour;
    C.ixmax = nx, C.iymax = ny;
    C.xstart = static_cast<float>(xval + (1.0 - xref) * xinc), C.xstep = static_cast<float>(xinc);
    C.ystart = static_cast<float>(yval + (1.0 - yref) * yinc), C.ystep = static_cast<float>(yinc);
}

void gridran(const float *, const float *, const float *, std::int32_t, float *, std::int32_t *, float *, qcont_pen,
             qcont_pen, qcont_write, bool &error) {
    error = true;
    qcont_message(seve.e, "RANDOM", "not available in this build");
}
