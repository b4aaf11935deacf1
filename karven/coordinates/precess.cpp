// PRECESS, and the reports of the projection centre and the telescope.
#include <star/pal.h>

#include <cmath>
#include <string>

#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/projection_show.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/system_matrices.h"
#include "interpreter/core/arguments.h"
#include "system/format.h"

namespace {

constexpr double degree = 0.017453292519943295;
constexpr double radian = 57.29577951308232;
constexpr std::string_view indent = "          ";

// A list-directed line to the terminal and the message file, without the
// record's leading blank.
void free_line(std::initializer_list<zfmt_item> items) {
    const std::string record = zfmt_string("*", items);
    mimessage3(record.empty() ? record : record.substr(1));
}

} // namespace

void mishowproj(int system, double x, double y, double pa, double epoch, double xo, double yo, double pao,
                double epocho, double blankv, double blankt) {
    if (std::fabs(x - blankv) < blankt || std::fabs(y - blankv) < blankt) {
        mimessage3("showProj: Centre POSITION is not defined");
        return;
    }
    const bool with_epoch = system >= 1 && system <= 5;
    if (with_epoch) mimessage3(zfmt_string("(A,F14.9,A)", {"showProj: Centre POSITION (", epoch, ")"}));
    else mimessage3("showProj: Centre POSITION is:");
    micntrmesd(indent, 10, system, x, y, pa, 10);
    if (!with_epoch || epocho <= 0.0) return;
    if (std::fabs(epocho - epoch) > 9.5e-5) {
        mimessage3(zfmt_string("(A,F14.9)", {"          Precessed to ", epocho}));
        micntrmesd(indent, 10, system, xo, yo, pao, 10);
    } else {
        mimessage3("          Epoch of observation = epoch of coordinates");
    }
}

void mishowtel(int nrtel, std::string_view telname, double tellond, double tellatd, double telzoneh, double telaltm,
               double teldiamm) {
    if (nrtel == 0) {
        mimessage3("showTel: Telescope: NOT SET");
        return;
    }
    if (nrtel == -1) {
        mimessage3("showTel: Telescope: UNKNOWN");
        return;
    }
    if (nrtel < 1 || nrtel > 12) {
        mimessage3("showTel: Wrong telescope NUMBER !");
        return;
    }
    mimessage3("showTel: Telescope: " + std::string(karven_trim(telname)));
    mimessage3(zfmt_string("(A,F6.1,A,F7.1,A,F5.1,A)",
                           {"         diameter", teldiamm, "m  altitude", telaltm, "m  zone", telzoneh, "hours"}));
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    double s1 = 0.0, s2 = 0.0;
    midecompangd(tellond, d1, m1, s1);
    midecompangd(tellatd, d2, m2, s2);
    mimessage3(zfmt_string("(A,I5,I4,F7.3,A,I4,I4,F7.3)", {"         longitude", d1, m1, s1, " latitude", d2, m2, s2}));
}

void mioptnprecess(const std::string &line, int &status) {
    auto &c = karven_coord;
    const auto &d = karven_defs;
    const double e0 = c.epochc;
    double e1 = 0.0;
    bool error = false;
    zib_r8(line, 0, 1, e1, true, error);
    if (error) {
        status = 999;
        return;
    }
    // The centre must be a defined equatorial position: precessing the
    // blanking value or a galactic centre as if equatorial would corrupt it.
    if (std::fabs(c.xprocd - d.blankv) < d.blankt || std::fabs(c.yprocd - d.blankv) < d.blankt) {
        mimessage3("optnPrec: Centre POSITION is not defined");
        status = 1;
        return;
    }
    if (c.isyst2 == 0 || c.isyst2 == 2) {
        mimessage3("optnPrec: A GALACTIC CENTRE POSITION can't be precessed");
        status = 2;
        return;
    }
    misetupprec();
    double jdc = 0.0, j1 = 0.0;
    miepochtojd(c.epochc, jdc);
    miepochtojd(e1, j1);
    karven_mat3 pnbj{}, pnjb{};
    miprecnew(jdc, j1, pnbj, pnjb);
    const double x0 = c.xprocd * degree, y0 = c.yprocd * degree, pa0 = c.paprocd * degree;
    double x1 = 0.0, y1 = 0.0;
    mitrc(pnbj, x0, y0, x1, y1);

    // Matrices of the new centre; nothing is kept unless all are built.
    karven_mat3 eq = c.eqdirmat, gal2 = c.galiidirmat, gal1 = c.galidirmat, cur = c.curdirmat;
    int flag = 0;
    miseteqprodirmr(11, eq, x1, y1, pa0, flag);
    if (flag != 0) {
        status = flag;
        return;
    }
    std::int32_t st = 0;
    migetdirmats(c.isyst2, eq, gal2, gal1, cur, st);
    if (st != 0) {
        status = st;
        return;
    }
    c.pnbj = pnbj;
    c.pnjb = pnjb;
    c.eqdirmat = eq;
    c.galiidirmat = gal2;
    c.galidirmat = gal1;
    c.curdirmat = cur;
    c.xprocd = x1 * radian;
    c.yprocd = y1 * radian;
    c.epochc = e1;
    c.jdc = j1;
    c.xpro = c.xprocd * 3600.0 / c.unitfact;
    c.ypro = c.yprocd * 3600.0 / c.unitfact;

    mishowproj(c.isyst2, c.xprocd, c.yprocd, c.paprocd, c.epochc, c.xprood, c.yprood, c.paprood, c.epocho, d.blankv,
               d.blankt);

    // The same centre by the positional-astronomy library: FK5 precession
    // and the geocentric apparent place at the new epoch's date.
    double xs = x0, ys = y0;
    palPreces("FK5", e0, e1, &xs, &ys);
    micntrmesr("SLA prec  ", 10, 1, xs, ys, pa0, 10);
    free_line({"source: xProCr yProCr  ", x0, y0});
    free_line({"PStump: xProCnR yProCnR", x1, y1});
    free_line({"PRECES: xProCnR yProCnR", xs, ys});
    const double m1 = j1 - 2400000.5;
    double xa = 0.0, ya = 0.0;
    palMap(x0, y0, 0.0, 0.0, 0.0, 0.0, e0, m1, &xa, &ya);
    free_line({"MAP:    xProCnR yProCnR", xa, ya});
    mimessage_term(zfmt_string("*", {"epochC", e0, " DATE", m1}));
}
