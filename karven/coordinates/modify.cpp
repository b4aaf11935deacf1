// MODIFY POSITION: moves the projection centre and shifts the offsets of
// the current data by the difference of the two centres.
#include "karven/coordinates/modify.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/handlers.h"
#include "karven/core/map_axes.h"
#include "karven/core/message.h"
#include "karven/core/projection_centre.h"
#include "karven/core/records.h"
#include "karven/core/system_matrices.h"
#include "karven/core/utils.h"
#include "system/format.h"

namespace {

bool blank(double v, double bvmn, double bvmx) { return v >= bvmn && v <= bvmx; }

// A longitude difference in degrees into (-180, 180].
double difference_range(double d) {
    if (d > 180.0) return d - 360.0;
    if (d <= -180.0) return d + 360.0;
    return d;
}

// The stored centre of STORE, when its system and rotation are those of the
// current projection.
bool stored_centre(int isyst2, int kor, double paprocd, double &xn, double &yn, int &code,
                   int &status) {
    const auto &s = karven_storetake;
    double pa = paprocd;
    migetnrsys(pa, isyst2, kor, code);
    if (code != s.nrsyststor) {
        mimessage3("modiProj: The current and the stored systems are different");
        mimessage3("          Use REPROJECT");
        status = 3;
    }
    if (std::fabs(paprocd - s.paprocstord) > 1e-9) {
        mimessage3("modiProj: The current and the stored rotations are different");
        mimessage3("          Use REPROJECT");
        status = 4;
        return false;
    }
    if (status != 0) return false;
    xn = s.xprocstord;
    yn = s.yprocstord;
    return true;
}

} // namespace

void mimodiproj(std::span<double> xoff, std::span<double> yoff, int lhead, int ndt, karven_mat3 &eqdirmat,
                std::int32_t &isyst2, int kor, double &xprocd, double &yprocd, double &paprocd, double blankv,
                double bvmn, double bvmx, double &xmn, double &xmx, double &ymn, double &ymx, double &xval,
                double &yval, double unitfact, int nrobj, const std::string &line, int &status) {
    int system_class = 0;
    migetsyst1(system_class, isyst2);
    if (system_class != 1) {
        mimessage3("modiProj: Only EQUATORIAL CENTRE POSITION can be changed");
        status = 1;
    }
    if (xprocd < 0.0) {
        mimessage3("modiProj: R.A. < 0 !");
        status = 2;
        return;
    }
    if (status != 0) return;
    if (!zib_present(0, 2)) {
        mimessage3("modiProj: Centre position not defined !");
        status = 2;
        return;
    }
    if (!karven_read_word(line, 2, status)) return;
    double xn = xprocd, yn = yprocd;
    if (karven_defs.word.view().substr(0, 3) == "STO") {
        int code = 0;
        if (!stored_centre(isyst2, kor, paprocd, xn, yn, code, status)) return;
        miseteqprodirmd(code, eqdirmat, xn, yn, paprocd, status);
    } else {
        misetproj1(eqdirmat, xn, yn, paprocd, isyst2, kor, nrobj, blankv, line, 1, status);
    }
    if (status != 0) return;

    // Old minus new centre in arcseconds on the sky; a move across R.A. 0
    // is the short way round.
    double dx = difference_range(xprocd - xn) * 3600.0 * std::cos(yprocd * 3.141592653589793 / 180.0);
    double dy = yprocd * 3600.0 - yn * 3600.0;
    mimessage3(zfmt_string("(A,2F18.12,A)", {"modiProj: old centre: ", xprocd, yprocd, " deg"}));
    mimessage3(zfmt_string("(A,2F18.12,A)", {"          new centre: ", xn, yn, " deg"}));
    mimessage3(zfmt_string("(A,F18.12,A,F18.12,A)", {"          (old-new) = (", dx, ",", dy, ") arcsec"}));
    dx /= unitfact;
    dy /= unitfact;
    const auto first = static_cast<std::size_t>(std::max(lhead, 0));
    const std::size_t end = std::min({first + static_cast<std::size_t>(std::max(ndt, 0)), xoff.size(), yoff.size()});
    for (std::size_t i = first; i < end; ++i) {
        if (!blank(yoff[i], bvmn, bvmx)) yoff[i] += dy;
        if (!blank(xoff[i], bvmn, bvmx)) xoff[i] += dx;
    }
    xmn += dx;
    xmx += dx;
    xval += dx;
    ymn += dy;
    ymx += dy;
    yval += dy;
    xprocd = xn;
    yprocd = yn;
}

void mioptnmodify(const std::string &line, int &status) {
    auto &d = karven_defs;
    auto &c = karven_coord;
    auto &p = karven_dpointers;
    if (d.narg < 1) {
        mimessage3("modify: MODIFY what ?");
        status = 1;
        return;
    }
    d.iarg = 1;
    if (!karven_read_word(line, 1, status)) return;
    if (d.word.view().substr(0, 3) != "POS") {
        mimessage3("modify: Can't MODIFY " + std::string(d.word.view().substr(0, static_cast<std::size_t>(std::clamp(d.lw, 0, 128)))));
        status = 4;
        return;
    }
    if (p.dimdsyxoff8 < 1 || p.dimdsyyoff8 < 1) {
        mimessage3("modify: The X ot Y buffer not defined");
        status = 2;
    }
    if (p.nd < 1) {
        mimessage3("modify: Do not have any (X,Y) data");
        status = 3;
    }
    if (status != 0) return;
    auto &m = karven_mnmx;
    mimodiproj(p.dsyxoff8, p.dsyyoff8, d.lhead, p.ndt, c.eqdirmat, c.isyst2, c.kor, c.xprocd, c.yprocd, c.paprocd,
               d.blankv, d.bvmn, d.bvmx, m.xmn, m.xmx, m.ymn, m.ymx, c.xval, c.yval, c.unitfact, karven_reaopt.nrobj,
               line, status);
    if (status != 0) return;
    std::int32_t st = 0;
    migetdirmats(c.isyst2, c.eqdirmat, c.galiidirmat, c.galidirmat, c.curdirmat, st);
    if (st != 0) {
        status = st;
        return;
    }
    c.xpro = c.xprocd * 3600.0 / c.unitfact;
    c.ypro = c.yprocd * 3600.0 / c.unitfact;
    misetsizpar1(c.isyst1, m.xmn, m.xmx, c.xinc, m.ymn, m.ymx, c.yinc, c.xleft, c.xright, c.xincsy, c.ybottom,
                 c.ytop, c.yincsy, c.xref, c.xval, c.yref, c.yval);
}
