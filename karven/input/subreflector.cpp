// The OMBF-subreflector table of a raw scan: the subreflector trace of karven_sr.
#include <cmath>

#include "karven/coordinates/rec_precession.h"
#include "karven/core/message.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

namespace {

using sr_field = std::vector<double> karven_sr_t::*;
struct sr_array {
    sr_field field;
    const char *name;
};
constexpr sr_array sr_arrays[] = {{&karven_sr_t::srmjd, "SRmjd"},       {&karven_sr_t::srt, "SRt"},
                                  {&karven_sr_t::focusxmm, "focusXmm"}, {&karven_sr_t::focusymm, "focusYmm"},
                                  {&karven_sr_t::focuszmm, "focusZmm"}, {&karven_sr_t::phixas, "phiXas"},
                                  {&karven_sr_t::phiyas, "phiYas"},     {&karven_sr_t::phizas, "phiZas"},
                                  {&karven_sr_t::feedangd, "feedAngD"}};

void release_sr() {
    for (const auto &a : sr_arrays)
        karven_free(karven_sr.*a.field);
}

} // namespace

void mcsralloc(int &status) {
    auto &s = karven_sr;
    karven_tdhea.efrotchopd = karven_tdhea.rotchopd;
    for (std::size_t k = 0; k < std::size(sr_arrays); ++k)
        if (!karven_alloc(s.*sr_arrays[k].field, s.dimsr)) {
            mimessage3(std::string("srAlloc: Can't allocate ") + sr_arrays[k].name + " !");
            status = karven_alloc_failure;
            miprtfitserr(status);
            for (std::size_t j = 0; j < k; ++j)
                karven_free(s.*sr_arrays[j].field);
            return;
        }
    mimessage3("srAlloc: Allocated  SR  DAPs, dim. " + std::to_string(s.dimsr));
}

void mcreaombfitssr(int, double, int hdu, double mjdcorr, int &status) {
    auto &s = karven_sr;
    const std::string tag = "reaOMBfitsSR: ";
    ombf::move(hdu, status);
    if (status != 0) {
        miprtfitserr(status);
        status = 1;
        return;
    }
    karven_text<20> name;
    ombf::key("EXTNAME", name, status);
    if (status != 0) {
        mimessage3(ombf::fmt("(A,I3,A)", {tag + "FATAL ! Keyword EXTNAME of table #", hdu, " not found !"}));
        return;
    }
    if (name.trimmed() != "OMBF-subreflector") {
        mimessage3(ombf::fmt("(A,I3,A,A)", {tag + "FATAL ! EXTNAME of table", hdu, " is ", name.trimmed()}));
        mimessage3("                Expected OMBF-subreflector !");
        status = 1;
        return;
    }
    ombf::key("NAXIS2", s.dimsr, status);
    if (status != 0) {
        miprtfitserr(status);
        status = 1;
        return;
    }
    if (s.dimsr <= 0) {
        mimessage3(ombf::fmt("(A,I3,A,I3)", {tag + "FATAL ! NAXIS2 of OMBF-subreflector =", s.dimsr, " table", hdu}));
        status = 1;
        return;
    }
    mcsralloc(status);
    if (status != 0) return;
    auto &p = karven_precession;
    p.rtoas = 206264.80624709636;
    p.rtod = 57.29577951308232;
    struct column {
        int number;
        sr_field field;
        const char *label;
    };
    static constexpr column cols[] = {
        {2, &karven_sr_t::srmjd, " (i.e. MJD)"},        {3, &karven_sr_t::focusxmm, " (i.e. FOCUS_X)"},
        {4, &karven_sr_t::focusymm, " (i.e. FOCUS_Y)"}, {5, &karven_sr_t::focuszmm, " (i.e. FOCUS_Z)"},
        {6, &karven_sr_t::phixas, " (i.e. PHI_X)"},     {7, &karven_sr_t::phiyas, " (i.e. PHI_Y)"},
        {8, &karven_sr_t::phizas, " (i.e. PHI_Z)"},     {9, &karven_sr_t::feedangd, " (i.e. FEEDANGLE)"}};
    bool failed = false;
    for (const auto &c : cols) {
        ombf::read(c.number, 1, s.dimsr, (s.*c.field).data(), status);
        if (status != 0) {
            miprtfitserr(status);
            mimessage_term(ombf::fmt("(A,I3,A,I3,A)", {"reaombfitssr: table", hdu, " column", c.number, c.label}));
            failed = true;
            break;
        }
    }
    if (!failed) {
        s.nsr = s.dimsr;
        for (std::size_t i = 0; i < static_cast<std::size_t>(s.nsr); ++i) {
            s.phixas[i] *= p.rtoas;
            s.phiyas[i] *= p.rtoas;
            s.phizas[i] *= p.rtoas;
            s.feedangd[i] *= p.rtod;
            if (std::fabs(mjdcorr) >= 1e-35) s.srmjd[i] += mjdcorr;
            s.srt[i] = s.srmjd[i];
        }
        mcreaombfitsasrmes(s.srmjd, 0, s.nsr, 3, tag, status);
        if (status == 0 && karven_reaopt.chkt) mcreaombfitssrcht(hdu, status);
        if (status == 0) return;
    }
    release_sr();
    s.dimsr = s.nsr = 0;
    status = 999;
}
