// The primary header of a raw scan.
#include "karven/calibration/rec_febe.h"
#include "karven/calibration/rec_focus.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/epochs.h"
#include "karven/core/message.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_verbose.h"
#include "karven/core/telescope.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/mireautcdate.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "karven/tables/focus_table.h"

namespace {

constexpr std::string_view tag = "reaOMBfitsHP: ";

// A keyword whose absence ends the read: false after the message.
template <class T> bool fatal(const char *name, T &value, int &status) {
    ombf::key(name, value, status);
    if (status == 0) return true;
    mimessage3(std::string(tag) + "FATAL ! Keyword " + name + " not found in Primary Header");
    return false;
}

// A keyword whose absence is only reported; the field keeps its value.
template <class T> void optional(const char *name, T &value, std::string_view warning) {
    int st = 0;
    ombf::key(name, value, st);
    if (st != 0) mimessage3(warning);
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// The focus sequence of a focus scan from its COMMENTS: "focus x 3 5" or
// "focusx3" (axis, index, and the count or 5).
void focus_sequence(int &status) {
    auto &h = karven_tdhea;
    auto &f = karven_focus;
    const std::string_view c = h.purposecomm.view();
    if (c.substr(0, 5) != "focus") {
        mimessage3(std::string(tag) + "COMMENTS is not focus");
        status = 7;
        return;
    }
    const bool spaced = c[5] == ' ';
    const char axis = spaced ? c[6] : c[5];
    const char index = spaced ? c[8] : c[6];
    const char count = spaced ? c[10] : '5';
    const char lower = static_cast<char>(axis >= 'A' && axis <= 'Z' ? axis - 'A' + 'a' : axis);
    if (lower != 'x' && lower != 'y' && lower != 'z') {
        mimessage3(std::string(tag) + "FATAL ! Unknown focus dir. " + std::string(1, axis));
        status = 8;
        return;
    }
    f.focdir = std::string(1, lower);
    // The index and the count are one digit each.
    if (!digit(index) || !digit(count)) {
        mimessage3(std::string(tag) + "FATAL ! Focus map number and count must be digits: " +
                   std::string(h.purposecomm.trimmed()));
        status = 9;
        return;
    }
    f.nrfmap = index - '0';
    f.nfmaps = count - '0';
}

} // namespace

void mcreaombfitshp(int &status) {
    auto &h = karven_tdhea;
    auto &t = karven_telescopes;
    auto &c = karven_coord;
    auto &v = karven_tova;
    v.tvq2run = 0;
    h.daqvnr = 0;
    v.tvqcryorrun = 0;

    std::string telescop;
    if (!fatal("TELESCOP", telescop, status)) return;
    int first = 0, last = 0;
    migettelnr(telescop, first, last, t.nrtel, status);
    if (status != 0) return;
    if (t.nrtel >= 1 && t.nrtel <= 12) t.telname.assign(t.telnames[static_cast<std::size_t>(t.nrtel - 1)]);
    if (t.nrtel != 2) {
        mimessage3(std::string(tag) + "Don't know the format of " + t.telname.str() + " data");
        status = 1;
        return;
    }
    misettel(t.nrtel, t.tellond, t.tellatd, t.telzoneh, t.telaltm, t.teldiamm);
    misetaelim(t.nrtel);

    std::string creator;
    if (!fatal("ORIGIN", h.origin, status) || !fatal("CREATOR", creator, status) ||
        !fatal("OMBFTSVE", h.ombfver, status))
        return;
    if (h.ombfver < 10.0) {
        mimessage3(std::string(tag) + "OMBFITS version <10.0 not supported");
        status = 2;
        return;
    }
    if (h.ombfver >= 10.77) {
        if (!fatal("DAQVE", h.daqvnr, status)) return;
        optional("TOVARUN", v.tvqcryorrun,
                 std::string(tag) + "WARNING: Keyword TOVARUN not found in Primary Header");
    }
    std::string instrume;
    if (!fatal("INSTRUME", instrume, status)) return;
    instrume.resize(80, ' ');
    mifebe(instrume);

    std::string timesys;
    if (!fatal("OBJECT", h.sourcen, status) || !fatal("LONGOBJ", c.xprocd, status) ||
        !fatal("LATOBJ", c.yprocd, status))
        return;
    c.paprocd = 0.0;
    if (!fatal("TIMESYS", timesys, status) || !fatal("MJD-OBS", c.mjdobs, status)) return;
    c.jdobs = c.mjdobs + 2400000.5;
    mcsettvq2r();
    mcsetdaqv();
    misetupprec();
    mijdtoepoch(c.jdobs, c.epocho);

    if (!fatal("DATE-OBS", h.dateobs, status)) return;
    midatestr(h.dateobs.view(), h.datestr);

    optional("PROJID", h.projid, std::string(tag) + "WARNING - keyword PROJID not found in Primary Header");
    auto &s = karven_subspar;
    if (!fatal("EXPTIME", h.sintegs, status) || !fatal("N_OBS", s.nsubscans, status)) return;
    if (s.nsubscans <= 0) {
        mimessage3(ombf::fmt("(A,I5,A)", {std::string(tag) + "Don't accept N_OBS =", s.nsubscans, " !"}));
        status = 5;
        return;
    }
    if (!fatal("N_OBSP", s.nosubscans, status)) return;
    if (s.nosubscans <= 0) {
        mimessage3(ombf::fmt("(A,I5,A)", {std::string(tag) + "Don't accept N_OBSP =", s.nosubscans, " !"}));
        status = 6;
        return;
    }
    optional("LST", h.lststarts, std::string(tag) + "WARNING - keyword LST not found in Primary Header");
    if (!fatal("OBSTYPE", h.obstype, status)) return;
    ombf::key("NUSEFEED", karven_febe.nrps, status);
    if (status != 0) {
        mimessage3(std::string(tag) + "WARNING - keyword NUSEFEED not found in Primary Header");
        return;
    }

    auto &f = karven_focus;
    h.purposeo = h.purpose.view();
    h.purposecommo = h.purposecomm.view();
    f.nrfmapo = f.nrfmap;
    if (h.ombfver >= 10.73) {
        int own = 0;
        ombf::key("PURPOSE", h.purpose, own);
        if (own != 0) {
            mimessage3(std::string(tag) + "Keyword PURPOSE not found in Primary Header !");
            h.purpose = "none";
            h.purposecomm = "none";
        } else {
            if (!fatal("COMMENTS", h.purposecomm, status)) return;
            if (h.purpose == "focus") focus_sequence(status);
            if (status != 0) return;
        }
    } else {
        h.purpose = "none";
        h.purposecomm = "none";
        if (karven_privileged_user(1)) {
            const auto &d = karven_defs;
            mcsetfmpars(d.fnin.view(), d.lfnin, std::span<char>(h.purpose.data(), h.purpose.size()),
                        std::span<char>(h.purposecomm.data(), h.purposecomm.size()), f.nfmaps, f.nrfmap,
                        std::span<char>(f.focdir.data(), f.focdir.size()), status);
            if (status != 0) return;
        }
    }

    miobstype(t.nrtel, h.sourcen.view(), h.purpose.view(), h.obstype, h.nrobstype);
    miobsproc(h.nrobstype, h.obsproc);
    if (karven_verbose.verboselevel > 9)
        mimessage3(ombf::fmt("(A,A,A,A,A,I4)", {"reaombfitshp: obsType ", h.obstype.trimmed(), " obsProc ",
                                                h.obsproc.trimmed(), " nrObsType", h.nrobstype}));
    karven_daps.nas = 0;
    karven_daps.naf = 0;
    karven_sr.nsr = 0;
    karven_sr.nsro = 0;
    karven_sr.dimsr = 0;
    karven_dpointers.nd = 0;
}
