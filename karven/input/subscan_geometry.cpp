// The offsets of a raw scan turned to the descriptive system, and the start
// and end values, directions and extents of its subscans.
#include <cmath>

#include "karven/analysis/rec_mnmx.h"
#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/search.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

namespace {

void limits(const char *title) {
    const auto &sp = karven_subspar;
    mimessage3(title);
    for (int k = 1; k <= sp.nosubscans && k <= karven_max_subscans; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        mimessage3(ombf::fmt("(I4,4F11.4)", {k, sp.cx1[i], sp.cy1[i], sp.cx2[i], sp.cy2[i]}));
    }
}

// The pair turned by the angle (cosine c, sine s); a value strictly inside
// the window is blanked, and a half-blanked pair becomes fully blanked.
void turn(double &x, double &y, double c, double s, double blank, double lo, double hi) {
    const bool bx = x > lo && x < hi, by = y > lo && y < hi;
    if (bx && by) return;
    if (bx) {
        y = blank;
        return;
    }
    if (by) {
        x = blank;
        return;
    }
    const double u = x * c - y * s, v = x * s + y * c;
    x = u;
    y = v;
}

} // namespace

void mcreaombfitstodesc(int first, int n, double blank, double blanklow, double blankhigh, int &status) {
    auto &h = karven_tdhea;
    auto &ts = karven_dasts;
    auto &d = karven_daps;
    auto &sp = karven_subspar;
    const bool readsig = karven_reaopt.readsig;
    const bool verbose = karven_verbose.verboselevel >= 9;
    if (readsig && n > 0) {
        mimnmx2r8(ts.tsst8, first, n, blanklow, blankhigh, h.stmn, h.stmx, status);
        if (status != 0) return;
    }
    if (verbose)
        mimessage3(ombf::fmt("(A,F11.4,A,F11.4,A,F11.4)", {"reaombfitstodesc: rotCoorOD", h.rotcoorod, " rotCoorD",
                                                           h.rotcoord, " wobbPerS", karven_sr.wobbpers}));
    if (std::fabs(h.rotcoord) <= 0.05) return;
    if (verbose) limits("reaombfitstodesc: subscan CX & CY limits prior to rotation");
    const double theta = h.rotcoord;
    h.rotcoord = -theta;
    h.rotcoorod = -h.rotcoorod;
    const double a = theta / 57.29577951308232, c = std::cos(a), s = std::sin(a);
    if (readsig && n > 0)
        for (std::size_t i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(first + n) &&
                                                                 i < ts.tsx8.size() && i < ts.tsy8.size();
             ++i)
            turn(ts.tsx8[i], ts.tsy8[i], c, s, blank, blanklow, blankhigh);
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(0, d.nas)); ++i)
        turn(d.asx[i], d.asy[i], c, s, blank, blanklow, blankhigh);
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::clamp(sp.nosubscans, 0, karven_max_subscans)); ++k) {
        turn(sp.cx1[k], sp.cy1[k], c, s, blank, blanklow, blankhigh);
        turn(sp.cx2[k], sp.cy2[k], c, s, blank, blanklow, blankhigh);
    }
    mimessage3(ombf::fmt("(A,F9.3,A)", {"reaOMBfitsExt: Coordinates rotated", -theta, "deg to the descriptive system"}));
    if (verbose) limits("reaombfitstodesc: subscan CX & CY limits after rotation");
}

void mcreaombfitssustaendext(bool readsig, double blankv, double blankt, double bvmn, double bvmx, int &status) {
    auto &sp = karven_subspar;
    auto &h = karven_tdhea;
    auto &m = karven_mnmx;
    const auto &ts = karven_dasts;
    const int nsub = sp.nosubscans;
    if (nsub > karven_max_subscans) {
        mimessage3("reaOMBfitsSuStaEnd: ERROR !");
        mimessage3(ombf::fmt("(A,I6)", {"                    Max. possible subscans", karven_max_subscans}));
        mimessage3(ombf::fmt("(A,I6,A,I6)",
                             {"                    mxNsubSc", karven_max_subscans, " nOsubScans", nsub}));
        return;
    }
    if (nsub >= 1) {
        const auto last = static_cast<std::size_t>(nsub - 1);
        const double dx = sp.cx2[0] - sp.cx1[0], dy = sp.cy1[last] - sp.cy1[0];
        if (karven_coord.isyst2 == 0 || karven_coord.isyst2 == 1) {
            h.dlamas = dx;
            h.dbetas = dy;
        } else {
            h.dazas = dx;
            h.delas = dy;
        }
    }
    m.xmn = m.ymn = 1.0e38;
    m.xmx = m.ymx = -1.0e-35;
    auto blanked = [&](double v) { return std::fabs(v - blankv) <= blankt; };
    if (!readsig) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(0, nsub)); ++i) {
            sp.x1[i] = sp.cx1[i];
            sp.x2[i] = sp.cx2[i];
            sp.y1[i] = sp.cy1[i];
            sp.y2[i] = sp.cy2[i];
            sp.nrsubscn[i] = static_cast<std::int32_t>(i + 1);
            sp.npixedge[i] = 0;
        }
    } else {
        std::int64_t o = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(0, nsub)); ++i) {
            sp.nrsubscn[i] = static_cast<std::int32_t>(i + 1);
            sp.npixedge[i] = 0;
            const std::int32_t nof = sp.nofsig[i];
            if (nof <= 0) continue;
            std::int64_t f = 0, l = 0;
            mifindstartend(ts.tsst8, o, nof, bvmn, bvmx, f, l, status);
            if (status != 0) return;
            if (l - f + 1 != nof)
                mimessage3(ombf::fmt("(A,I8,A,I8)", {"reaOMBfits: ERROR ! Current number of data", nof, " found",
                                                     static_cast<long>(l - f + 1)}));
            const auto i1 = static_cast<std::size_t>(o), i2 = static_cast<std::size_t>(o + nof - 1);
            o += nof;
            sp.t1[i] = ts.tsst8[i1];
            sp.t2[i] = ts.tsst8[i2];
            sp.az1[i] = ts.tsaz8[i1];
            sp.az2[i] = ts.tsaz8[i2];
            sp.el1[i] = ts.tsel8[i1];
            sp.el2[i] = ts.tsel8[i2];
            sp.x1[i] = blanked(ts.tsx8[i1]) ? sp.cx1[i] : ts.tsx8[i1];
            sp.x2[i] = blanked(ts.tsx8[i2]) ? sp.cx2[i] : ts.tsx8[i2];
            sp.y1[i] = blanked(ts.tsy8[i1]) ? sp.cy1[i] : ts.tsy8[i1];
            sp.y2[i] = blanked(ts.tsy8[i2]) ? sp.cy2[i] : ts.tsy8[i2];
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(0, nsub)); ++i) {
        for (double v : {sp.x1[i], sp.x2[i], sp.cx1[i], sp.cx2[i]}) {
            m.xmn = std::min(m.xmn, v);
            m.xmx = std::max(m.xmx, v);
        }
        for (double v : {sp.y1[i], sp.y2[i], sp.cy1[i], sp.cy2[i]}) {
            m.ymn = std::min(m.ymn, v);
            m.ymx = std::max(m.ymx, v);
        }
        sp.sudir[i] = karven_subscan_direction(static_cast<int>(i + 1));
    }
    m.xsetmn = m.xmn;
    m.xsetmx = m.xmx;
    m.ysetmn = m.ymn;
    m.ysetmx = m.ymx;
    if (karven_verbose.verboselevel >= 9) {
        auto f = [](double v) { return free_format({static_cast<float>(v)}); };
        mimessage3("reaombfitsext2: xMn " + f(m.xmn) + " xMx " + f(m.xmx) + " yMn " + f(m.ymn) + " yMx " + f(m.ymx));
    }
}

std::int32_t karven_subscan_direction(int k) {
    const auto &sp = karven_subspar;
    const auto i = static_cast<std::size_t>(k - 1);
    if (std::fabs(sp.cy2[i] - sp.cy1[i]) < 0.01) return 1;
    if (std::fabs(sp.cx2[i] - sp.cx1[i]) < 0.01) return 2;
    return 3;
}
