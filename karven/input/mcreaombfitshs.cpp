// The OMBF-scan extension: site, identifiers, time corrections, equinox,
// switching, pointing model, focus, weather, tipping opacities, ON and
// central pixels, and its SYSOFF table.
#include <algorithm>
#include <cmath>

#include "karven/calibration/rec_febe.h"
#include "karven/calibration/rec_focus.h"
#include "karven/calibration/rec_pointing.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/rec_maopars.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_verbose.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/mireautcdate.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"

namespace {

constexpr std::string_view tag = "reaOMBfitsHS: ";

// A keyword whose absence ends the read with the read's status.
template <class T> bool needed(const char *name, T &value, int &status, std::string_view message) {
    ombf::key(name, value, status);
    if (status == 0) return true;
    mimessage3(message);
    return false;
}
template <class T> bool needed(const char *name, T &value, int &status) {
    return needed(name, value, status, std::string(tag) + "Keyword " + name + " not found !");
}
// A keyword whose absence ends the read with the FITS report and status 1.
template <class T> bool structural(const char *name, T &value, int &status, std::string_view message) {
    ombf::key(name, value, status);
    if (status == 0) return true;
    miprtfitserr(status);
    mimessage3(message);
    status = 1;
    return false;
}
// A keyword that may be missing: the field keeps its value (with a warning when given).
template <class T> bool optional(const char *name, T &value, std::string_view warning = {}) {
    int st = 0;
    T v = value;
    ombf::key(name, v, st);
    if (st == 0)
        value = v;
    else if (!warning.empty())
        mimessage3(warning);
    return st == 0;
}

// A date keyword that may be missing. A present date that does not convert
// is reported at once and leaves the field as it was.
void optional_date(const char *name, double &mjd, std::string_view missing) {
    std::string text;
    if (!optional(name, text, missing)) return;
    int code = 0;
    double m = 0.0;
    midateobstomjd(text, m, code);
    if (code == 0)
        mjd = m;
    else
        mimessage3(std::string(tag) + "WARNING - Can't convert " + name + " = " + text);
}

// Two lines when the file's site value differs from the table's by more than 0.1 arcsec.
void site(double &table, double file, std::string_view label) {
    if (std::fabs(file - table) > 2.7777777777777778e-5) {
        int d = 0, m = 0;
        double s = 0.0;
        midecompangd(table, d, m, s);
        mimessage3(ombf::fmt("(A,I5,I3,F7.3)", {std::string(tag) + std::string(label), d, m, s}));
        d = m = 0;
        s = 0.0;
        midecompangd(file, d, m, s);
        mimessage3(ombf::fmt("(A,I5,I3,F7.3)", {"              from fits   ", d, m, s}));
    }
    table = file;
}

} // namespace

void mcreaombfitshs(int &hdu, int &status) {
    auto &t = karven_telescopes;
    auto &h = karven_tdhea;
    auto &c = karven_coord;
    auto &p = karven_pointing;
    auto &w = karven_weatherpar;
    auto &pr = karven_precession;

    // The first extension named OMBF-scan.
    hdu = 1;
    if (ombf::find_table("OMBF-scan", hdu, status) == ombf::table_search::no_extname) {
        miprtfitserr(status);
        mimessage3(std::string(tag) + "Keyword EXTNAME not found !");
        status = 1;
    }
    if (status != 0) return;
    std::int32_t nrows = 0;
    if (!structural("NAXIS2", nrows, status,
                    std::string(tag) + "FATAL ! Keyword NAXIS2 in table OMBF-scan not found !"))
        return;

    double value = 0.0;
    if (!structural("TELSIZE", value, status, std::string(tag) + "Keyword TELSIZE not found !")) return;
    if (std::fabs(t.teldiamm - value) >= 0.1) {
        mimessage3(ombf::fmt("(A,A,A,F7.2)", {std::string(tag) + "Don't accept the ", t.telname.trimmed(),
                                              " diameter", value}));
        status = 1;
        return;
    }
    t.teldiamm = value;
    if (!structural("SITELONG", value, status, std::string(tag) + "Keyword SITELONG not found !")) return;
    site(t.tellond, value, "have telLong");
    if (!structural("SITELAT", value, status, std::string(tag) + "Keyword SITELAT not found !")) return;
    site(t.tellatd, value, "have telLat ");
    if (!structural("SITEELEV", t.telaltm, status, std::string(tag) + "Keyword SITEELEV not found !")) return;

    if (!needed("PROJID", h.projid, status) || !needed("OBSID", h.obsid, status) ||
        !needed("OPERATOR", h.operid, status) || !needed("SCANNUM", h.nrscan, status) ||
        !needed("UT1UTC", karven_utpar.ut1utcs, status))
        return;
    if (std::fabs(karven_utpar.ut1utcs) <= 1e-11) {
        mimessage3(std::string(tag) + "Don't have UT1UTC !");
        status = 1;
        return;
    }
    karven_maopars.polarmotionx = 0.0;
    karven_maopars.polarmotiony = 0.0;
    optional("POLEX", karven_maopars.polarmotionx);
    optional("POLEY", karven_maopars.polarmotiony);

    if (!needed("EQUINOX", c.epochc, status, std::string(tag) + "Keyword Equinox not found !")) return;
    if (c.epochc <= 1e-35) {
        c.epochc = c.epocho;
        miequinox(c.epocho, c.epochc, c.jdc);
    } else if (c.epochc < c.jdobs - 2400000.5 - 1.1574074074074074e-6) {
        miequinox(c.epocho, c.epochc, c.jdc);
    } else {
        c.jdc = c.epochc + 2400000.5;
        mijdtoepoch(c.jdc, c.epochc);
    }

    auto &sr = karven_sr;
    if (!needed("SWTCHMOD", sr.swtchmode, status,
                std::string(tag) + "FATAL ! Keyword SWTCHMOD not found in OMBF-scan"))
        return;
    if (sr.swtchmode == "wobblerSwitching") {
        mimessage3(std::string(tag) + "FATAL ! SWTCHMOD=wobblerSwitching not supported for TOVA2 !");
        status = 1;
        return;
    }
    sr.iwobbler = 0;
    sr.beamsepas = 0.0;
    sr.wobbpers = 0.0;
    if (!needed("NOSWITCH", h.noswitch, status,
                std::string(tag) + "FATAL ! NOSWITCH not found in OMBF-scan") ||
        !needed("PHASETIM", value, status, std::string(tag) + "FATAL ! PHASETIM not found in OMBF-scan"))
        return;
    h.phtimes = 0.0;
    h.smplratehz = 0.0;

    struct real_key {
        const char *name;
        double *field;
        double factor; // 0: none
    };
    const real_key model[] = {{"P1", &p.p1, 0},
                              {"P2", &p.p2, 0},
                              {"P3", &p.p3, 0},
                              {"P4", &p.p4, 0},
                              {"P5", &p.p5, 0},
                              {"P7", &p.p7, 0},
                              {"P8", &p.p8, 0},
                              {"P9", &p.p9, 0},
                              {"RXHORI", &p.rxhorias, 1},
                              {"RXVERT", &p.rxvertas, 1},
                              {"P1COR", &p.p1cor, 0},
                              {"P2COR", &p.p2cor, 0},
                              {"P3COR", &p.p3cor, 0},
                              {"P4COR", &p.p4cor, 0},
                              {"P5COR", &p.p5cor, 0},
                              {"P7COR", &p.p7cor, 0},
                              {"P8COR", &p.p8cor, 0},
                              {"P9COR", &p.p9cor, 0},
                              {"RXHORICO", &p.rxhoricoras, 1},
                              {"RXVERTCO", &p.rxvertcoras, 1},
                              {"FOCUSX", &karven_focus.sfcx, 0},
                              {"FOCUSY", &karven_focus.sfcy, 0},
                              {"FOCUSZ", &karven_focus.sfcz, 0},
                              {"P4CORINC", &p.p4corinc, 0},
                              {"P5CORINC", &p.p5corinc, 0}};
    for (const auto &k : model) {
        if (!needed(k.name, *k.field, status)) return;
        if (k.factor != 0) *k.field *= pr.rtoas; // radians to arcseconds
    }
    std::string dateinc;
    if (!needed("DATE-INC", dateinc, status)) return;
    // A date of the corrections that does not convert refuses the scan at once.
    double mjd = 0.0;
    int code = 0;
    midateobstomjd(dateinc, mjd, code);
    if (code != 0) {
        mimessage3(std::string(tag) + "FATAL ! Can't convert DATE-INC = " + dateinc);
        status = code;
        return;
    }
    p.mjdp4p5corinc = mjd;

    p.nule = p.p7cor * pr.rtoas;
    p.colstar = p.p2cor * pr.rtoas;
    p.nuleset = true;
    p.colstarset = true;
    karven_focus.sfcxset = true;
    karven_focus.sfcyset = true;
    karven_focus.sfczset = true;
    w.pambienthpa = 0.0;
    w.tambientk = 0.0;
    w.hambient = 0.0;

    optional("PRESSURE", w.pambienthpa, std::string(tag) + "WARNING - Keyword PRESSURE not found !");
    optional("TAMBIENT", w.tambientk, std::string(tag) + "WARNING - Keyword TAMBIENT not found !");
    w.tambientk += 273.15;
    optional("HUMIDITY", w.hambient, std::string(tag) + "WARNING - Keyword HUMIDITY not found");
    optional_date("DATE-WEA", w.mjdambient, std::string(tag) + "WARNING - Keyword DATE-WEA not found");
    optional("WINDDIR", w.winddird, std::string(tag) + "WARNING - Keyword WINDDIR not found !");
    optional("WINDVEL", w.windvelms, std::string(tag) + "WARNING - Keyword WINDVEL not found !");
    optional("WINDVELM", w.mxwindvelms, std::string(tag) + "WARNING - Keyword WINDVELM not found !");
    optional("THOT", h.thotk);
    optional_date("DATE-HOT", h.mjdhot, {});
    if (optional("TIPTAUZ", w.tiptauz)) w.tiptauz = std::max(w.tiptauz, 0.0);
    optional("TIPTAUE", w.tiptaue);
    optional("TIPTAUC", w.tiptauc);
    optional_date("DATE-TIP", w.mjdtip, {});

    auto &f = karven_febe;
    if (!needed("RECON", f.nronrp, status) || !needed("RECCNTRL", f.nrrefrp, status)) return;
    if (f.nronrpcor > 0 && f.nronrpcor != f.nronrp) {
        mimessage3(ombf::fmt("(A,I5,A,I5)",
                             {std::string(tag) + "ON RP #", f.nronrp, " correcting to", f.nronrpcor}));
        f.nronrp = f.nronrpcor;
    }
    if (f.nrrefrpcor > 0 && f.nrrefrpcor != f.nrrefrp) {
        mimessage3(ombf::fmt("(A,I5,A,I5)",
                             {std::string(tag) + "Central RP #", f.nrrefrp, " correcting to", f.nrrefrpcor}));
        f.nrrefrp = f.nrrefrpcor;
    }

    if (nrows > 0) {
        std::string ttype1;
        if (!structural("TTYPE1", ttype1, status,
                        std::string(tag) + "Keyword TTYPE1 in table OMBF-scan not found !"))
            return;
        if (karven_trim(ttype1) != "SYSOFF") {
            mimessage3(std::string(tag) + "Unknown keyword " + std::string(karven_trim(ttype1)) +
                       " in table OMBF-scan !");
            status = 1;
            return;
        }
        mcreaombfitshssysoff(hdu, nrows, status);
        if (status != 0) return;
    }

    karven_subspar.nrfsubscan = 1;
    karven_subspar.nrlsubscan = karven_subspar.nosubscans;
    c.xprocd += c.xoffprojas / 3600.0;
    c.yprocd += c.yoffprojas / 3600.0;

    misetupprec();
    miprecnew(c.jdc, c.jdobs, c.pnbj, c.pnjb);
    double lon = 0.0, lat = 0.0;
    mitrc(c.pnbj, c.xprocd * pr.dtor, c.yprocd * pr.dtor, lon, lat);
    c.xprood = lon * pr.rtod;
    c.yprood = lat * pr.rtod;
    c.paprood = c.paprocd;

    if (karven_verbose.verboselevel >= 9) {
        mimessage3(ombf::fmt("(A,F9.5,A)", {"reaombfitshs: UT1UTC", karven_utpar.ut1utcs, " seconds"}));
        mimessage3(ombf::fmt("(A,2(1PE13.5),A)", {"reaombfitshs: polar motion", karven_maopars.polarmotionx,
                                                  karven_maopars.polarmotiony, " rad"}));
        mimessage3(ombf::fmt("(A,F23.13,A,F23.13)", {"reaombfitshs: jdObs", c.jdobs, " jdC", c.jdc}));
        mimessage3(ombf::fmt("(A,F20.14,A,F20.14)", {"reaombfitshs: epochO", c.epocho, " epochC", c.epochc}));
        micntrmesd("reaombfitshs: sou ", 18, 1, c.xprocd, c.yprocd, c.paprocd, 18);
        micntrmesd("reaombfitshs: prec", 18, 1, c.xprood, c.yprood, c.paprood, 18);
    }
}

void mcreaombfitshssysoff(int hdu, int nrows, int &status) {
    auto &c = karven_coord;
    constexpr double pi = 3.1415927;
    for (int i = 1; i <= nrows; ++i) {
        karven_text<15> name;
        ombf::read(1, i, 1, &name, status);
        if (status != 0) {
            miprtfitserr(status);
            mimessage3(ombf::fmt("(A,I3,A,I5)",
                                 {"reaOMBfitsHSsysOff: table", hdu, " column 1 (i.e. SYSOFF) row", i}));
            status = 1;
            return;
        }
        float x = 0.0f, y = 0.0f;
        ombf::read(2, i, 1, &x, status);
        if (status != 0) {
            miprtfitserr(status);
            mimessage3(
                ombf::fmt("(A,I3,A,I5)", {"reaOMBfitsHSsysOff: table", hdu, " column XOFFSET row", i}));
            status = 2;
            return;
        }
        ombf::read(3, i, 1, &y, status);
        if (status != 0) {
            miprtfitserr(status);
            mimessage3(
                ombf::fmt("(A,I3,A,I5)", {"reaOMBfitsHSsysOff: table", hdu, " column YOFFSET row", i}));
            status = 3;
            return;
        }
        if (name == "Nasmyth") {
            c.xoffnasmas = static_cast<float>(x * 180.0 * 3600.0 / pi);
            c.yoffnasmas = static_cast<float>(y * 180.0 * 3600.0 / pi);
        } else if (name == "projection") {
            c.xoffprojas = static_cast<float>(x * 180.0 * 3600.0 / pi);
            c.yoffprojas = static_cast<float>(y * 180.0 * 3600.0 / pi);
        } else {
            mimessage3("reaOMBfitsHSsysOff: Cannot use SYSOFF " + std::string(name.trimmed()));
            if (name == "horizontalTrue") continue;
            status = 4;
            return;
        }
    }
}
