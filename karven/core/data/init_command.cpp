// INITIALIZE: empties a list, table or buffer named by its keyword; INITIALIZE VM releases
// every data buffer.
#include <algorithm>
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/analysis/rec_brbuf.h"
#include "karven/buffers/rec_jhk.h"
#include "karven/calibration/rec_ffc.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/data/buffers.h"
#include "karven/core/data/init.h"
#include "karven/core/data/ts_buffers.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/rec_bckbuf.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_history.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/rec_spbuf.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/core/spikes.h"
#include "karven/core/vocabulary.h"
#include "karven/fits/rec_glfits.h"
#include "karven/formats/rec_mbuf.h"
#include "karven/input/list_loader.h"
#include "karven/input/traces.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_subspar.h"
#include "karven/mapping/rec_griding.h"
#include "karven/mapping/rec_grsw.h"
#include "karven/mapping/rec_subc.h"
#include "karven/skynoise/rec_avspos.h"
#include "karven/skynoise/rec_avsrpo.h"
#include "karven/skynoise/rec_csfpobuf.h"
#include "karven/skynoise/rec_medspos.h"

namespace {

constexpr int opt_allbufs = karven_opt("INITIALIZE", "ALLBUFS");

bool begins(std::string_view w, std::string_view h) { return w.substr(0, h.size()) == h; }

template <class V> void release(V &v) { V().swap(v); }

// A table of three columns with its size and count.
void release_table(std::vector<double> &a, std::vector<double> &b, std::vector<double> &c, std::int32_t &dim,
                   std::int32_t &count) {
    if (dim > 0) release(a), release(b), release(c);
    count = 0;
    dim = 0;
}

void release_jhk() {
    auto &t = karven_jhk;
    auto &d = karven_defs;
    release_table(t.jint, t.jx, t.jy, t.dimj, d.nj);
    release_table(t.hint, t.hx, t.hy, t.dimh, d.nh);
    release_table(t.kint, t.kx, t.ky, t.dimk, d.nk);
}

// A buffer of the current data filled with zeros, or its "not defined" refusal.
template <class Span>
void zero_buffer(Span data, std::int32_t dim, const std::string &name, const std::string &done, int &status) {
    if (dim < 2) {
        mimessage3("init: " + name + " not defined");
        status = 1;
        return;
    }
    std::fill(data.begin(), data.end(), 0.0);
    mimessage3("init: " + done + " buffer initialized");
}

// The fit lists: a second word LIS empties, HEA leaves everything.
void fit_list(const std::string &line, const char *name, std::int32_t &count, std::int32_t &new_count,
              const char *done, int &status) {
    if (zib_narg(0) >= 2) {
        std::string w;
        int length = 0;
        bool failed = false;
        zib_ke(line, 0, 2, w, 80, length, true, failed);
        if (failed) {
            status = 1;
            return;
        }
        w.resize(static_cast<std::size_t>(std::max(length, 0)));
        if (begins(w, "HEA")) return;
        if (!begins(w, "LIS")) {
            mimessage3(std::string("init: Can't InitIALIZE ") + name + " " + w);
            status = 1;
            return;
        }
    }
    count = 0;
    new_count = 0;
    auto &s = karven_subc;
    s.ixlsubc = s.ixrsubc = s.iybsubc = s.iytsubc = s.izfsubc = s.izlsubc = s.subfpos = 0;
    mimessage3(done);
}

void empty_inlist() {
    auto &l = karven_obslist;
    const float blank = static_cast<float>(karven_defs.blankv);
    for (std::size_t j = 0; j < static_cast<std::size_t>(std::max(l.nobsin, 0)); ++j) {
        if (l.olobsproc[j].view() != "skydip") continue;
        l.olsktau[j] = 0;
        l.olsktauerr[j] = 0;
        const auto n = static_cast<std::size_t>(std::clamp(l.olndcrps[j], 0, 4));
        for (std::size_t c = 0; c < n; ++c) l.olskratio[j][c] = l.olskpaddle[j][c] = l.olskcal[j][c] = blank;
    }
    l.nobsin = 0;
    karven_reaopt.corrproj = 0;
}

}  // namespace

void miinitmem(int &status) {
    mideallocds4(status);
    mideallocds8(status);
    mideallocdx8();
    mideallocdy8();
    mideallocdw8();
    mideallocdst8();
    mideallocdaz8();
    mideallocdel8();
    midealloctsw8();
    auto &m = karven_mbuf;
    release(m.mbuf);
    m.dimm = m.nxm = m.nym = m.nzm = m.nrpsm = m.ndtm = 0;
    auto &sp = karven_spbuf;
    karven_release(sp.spbuf);
    sp.dimsp = sp.lheadsp = sp.nxsp = sp.nysp = sp.nzsp = sp.nurpssp = sp.ndtsp = 0;
    auto &br = karven_brbuf;
    release(br.brbuf), release(br.brbufx), release(br.brbufy);
    br.dimbr = br.lheadbr = br.nxbr = br.nybr = br.nzbr = br.nurpsbr = br.ndtbr = 0;
    karven_release(karven_bckbuf.bckbuf);
    karven_bckbuf.dimbck = 0;
    release(karven_csfpobuf.csfpobuf);
    karven_csfpobuf.dimcsfpo = karven_csfpobuf.ndtcsfpo = 0;
    auto &g = karven_grsw;
    karven_release(g.grs4), karven_release(g.grw4), karven_release(g.grs8), karven_release(g.grw8);
    g.dimgrs4 = g.dimgrw4 = g.dimgrs8 = g.dimgrw8 = 0;
    mcdapsdealloc();
    karven_daps.nas = karven_daps.naf = 0;
    release_jhk();
    auto &a = karven_avspos;
    release(a.avspos), release(a.avsposw), release(a.avsposnusig);
    a.lheadavspos = a.nrpsavspos = a.ndavspos = 0;
    auto &md = karven_medspos;
    release(md.medspos), release(md.medsposnusig);
    md.lheadmedspos = md.nrpsmedspos = md.ndmedspos = 0;
    release(karven_avsrpo.savsrpo), release(karven_avsrpo.wavsrpo);
}

void miinit(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (zib_narg(0) < 1) {
        mimessage3("init: INITIALIZE what ?");
        status = 1;
        return;
    }
    std::string w;
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, 1, w, 80, length, true, failed);
    if (failed) {
        status = 1;
        return;
    }
    w.resize(static_cast<std::size_t>(std::max(length, 0)));
    auto &p = karven_dpointers;
    if (begins(w, "D")) {
        mcdapsdealloc();
        karven_daps.nas = karven_daps.naf = 0;
    } else if (w == "J" || w == "H" || w == "K") {
        auto &t = karven_jhk;
        if (w == "J") release_table(t.jint, t.jx, t.jy, t.dimj, d.nj);
        if (w == "H") release_table(t.hint, t.hx, t.hy, t.dimh, d.nh);
        if (w == "K") release_table(t.kint, t.kx, t.ky, t.dimk, d.nk);
    } else if (begins(w, "FFCI")) {
        karven_ffc.ffcnrchkfitstab = 0;
    } else if (begins(w, "GF")) {
        fit_list(line, "GFITS", karven_glfits.ngfits, karven_glfits.nngfits, "init: gFit list initialized", status);
    } else if (begins(w, "GRI") || begins(w, "CUB") || begins(w, "MAP")) {
        karven_griding.initgr = true;
    } else if (begins(w, "HI")) {
        karven_history.historyinitialized = true;
        karven_history.nrhi = 0;
        mimessage3("init: HISTORY initialized");
    } else if (begins(w, "LF")) {
        fit_list(line, "LFITS", karven_glfits.nlfits, karven_glfits.nnlfits, "init: lFit list initialized", status);
    } else if (begins(w, "INL") || begins(w, "IN_L") || begins(w, "IN-L")) {
        empty_inlist();
        mimessage3("init: INPUT LIST initialized");
    } else if (begins(w, "OUTL") || begins(w, "OUT_L") || begins(w, "OUT-L")) {
        karven_obslist.nobsou = 0;
        mimessage3("init: OUTPUT LIST initialized");
    } else if (begins(w, "TAU")) {
        karven_weatherpar.ntaus = 0;
        mimessage3("init: TAUS initialized");
    } else if (begins(w, "SPI") || begins(w, "BAD")) {
        karven_spbuf.doinitallspbuf = zib_present(opt_allbufs, 0);
        const auto &rg = karven_dasrg;
        misetsppo(d.lhead, rg.nx, rg.ny, rg.nz, karven_febe.nurps, p.ndt, status);
    } else if (begins(w, "SUB")) {
        karven_subspar.nmasksubscans = 0;
        mimessage3("init: List of masked subscans initialized");
    } else if (begins(w, "BAC")) {
        auto &b = karven_bckbuf;
        if (b.dimbck < 2) {
            mimessage3("init: BACKUP not defined");
            status = 1;
            return;
        }
        std::fill(b.bckbuf.begin(), b.bckbuf.end(), 0.0);
        mimessage3("init: BACKUP buffer initialized");
    } else if (begins(w, "LST") || begins(w, "ST")) {
        zero_buffer(p.dst8, p.dimdst8, "LST", "LST", status);
    } else if (begins(w, "AZ_") || begins(w, "AZ-") || begins(w, "AZO") || w == "X") {
        const bool az = begins(w, "AZ");
        zero_buffer(p.dx8, p.dimdx8, az ? "azOffs" : "X", az ? "azOffs" : "X", status);
    } else if (begins(w, "EL_") || begins(w, "EL-") || begins(w, "ELO") || w == "Y") {
        const bool el = begins(w, "EL");
        zero_buffer(p.dy8, p.dimdy8, el ? "elOffs" : "Y", el ? "EL-OFFS" : "Y", status);
    } else if (begins(w, "AZI")) {
        zero_buffer(p.daz8, p.dimdaz8, "AZIMUTH", "AZIMUTH", status);
    } else if (begins(w, "ELE")) {
        zero_buffer(p.del8, p.dimdel8, "ELEVATION", "ELEVATION", status);
    } else if (begins(w, "GRS")) {
        zero_buffer(std::span<double>(karven_grsw.grs8), karven_grsw.dimgrs8, "GRS", "RGS", status);
    } else if (begins(w, "GRW")) {
        zero_buffer(std::span<double>(karven_grsw.grw8), karven_grsw.dimgrw8, "GRW", "RGW", status);
    } else if (begins(w, "VM")) {
        miinitmem(status);
    } else {
        mimessage3("init: Can't InitIALIZE " + w);
        status = 1;
    }
}
