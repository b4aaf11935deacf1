// Finishing of a raw scan after its tables are read: system name, tracking
// check, place parameters, sidereal times, midnight check, subscan extents,
// masking, placing, sizes and direction matrices.
#include <star/pal.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "karven/analysis/julian_date.h"
#include "karven/analysis/rec_mnmx.h"
#include "karven/buffers/beam_separation.h"
#include "karven/calibration/place_parameters.h"
#include "karven/calibration/rec_febe.h"
#include "karven/coordinates/rec_maopars.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/system_codes.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/header_corrections.h"
#include "karven/core/numerics/medians.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_verbose.h"
#include "karven/core/system_matrices.h"
#include "karven/input/placing.h"
#include "karven/input/rawscan_reader.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/subscan_lists.h"
#include "karven/input/traces.h"
#include "system/format.h"

namespace {

double sidereal_seconds(double mjd) {
    auto &m = karven_maopars;
    palAoppat(mjd, m.aoprms.data());
    double s = m.aoprms[13] * karven_precession.rtos;
    if (s < 0.0) s += 86400.0;
    return s;
}

void to_sidereal(std::span<double> v, std::int64_t n) {
    for (std::int64_t k = 0; k < n && static_cast<std::size_t>(k) < v.size(); ++k)
        v[static_cast<std::size_t>(k)] = sidereal_seconds(v[static_cast<std::size_t>(k)]);
}

bool skydip_or_calibration() { return karven_tdhea.nrobstype == 1 || karven_tdhea.nrobstype == 6; }

std::string general(double v, bool eight) {
    std::string s = eight ? zfmt_string("(G24.16)", {v}) : zfmt_string("(G15.7)", {static_cast<float>(v)});
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

void mcreaombfitsmjd2st(std::int32_t nd, std::int32_t ndrp) {
    const auto &o = karven_reaopt;
    auto &ts = karven_dasts;
    if (o.readsig && nd >= 1 && ndrp >= 1) {
        const auto n = static_cast<std::size_t>(ndrp);
        if (o.ut2lst) {
            if (karven_verbose.verboselevel == 4) karven_pending("miplhv2");
            for (std::size_t i = 0; i < n && i < ts.tsst8.size() && i < ts.tsmjd8.size(); ++i)
                ts.tsst8[i] = sidereal_seconds(ts.tsmjd8[i]);
        } else {
            for (std::size_t i = 0; i < n && i < ts.tsst8.size() && i < ts.tsmjd8.size(); ++i)
                ts.tsst8[i] = ts.tsmjd8[i];
        }
    }
    if (!o.ut2lst) return;
    auto &d = karven_daps;
    to_sidereal(d.ast, d.nas);
    to_sidereal(d.aft, d.naf);
    to_sidereal(karven_sr.srt, karven_sr.nsr);
    auto &s = karven_subspar;
    for (int i = 0; i < s.nosubscans; ++i) {
        const auto j = static_cast<std::size_t>(i);
        s.ct1[j] = sidereal_seconds(s.ct1[j]);
        s.ct2[j] = sidereal_seconds(s.ct2[j]);
        s.t1[j] = sidereal_seconds(s.t1[j]);
        s.t2[j] = sidereal_seconds(s.t2[j]);
    }
}

void micalcyinc(double &yinc) {
    const auto &s = karven_subspar;
    const int n = s.nosubscans;
    if (n < 2) {
        yinc = 1.0;
        return;
    }
    std::vector<double> mean(static_cast<std::size_t>(n)), steps(static_cast<std::size_t>(n - 1));
    for (int i = 0; i < n; ++i)
        mean[static_cast<std::size_t>(i)] = (s.cy1[static_cast<std::size_t>(i)] + s.cy2[static_cast<std::size_t>(i)]) * 0.5;
    int ier = 0;
    midiff2(mean, 0, n - 1, steps, ier);
    std::vector<double> sorted = steps;
    double med = 0.0;
    mimedian1(sorted, n - 1, med);
    double inc = med;
    if (std::abs(med) < 1.0e-9) {
        double mx = -1.0e37;
        int flag = 0;
        mimx2(steps, 0, n - 1, -1.0e-9, 1.0e-9, mx, flag);
        if (mx <= -1.0e37) {
            // Every subscan at the same mean y: no usable step.
            mimessage3("calcYinc: All subscans at the same y -> row increment 1.0");
            yinc = 1.0;
            return;
        }
        inc = mx;
    }
    yinc = static_cast<double>(static_cast<std::int32_t>(std::lround(100.0 * inc))) / 100.0;
}

void mcreaombfitspl(std::span<const double>, std::span<const double>, std::span<const double>,
                    std::span<const double>, std::span<const double>, std::int32_t, double, double, bool) {
    karven_pending("mcreaombfitspl");
}

void mcreaombfitsfinish(int &error) {
    auto &o = karven_reaopt;
    auto &h = karven_tdhea;
    auto &c = karven_coord;
    auto &df = karven_defs;
    auto &dp = karven_dpointers;
    auto &ts = karven_dasts;
    auto &g = karven_dasrg;
    auto &s = karven_subspar;
    auto &d = karven_daps;
    const int nurps = karven_febe.nurps;
    {
        std::int32_t e = 0;
        migetsystnam(c.isyst2, std::span<char>(c.system.data(), 10), e);
        if (e != 0) {
            error = e;
            return;
        }
    }
    if (o.chktrerr && !skydip_or_calibration()) {
        int st = 0;
        michktrer2(ts.tsmjd8, ts.tsx8, ts.tsy8, ts.tsaz8, ts.tsel8, dp.ndrp, st);
    }
    mimaopars(c.epochc);
    micalcefbmsep();
    const bool samples = o.readsig && dp.nd >= 1 && dp.ndrp >= 1;
    if (samples && o.plot)
        mcreaombfitspl(ts.tsmjd8, ts.tsx8, ts.tsy8, ts.tsaz8, ts.tsel8, dp.ndrp, df.blankv, df.blankt, o.plpaus);
    mcreaombfitstodesc(df.lhead, dp.ndrp, df.blankv, df.bvmn, df.bvmx, error);
    if (error != 0) return;
    mcreaombfitsmjd2st(dp.nd, dp.ndrp);
    mcmidnightchk(dp.nd, df.blankv, df.blankt, true, true, error);
    if (error != 0) return;
    {
        int st = 0;
        mcreaombfitssustaendext(o.readsig, df.blankv, df.blankt, df.bvmn, df.bvmx, st);
    }
    if (samples) {
        int st = 0;
        michkdatsync(ts.tsmjd8, ts.tsx8, ts.tsy8, ts.tsaz8, ts.tsel8, dp.nd, dp.ndrp, st);
        mistazelstaend(ts.tsst8, ts.tsaz8, ts.tsel8, dp.nd, df.bvmn, df.bvmx);
    } else {
        mistazelstaend(d.aft, d.afaz, d.afel, d.naf, df.bvmn, df.bvmx);
    }
    g.nx = 0;
    s.nxorig = 0;
    g.ny = s.nosubscans;
    if (s.nignosubscans > 0) s.nsubscans -= s.nignosubscans;
    std::int32_t nzm1 = g.nz - 1;
    if (o.readsig && dp.nd >= 1) {
        mimasksig(ts.tsx8, ts.tsy8, ts.tsaz8, ts.tsel8, ts.tss8, g.nz, nurps, dp.nd, df.blankv, df.bvmn, df.bvmx,
                  h.contdata);
        if (o.correl == 2) micorrectele(ts.tsel8, dp.ndrp, df.bvmn, df.bvmx);
        if (s.nmasksubscans > 0)
            mimasksubsc(ts.tsx8, ts.tsy8, ts.tss8, ts.tsst8, ts.tsaz8, ts.tsel8, g.nz, dp.nd, dp.ndrp, nzm1,
                        df.blankv);
        const std::string_view type = h.obstype.trimmed();
        if ((type == "DIY" || type == "LISSAJOUS") && o.doplace) {
            const std::string_view src = h.sourcen.view().substr(0, 3);
            if (src != "TIP" && src != "Tip" && src != "tip") o.doplace = false;
        }
        if ((h.nrobstype == 9 || h.nrobstype == 4) && o.doplace) micalcyinc(h.yincas);
        dp.ndt = dp.ndrp * nurps;
        mirawtod(o.nrfin, o.nrphase, nurps, o.doplace, o.nxplace, nzm1, df.blankv, df.blankt, df.bvmn, df.bvmx,
                 df.placed, df.irg, error);
        if (error != 0) return;
    } else {
        df.placed = false;
    }
    h.telrawdata = true;
    if (df.placed) {
        dp.ndt = g.npt = g.nprp * nurps;
    } else {
        g.ny = s.nosubscans;
        ts.nxyrp = ts.nxy * g.nz;
        ts.nxyt = ts.nxyrp * nurps;
    }
    df.nyrp = g.ny * g.nz;
    df.nyt = nurps * df.nyrp;
    const int system = c.isyst2 == 6 ? 1 : c.isyst2;
    c.nrsyst = minrsyst(system, c.paprocd);
    int flag = 0;
    miseteqprodirmd(c.nrsyst, c.eqdirmat, c.xprocd, c.yprocd, c.paprocd, flag);
    std::int32_t e = 0;
    migetdirmats(system, c.eqdirmat, c.galiidirmat, c.galidirmat, c.curdirmat, e);
    const int late_error = flag != 0 ? flag : e;
    if (karven_verbose.verboselevel > 8) {
        const auto &m = karven_mnmx;
        mimessage3("reaombfitsfinish2: xMn " + general(m.xmn, false) + " xMx " + general(m.xmx, false) + " yMn " +
                   general(m.ymn, false) + " yMx " + general(m.ymx, false));
        mimessage3("reaombfitsfinish2: xRef " + general(c.xref, true) + " xVal " + general(c.xval, true) +
                   " xIncAS " + general(h.xincas, true));
        mimessage3("reaombfitsfinish2: yRef " + general(c.yref, true) + " yVal " + general(c.yval, true) +
                   " yIncAS " + general(h.yincas, true));
    }
    midefsubscvar();
    if (o.chktrerr && !skydip_or_calibration()) mitrerstatdefvar();
    if (late_error != 0) error = late_error;
}
