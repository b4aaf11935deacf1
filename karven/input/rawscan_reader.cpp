// Entry of the raw-scan reader: the headers, the table loop over the tables
// at their HDU positions, the per-subscan arrays and the missing-trace
// statistics.
#include "karven/input/rawscan_reader.h"

#include <array>
#include <cmath>
#include <string>

#include "interpreter/variables/program_variables.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/message.h"
#include "karven/plots/plot_lines.h"
#include "plotting/kernel/interface.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_lun.h"
#include "karven/core/rec_verbose.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/input/fitsunits.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_ndisw.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "karven/input/subscan_lists.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

void misettitle();

namespace {

// Closes the input file and releases its unit; a failure is printed.
int close_input() {
    int status = 0;
    mifitsclose(karven_lun.lunin, status);
    if (status > 0) miprtfitserr(status);
    return status;
}

bool verbose10() { return karven_verbose.verboselevel >= 10; }

// Number of the first HDU after hdu named name; 0 when there is none. The
// search is quiet: a file without the table is no error.
int find_quietly(std::string_view name, int hdu) {
    fitsfile *f = ombf::file();
    if (f == nullptr) return 0;
    int count = 0, status = 0;
    fits_get_num_hdus(f, &count, &status);
    for (int h = hdu + 1; status == 0 && h <= count; ++h) {
        char value[FLEN_VALUE] = {};
        fits_movabs_hdu(f, h, nullptr, &status);
        if (status == 0 && fits_read_key(f, TSTRING, "EXTNAME", value, nullptr, &status) == 0 &&
            karven_trim(value) == name)
            return h;
        status = 0;
    }
    fits_clear_errmsg();
    return 0;
}

// Without signals the frontend and backend tables are passed over by name
// when the file has them: the tables after them keep their positions.
void skip_frontend_backend(int &hdu) {
    const int fe = find_quietly("OMBF-frontend", hdu);
    const int be = fe > 0 ? find_quietly("OMBF-backend", fe) : 0;
    if (be > 0) hdu = be;
}

} // namespace

void mcreaombfitsp(int &hdu, int &error) {
    int status = 0;
    mcreaombfitshp(status);
    if (status == 0) mcreaombfitshs(hdu, status);
    if (status == 0 && karven_reaopt.readsig) {
        mcreaombfitsfp(hdu, status);
        if (status == 0) mcreaombfitsbp(hdu, status);
    } else if (status == 0) {
        skip_frontend_backend(hdu);
    }
    if (status != 0) {
        error = status;
        return;
    }
    auto &h = karven_tdhea;
    h.nrtdformat = 5;
    h.recweight = 1.0;
    h.nrwting = 0;
    h.extcorr = false;
    h.gecorr = false;
    h.lheadorig = 0;
    h.laddhead = 0;
    karven_weatherpar.ntaus = 0;
    karven_febe.nrrpp = 0;
    karven_febe.nrrpcor = 0;
}

void mcreaombfits(int &error) {
    int hdu = 0;
    mcreaombfitsp(hdu, error);
    if (error != 0) {
        close_input();
        error = 998;
        return;
    }
    mcreaombfitsrun(hdu, error);
}

void mcreaombfitsrun(int &hdu, int &error) {
    mcreaombfitsset();
    mcreaombfitst(hdu, error);
    if (error == 0) mcreaombfitsfinish(error);
    if (error != 0) mcreaombfitsdealloc();
}

void mcreaombfitsset() {
    auto &d = karven_defs;
    d.blankv = -99999999.5;
    d.blankt = 1.0;
    d.bvmn = d.blankv - d.blankt;
    d.bvmx = d.blankv + d.blankt;
    d.lhead = 0;
    auto &f = karven_febe;
    for (int k = 0; k < f.nurps; ++k) {
        const int p = f.nrrps[static_cast<std::size_t>(k)];
        if (p < 1 || p > static_cast<int>(f.rpffd.size())) continue;
        const auto j = static_cast<std::size_t>(p - 1);
        f.rpoazdas[j] = 0.0;
        f.rpoeldas[j] = 0.0;
        f.rpffd[j] = 1.0;
        f.rpmean[j] = 0.0;
        f.rprms[j] = 0.0;
        f.rpw[j] = 1.0;
    }
    misettitle();
    auto &w = karven_ndisw;
    for (auto *v : {&w.tndisw, &w.notdata, &w.iswitch})
        std::fill(v->begin(), v->end(), d.blankv);
}

void mcspalloc(int &error) {
    auto &s = karven_subspar;
    if (s.nosubscans <= 0) {
        mimessage3("spAlloc: Do not have any subscans !");
        error = 1;
        return;
    }
    if (karven_reaopt.chkt) {
        midlostalloc(error);
        if (error != 0) return;
    }
    if (karven_reaopt.chktrerr && karven_tdhea.nrobstype != 1 && karven_tdhea.nrobstype != 6) {
        mitrerstatalloc(error);
        if (error != 0) return;
    }
    auto &sr = karven_sr;
    // One entry per row of the subscans table.
    if (!karven_alloc(sr.focoffmm, s.nsubscans)) {
        mimessage3("spAlloc: Can't allocate focOffMM !");
        error = karven_alloc_failure;
        return;
    }
    if (!karven_alloc(sr.foctradir, s.nsubscans)) {
        mimessage3("spAlloc: Can't allocate focTraDir !");
        karven_free(sr.focoffmm);
        error = karven_alloc_failure;
        return;
    }
    mimessage3("spAlloc: Allocated subscan DAPs, dim. " + free_format({s.nosubscans}));
}

void mcreaombfitsintotmis(std::string_view prefix) {
    const auto &d = karven_dlost;
    struct line {
        std::int32_t n;
        float t;
        const char *head, *what, *where;
    };
    const line lines[] = {
        {d.nasmisatsubscstart, d.tasmisatsubscstart, "In total missing ", " slow traces (", "s) at subscan starts"},
        {d.nasmisatsubscend, d.tasmisatsubscend, "In total missing ", " slow traces (", "s) at subscan ends"},
        {d.nasprevsubsc, d.tasprevsubsc, "In total ", " slow traces (", "s) in wrong subscans"},
        {d.nafmisatsubscstart, d.tafmisatsubscstart, "In total missing ", " fast traces (", "s) at subscan starts"},
        {d.nafmisatsubscend, d.tafmisatsubscend, "In total missing ", " fast traces (", "s) at subscan ends"},
        {d.nafprevsubsc, d.tafprevsubsc, "In total ", " fast traces (", "s) in wrong subscans"},
        {d.nsrmisatsubscstart, d.tsrmisatsubscstart, "In total missing ", " subreflector traces (",
         "s) at subscan starts"},
        {d.nsrmisatsubscend, d.tsrmisatsubscend, "In total missing ", " subreflector traces (",
         "s) at subscan ends"},
        {d.nsrprevsubsc, d.tsrprevsubsc, "In total ", " subreflector traces (", "s) in wrong subscans"},
    };
    for (const auto &l : lines)
        if (l.n > 0)
            mimessage3(std::string(prefix) + l.head + free_format({l.n}) + l.what + free_format({l.t}) + l.where);
}

namespace {

// Steps 1 to 16 of the table loop; false when one failed.
bool table_loop(int &hdu) {
    const std::string tag = "reaOMBfitsT: ";
    auto &s = karven_subspar;
    auto &h = karven_tdhea;
    auto &o = karven_reaopt;
    auto &tv = karven_tova;
    auto &dp = karven_dpointers;
    auto &ts = karven_dasts;
    auto &d = karven_daps;
    const auto &df = karven_defs;
    if (karven_dasrg.nz != 1) {
        mimessage3(tag + "Number of planes must be 1");
        return false;
    }
    if (!tv.workd.empty()) {
        mimessage3(tag + "ERROR ! workD is allocated -> deallocate");
        karven_free(tv.workd);
    }
    if (!tv.workj.empty()) {
        mimessage3(tag + "ERROR ! workJ is allocated -> deallocate");
        karven_free(tv.workj);
    }
    int status = 0;
    mcspalloc(status);
    if (status != 0) return false;
    const std::int64_t nw = std::max(0, karven_febe.ndefrps);
    if (!karven_alloc(tv.workd, nw)) {
        mimessage3(tag + "Can't allocate workD !");
        return false;
    }
    if (!karven_alloc(tv.workj, nw)) {
        mimessage3(tag + "Can't allocate workJ !");
        karven_free(tv.workd);
        return false;
    }
    dp.nd = 0;
    dp.ndrp = 0;
    if (o.plot) karven_grl("CLEAR DIR");
    const double tdapcorrday = o.tdapcorrs / 86400.0;
    double t2ont1shiftday = 0.0;
    if (std::abs(o.t2ont1shifts) > 1.0e-35) {
        t2ont1shiftday = o.t2ont1shifts / 86400.0;
        const std::string bang(79, '!');
        mimessage3(bang);
        mimessage3(ombf::fmt("(A,F9.5,A)", {"reaOMBfitsT: APPLYING A TIME CORRECTION FOR ENCODER COORDS OF",
                                           o.t2ont1shifts, " sec"}));
        mimessage3(bang);
    }
    if (verbose10())
        mimessage3("reaombfitst: obsType " + std::string(h.obstype.trimmed()) + " nSubScans" +
                   ombf::fmt("(I5)", {s.nsubscans}) + " nOsubScans" + ombf::fmt("(I5)", {s.nosubscans}));
    ++hdu;
    mcreaombfitssu(1, 0.0, 0, hdu, status);
    if (status != 0) return false;
    ++hdu;
    mcreaombfitsa(tdapcorrday, t2ont1shiftday, 1, 0.0, 0, hdu, status);
    if (status != 0) return false;
    ++hdu;
    mcreaombfitssr(1, 0.0, hdu, tdapcorrday, status);
    if (status != 0) return false;
    mcfinddapsinsub(status);
    if (status != 0) return false;
    if (verbose10()) {
        mimessage3(ombf::fmt("(A,I8,A,I8,A,I8,A,I5)", {"reaombfitst: nAS", d.nas, " nAF", d.naf, " nSR",
                                                      karven_sr.nsr, " nRPs", karven_febe.nrps}));
        mimessage3(ombf::fmt("(A,I8,A,I8,A,I3)",
                             {"reaombfitst: nXY", ts.nxy, " nDrp", dp.ndrp, " nPhases", h.nphases}));
    }
    std::int32_t nkept = 0;
    if (o.readsig) {
        ++hdu;
        mcreaombfitss(1, 0, 0.0, hdu, status);
        if (status != 0) return false;
        if (verbose10())
            mimessage3(ombf::fmt("(A,I8,A,I8,A,I8)",
                                 {"reaombfitst: nMJD", ts.nmjd, " nDrp", dp.ndrp, " nXY", ts.nxy}));
        mcreaombfitsi(ts.tsmjd8, ts.tsx8, ts.tsy8, ts.tsaz8, ts.tsel8, ts.nmjd, 0, 0, 0, ts.nmjd, d.nas, d.naf,
                      df.blankv, df.blankt, df.bvmn, df.bvmx, status);
        if (status != 0) return false;
        ts.nxy = ts.nmjd;
        mcselsiginsub(dp.nd, dp.ndrp, nkept, df.bvmn, df.bvmx, status);
        if (status != 0) return false;
    } else {
        for (int i = 1; i <= s.nosubscans; ++i) {
            s.sustai[static_cast<std::size_t>(i - 1)] = 0;
            s.suendi[static_cast<std::size_t>(i - 1)] = 0;
        }
        if (o.plot) {
            mcreaombfitsnoipl(0, 0, 0, d.nas, d.naf, df.blankv, df.blankt, status);
            if (status != 0) return false;
        }
        ++hdu;
    }
    if (h.ombfver >= 10.4 - 1.0e-9) {
        ++hdu;
        mcreaombfitstau225(1, 0.0, 0, hdu, tdapcorrday, status);
        if (status != 0) return false;
    }
    mcreaombfitsintotmis(tag);
    if (o.readsig) {
        h.mjdstart = ts.tsmjd8[0];
        h.mjdend = ts.tsmjd8[static_cast<std::size_t>(nkept - 1)];
    } else {
        h.mjdstart = d.aft[0];
        h.mjdend = d.aft[static_cast<std::size_t>(d.naf - 1)];
    }
    h.obstimes = (h.mjdend - h.mjdstart) * 86400.0;
    return true;
}

} // namespace

void mcreaombfitst(int &hdu, int &error) {
    const bool ok = table_loop(hdu);
    auto &tv = karven_tova;
    karven_free(tv.workd);
    karven_free(tv.workj);
    const int closed = close_input();
    auto &sr = karven_sr;
    if (!ok || closed != 0) {
        error = ok ? closed : 1;
        karven_free(sr.focoffmm);
        karven_free(sr.foctradir);
        return;
    }
    const std::int32_t n = karven_subspar.nosubscans;
    bool e = false;
    zib_def_dble("focOffMM", sr.focoffmm, 1, std::array<std::int64_t, 1>{n}, false, e);
    if (e) mimessage3("reaOMBfitsT: Can't define the variable focOffMM");
    e = false;
    const std::array<std::int64_t, 1> dims{n};
    if (sr.foctradir.empty())
        e = true;
    else
        zib_def_charn_addr("focTraDir", sr.foctradir.front().data(), 8, 1, dims.data(), false, e);
    if (e) mimessage3("reaOMBfitsT: Can't define the variable focTraDir");
}
