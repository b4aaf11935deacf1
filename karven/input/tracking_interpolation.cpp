// Positions of the samples of a raw scan from its antenna traces: azimuth
// and elevation from the fast traces, offsets from the slow traces, and the
// tracking correction from the gridded fast deviations; the plots of each step.
#include <algorithm>
#include <cmath>
#include <vector>

#include <star/pal.h>

#include "karven/analysis/automatic_pause.h"
#include "karven/calibration/sphere_offsets.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/rec_ang.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/coordinates/spherical.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/message.h"
#include "karven/plots/plot_lines.h"
#include "plotting/kernel/interface.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_telescopes.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"
#include "karven/plots/data_plots.h"

namespace {

constexpr double pi = 3.141592653589793238462643;

void pause(const char *prompt) {
    if (karven_reaopt.plpaus) mipautokurvo2(prompt);
}

} // namespace

double karven_lst_seconds(double mjd) {
    const double ut1 = mjd + karven_utpar.ut1utcs / 86400.0;
    const double tt = mjd + palDtt(mjd) / 86400.0;
    double l = palGmst(ut1) + palEqeqx(tt) + karven_telescopes.tellond * pi / 180.0;
    l = std::fmod(l, 2.0 * pi);
    if (l < 0.0) l += 2.0 * pi;
    return l * 43200.0 / pi;
}

void mcreaombfitsi(std::span<const double> mjd, std::span<double> x, std::span<double> y, std::span<double> az,
                   std::span<double> el, int nrecords, int lhead, int lheadas, int lheadaf, int nmjd, int nas,
                   int naf, double blankv, double blankt, double bvmn, double bvmx, int &status) {
    auto &d = karven_daps;
    auto &o = karven_reaopt;
    auto &c = karven_coord;
    const auto a = static_cast<std::size_t>(std::max(0, lhead));
    const auto b = std::min(a + static_cast<std::size_t>(std::max(0, nmjd)),
                            std::min(std::min(x.size(), y.size()), std::min(az.size(), el.size())));
    if (nas < 1 || naf < 1) {
        for (std::size_t i = a; i < b; ++i)
            x[i] = y[i] = az[i] = el[i] = blankv;
        return;
    }
    const bool correct = o.usetrackingcorr;
    const bool eq = c.isyst2 == 1;
    karven_mat3 procrd{}, proord{};
    double ra_of_date = 0.0;
    std::vector<double> traz, trel, zero;
    const auto nwork = static_cast<std::int64_t>(std::max(nrecords, 0)) + std::max(lhead, 0);
    if (correct) {
        if (c.isyst2 != 6 && !eq) {
            mimessage3("reaOMBfitsI: The tracking deviation can be applied only for HOR & EQ systems");
            status = 3;
            return;
        }
        if (eq) {
            misetupprec();
            misetdirmatd(11, procrd, c.xprocd, c.yprocd, 0.0);
            misetdirmatd(11, proord, c.xprood, c.yprood, 0.0);
            const auto &p = karven_precession;
            ra_of_date = c.xprood * p.dtor;
            const double dec = c.yprood * p.dtor, lat = karven_telescopes.tellatd * p.dtor;
            auto &g = karven_ang;
            g.sindec = std::sin(dec);
            g.cosdec = std::cos(dec);
            g.sinlat = std::sin(lat);
            g.coslat = std::cos(lat);
            g.sinsin = g.sinlat * g.sindec;
            g.coscos = g.cosdec * g.coslat;
        }
        if (!karven_alloc(traz, nwork)) {
            mimessage3("reaOMBfitsI: Can't allocate trAz -> can't interpolate the tracking errors !");
            status = karven_alloc_failure;
            return;
        }
        if (!karven_alloc(trel, nwork)) {
            mimessage3("reaOMBfitsI: Can't allocate trEl -> can't interpolate the tracking errors !");
            status = karven_alloc_failure;
            return;
        }
        if (std::fabs(karven_tdhea.rotcoord) > 1e-9)
            mimessage3("reaOMBfitsI: Not clear how to apply the tracking deviation for rotated coordinates !");
        c.addedtracking = true;
    } else if (o.plot) {
        if (!karven_alloc(zero, nwork)) {
            mimessage3("reaOMBfitsI: Can't allocate working buffer");
            status = karven_alloc_failure;
            return;
        }
    }
    // The product of the rates is formed in 4-byte integers.
    const std::int32_t rates = d.astracerate * 86400 * d.aftracerate;
    const double tincasf = rates != 0 ? 1.0 / static_cast<double>(rates) : 0.0;
    // Azimuth and elevation use the tracking flags except for skydips and calibrations.
    const bool flags = karven_tdhea.nrobstype != 1 && karven_tdhea.nrobstype != 6;
    struct step {
        const std::vector<double> *t, *v;
        std::span<double> out;
        int code, lheadtr, ntr;
        bool flags;
    };
    const step steps[] = {{&d.aft, &d.afaz, az, 2, lheadaf, naf, flags},
                          {&d.aft, &d.afel, el, 3, lheadaf, naf, flags},
                          {&d.ast, &d.asx, x, 4, lheadas, nas, false},
                          {&d.ast, &d.asy, y, 5, lheadas, nas, false}};
    for (const auto &s : steps) {
        miintr1daps(*s.t, *s.v, mjd, s.out, s.lheadtr, s.ntr, lhead, nmjd, s.code, blankv, bvmn, bvmx, s.flags,
                    false, status);
        if (status != 0) return;
        if (o.plot) {
            mcreaombfitsipl(*s.t, *s.v, mjd, s.out, s.lheadtr, s.ntr, lhead, nmjd, s.code, blankv, blankt);
            pause("reaOMBfitsI>");
        }
    }
    if (correct) {
        mcreaombfitsgr(d.aft, d.aftraz, d.aftrel, mjd, traz, trel, lheadaf, naf, lhead, nmjd, blankv, bvmn, bvmx,
                       tincasf, flags, status);
        if (status != 0) return;
        if (o.plot) {
            mcreaombfitsipl(d.aft, d.aftraz, mjd, traz, lheadaf, naf, lhead, nmjd, 6, blankv, blankt);
            pause("reaOMBfitsI>");
            mcreaombfitsipl(d.aft, d.aftrel, mjd, trel, lheadaf, naf, lhead, nmjd, 7, blankv, blankt);
        }
        pause("reaOMBfitsI>");
        mcreaombfitsiac(mjd, x, y, traz, trel, procrd, proord, lhead, nmjd, ra_of_date, blankv, bvmn, bvmx);
    } else {
        if (o.plot) {
            mcreaombfitsipl(d.aft, d.aftraz, mjd, zero, lheadaf, naf, lhead, nmjd, 6, blankv, blankt);
            pause("reaOMBfitsI>");
            mcreaombfitsipl(d.aft, d.aftrel, mjd, zero, lheadaf, naf, lhead, nmjd, 7, blankv, blankt);
        }
        pause("reaOMBfitsI>");
    }
}

void mcreaombfitsiac(std::span<const double> mjd, std::span<double> x, std::span<double> y,
                     std::span<const double> traz, std::span<const double> trel, const karven_mat3 &procrdmat,
                     const karven_mat3 &proordmat, int lhead, int n, double ra_of_date, double blankv, double bvmn,
                     double bvmx) {
    auto bl = [bvmn, bvmx](double v) { return bvmn <= v && v <= bvmx; };
    const auto &p = karven_precession;
    const bool horizontal = karven_coord.isyst2 == 6;
    for (std::size_t i = static_cast<std::size_t>(lhead); i < static_cast<std::size_t>(lhead + n); ++i) {
        if (horizontal) {
            if (!bl(y[i])) y[i] = bl(trel[i]) ? blankv : y[i] - trel[i];
            if (!bl(x[i])) x[i] = bl(traz[i]) ? blankv : x[i] - traz[i];
            continue;
        }
        if (bl(mjd[i]) || bl(x[i]) || bl(y[i]) || bl(traz[i]) || bl(trel[i])) {
            x[i] = y[i] = blankv;
            continue;
        }
        // Each sample's own sidereal time gives the hour angle of the centre.
        const double lst = karven_lst_seconds(mjd[i]) * p.stor;
        double ex = 0.0, ey = 0.0, lon = 0.0, lat = 0.0, u = 0.0, v = 0.0;
        miradec1(traz[i] * p.astor, trel[i] * p.astor, lst, ra_of_date, ex, ey);
        miofftoabsr(proordmat, ex, ey, lon, lat);
        mitrc(karven_coord.pnjb, lon, lat, lon, lat);
        miabstooffr(procrdmat, lon, lat, u, v);
        x[i] += u * p.rtoas;
        y[i] -= v * p.rtoas;
    }
}

void mcreaombfitsipl(std::span<const double> xtrace, std::span<const double> ytrace, std::span<const double> xs,
                     std::span<const double> ys, int lheadtr, int ntr, int lheads, int ns, int nrdap,
                     double blankv, double blankt) {
    const auto &sp = karven_subspar;
    karven_grl("CLEAR DIR");
    karven_gr1("PEN /DEFAULT");
    karven_gr1("SET BOX LANDSCAPE");
    gr_error();
    double tmn = 0, tmx = 0, vmn = 0, vmx = 0;
    int st = 0;
    mimnmx2r8(xtrace, lheadtr, ntr, blankv - blankt, blankv + blankt, tmn, tmx, st);
    if (st == 0) mimnmx2r8(ytrace, lheadtr, ntr, blankv - blankt, blankv + blankt, vmn, vmx, st);
    if (st != 0 || tmn > tmx || vmn > vmx) return;
    const int k = sp.subscan;
    if (k >= 1 && k <= karven_max_subscans) {
        tmn = std::min(tmn, sp.sustamjd[static_cast<std::size_t>(k - 1)]);
        tmx = std::max(tmx, sp.suendmjd[static_cast<std::size_t>(k - 1)]);
    } else if (k == 0 && sp.nosubscans >= 1 && sp.nosubscans <= karven_max_subscans) {
        tmn = std::min(tmn, sp.sustamjd[0]);
        tmx = std::max(tmx, sp.suendmjd[static_cast<std::size_t>(sp.nosubscans - 1)]);
    }
    double dt = tmx - tmn, dv = vmx - vmn;
    if (dt > 1e-35 && dv <= 1e-35)
        dv = dt / 2.0;
    else if (dt <= 1e-35 && dv > 1e-35)
        dt = 2.0 * dv;
    else if (dt <= 1e-35 && dv <= 1e-35) {
        dt = 1.0;
        dv = 0.5;
    }
    karven_gr1(ombf::fmt("(A,G20.12,1X,G20.12,1X,G20.12,1X,G20.12)",
                       {"LIM ", tmn - 0.05 * dt, tmx + 0.05 * dt, vmn - 0.05 * dv, vmx + 0.05 * dv}));
    karven_gr1("BOX");
    const auto tr = [&](std::span<const double> s) { return s.subspan(static_cast<std::size_t>(lheadtr)); };
    miplcov4(tr(xtrace), tr(ytrace), ntr, blankv, blankt);
    karven_gr1(ntr >= 1000 ? "SET MARKER 3 0 .02" : "SET MARKER 3 0 .1");
    miplpv1(tr(xtrace), tr(ytrace), ntr);
    if (karven_reaopt.readsig) {
        const auto sa = [&](std::span<const double> s) { return s.subspan(static_cast<std::size_t>(lheads)); };
        karven_gr1("PEN 6");
        karven_gr1(ntr >= 1000 ? "SET MARKER 2 1 .02" : "SET MARKER 2 1 .1");
        karven_gr1("SET ORIEN 90.0");
        miplpv1(sa(xs), sa(ys), ns);
        miplcov4(sa(xs), sa(ys), ns, blankv, blankt);
        for (const char *m : {"0.7", "1.0", "1.3", "1.6", "1.9"})
            karven_gr1(std::string("DRAW MARKER ") + m + " -1.5 /BOX 7");
        karven_gr1("SET ORIEN 0.0");
        karven_gr1("DRAW TEXT 2.5 -1.5 \"time of backend\" 6 0.0 /BOX 7");
    }
    karven_gr1("PEN /DEFAULT");
    karven_gr1("DRAW TEXT 0 -1.5 \"MJD [day]\" 5 0.0 /BOX 2");
    static const char *labels[] = {"DRAW TEXT -2.5 0 \"MJD [day]\" 5 90.0 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"AZIM [deg]\" 5 90.0 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"ELEV [deg]\" 5 90.0 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"X [arc sec]\" 5 90.0 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"Y [arc sec]\" 5 90.0 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"X err [arc sec]\" 5 90 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"Y err [arc sec]\" 5 90 /BOX 4",
                                   "DRAW TEXT -2.5 0 \"Z focus [mm]\" 5 90 /BOX 4"};
    if (nrdap >= 1 && nrdap <= 8) karven_gr1(labels[nrdap - 1]);
    const std::string title = karven_plot_text(karven_tdhea.title.view().substr(0, 55));
    karven_gr1("DRAW TEXT 0 .2 \"" + title + std::string(55 - title.size(), ' ') + "\" 8 0. /BOX 8");
    if (k == 0) {
        int s2 = 0;
        mipltm(0, s2);
    } else if (k >= 1 && k <= karven_max_subscans) {
        const double marks[2] = {sp.sustamjd[static_cast<std::size_t>(k - 1)],
                                 sp.suendmjd[static_cast<std::size_t>(k - 1)]};
        for (int m = 0; m < 2; ++m) {
            karven_gr1(m == 0 ? "PEN 1" : "PEN 2");
            karven_gr1(ombf::fmt("(A,F25.12,A)", {"DRAW REL ", marks[m], " USER_YMIN /USER"}));
            karven_gr1(ombf::fmt("(A,F25.12,A)", {"DRAW LIN ", marks[m], " USER_YMAX /USER"}));
        }
        karven_gr1("DRAW TEXT .5 -1 \"subScan " + std::to_string(k) + "\" 6 0. /BOX 7");
    }
}

void mcreaombfitsnoipl(int lheadas, int lheadaf, int n, int nas, int naf, double blankv, double blankt,
                       int &status) {
    auto &d = karven_daps;
    if ((nas <= 0 || naf <= 0) && !karven_privileged_user(1)) {
        status = 1;
        return;
    }
    const struct {
        const std::vector<double> *t, *v;
        int code, lhead, count;
    } plots[] = {{&d.aft, &d.afaz, 2, lheadaf, naf}, {&d.aft, &d.afel, 3, lheadaf, naf},
                 {&d.ast, &d.asx, 4, lheadas, nas},  {&d.ast, &d.asy, 5, lheadas, nas},
                 {&d.aft, &d.aftraz, 6, lheadaf, naf}, {&d.aft, &d.aftrel, 7, lheadaf, naf}};
    for (const auto &p : plots) {
        mcreaombfitsipl(*p.t, *p.v, *p.t, *p.v, p.lhead, p.count, 0, n, p.code, blankv, blankt);
        if (karven_reaopt.plpaus) mipautokurvo2("reaOMBfitsNoIpl>");
    }
}
