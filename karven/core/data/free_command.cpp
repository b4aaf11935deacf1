// The FREE command: releases buffers by keyword and deletes the interpreter variables bound to
// them.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/delete.h"
#include "karven/analysis/rec_brbuf.h"
#include "karven/buffers/rec_jhk.h"
#include "karven/core/data/buffers.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/rec_bckbuf.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_spbuf.h"
#include "karven/formats/rec_mbuf.h"
#include "karven/input/rec_teloff.h"
#include "karven/mapping/rec_grsw.h"
#include "karven/skynoise/rec_csfpobuf.h"

namespace {

// Deletes program variables; a name that does not exist is passed over, a failure ignored.
void delete_variables(std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
        bool error = false;
        zib_delvariable(name, false, error);
    }
}

template <class V> void release(V &storage) { V().swap(storage); }

// One of the J, H and K tables.
void release_table(std::vector<double> &x, std::vector<double> &y, std::vector<double> &intensity,
                   std::int32_t &dim, std::int32_t &count) {
    if (dim > 0) {
        release(intensity);
        release(x);
        release(y);
    }
    count = 0;
    dim = 0;
}

void release_j() { release_table(karven_jhk.jx, karven_jhk.jy, karven_jhk.jint, karven_jhk.dimj, karven_defs.nj); }
void release_h() { release_table(karven_jhk.hx, karven_jhk.hy, karven_jhk.hint, karven_jhk.dimh, karven_defs.nh); }
void release_k() { release_table(karven_jhk.kx, karven_jhk.ky, karven_jhk.kint, karven_jhk.dimk, karven_defs.nk); }

void release_weights() {
    delete_variables({"dataW"});
    midealloctsw8();
}

void release_grid_signals() {
    auto &g = karven_grsw;
    // The grid result in use is shown by rgData.
    const auto &rg = karven_dasrg;
    if (rg.pointstogrs && (karven_refers(rg.rgs8, g.grs8) || karven_refers(rg.rgs4, g.grs4)))
        delete_variables({"rgData"});
    release(g.grs4);
    release(g.grs8);
    g.dimgrs4 = g.dimgrs8 = 0;
}

void release_grid_weights() {
    auto &g = karven_grsw;
    release(g.grw4);
    release(g.grw8);
    g.dimgrw4 = g.dimgrw8 = 0;
}

void release_mask() {
    auto &m = karven_mbuf;
    release(m.mbuf);
    m.dimm = m.nxm = m.nym = m.nzm = m.nrpsm = m.ndtm = 0;
}

void release_spikes() {
    auto &sp = karven_spbuf;
    release(sp.spbuf);
    sp.dimsp = sp.lheadsp = sp.nxsp = sp.nysp = sp.nzsp = sp.nurpssp = sp.ndtsp = 0;
}

void release_backup() {
    release(karven_bckbuf.bckbuf);
    karven_bckbuf.dimbck = 0;
}

// FREE VM: everything; false when the gridded signals were found inconsistent (reported).
bool release_everything(int &status) {
    delete_variables({"xData"});
    mideallocdx8();
    delete_variables({"yData"});
    mideallocdy8();
    delete_variables({"tsData"});
    midealloctss4();
    midealloctss8();
    release_weights();
    delete_variables({"stData"});
    mideallocdst8();
    delete_variables({"azData"});
    mideallocdaz8();
    delete_variables({"elData"});
    mideallocdel8();
    delete_variables({"rgData"});
    mideallocrgs4(status);
    mideallocrgs8(status);
    if (status != 0) return false;
    auto &t = karven_teloff;
    delete_variables({"telSyXoff", "telSyYoff", "telXoffDescr", "telYoffDescr", "telXoff", "telYoff"});
    release(t.telsyxoff);
    release(t.telsyyoff);
    release(t.telxoffdescr);
    release(t.telyoffdescr);
    release(t.telxoff);
    release(t.telyoff);
    mideallocdsyxoff8();
    mideallocdsyyoff8();
    t.dimteloff = 0;
    release_backup();
    release_grid_signals();
    release_grid_weights();
    release_mask();
    release_spikes();
    auto &br = karven_brbuf;
    if (!br.brbuf.empty()) {
        release(br.brbuf);
        release(br.brbufx);
        release(br.brbufy);
        br.dimbr = 0;
        br.lheadbr = br.nxbr = br.nybr = br.nzbr = br.nurpsbr = br.ndtbr = 0;
    }
    release(karven_csfpobuf.csfpobuf);
    karven_csfpobuf.dimcsfpo = karven_csfpobuf.ndtcsfpo = 0;
    release_j();
    release_h();
    release_k();
    return true;
}

bool begins(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

}  // namespace

void midealloc(const std::string &line, int &status) {
    if (zib_narg(0) < 1) {
        mimessage3("dealloc: FREE what ?");
        status = 1;
        return;
    }
    std::string word;
    int length = 0;
    bool error = false;
    zib_ke(line, 0, 1, word, 80, length, true, error);
    if (error) {
        status = 999;
        return;
    }
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    const std::string_view w = word;
    if (w == "VM") {
        release_everything(status);
    } else if (w == "J") {
        release_j();
    } else if (w == "H") {
        release_h();
    } else if (w == "K") {
        release_k();
    } else if (w == "X") {
        delete_variables({"xData"});
        mideallocdx8();
    } else if (w == "Y") {
        delete_variables({"yData"});
        mideallocdy8();
    } else if (w == "S" || begins(w, "SI")) {
        delete_variables({"tsData"});
        midealloctss4();
        midealloctss8();
    } else if (begins(w, "W")) {
        release_weights();
    } else if (w == "BCK") {
        release_backup();
    } else if (w == "ST") {
        delete_variables({"stData"});
        mideallocdst8();
    } else if (w == "AZ") {
        delete_variables({"azData"});
        mideallocdaz8();
    } else if (w == "EL") {
        delete_variables({"elData"});
        mideallocdel8();
    } else if (w == "RG") {
        delete_variables({"rgData"});
        mideallocrgs4(status);
        mideallocrgs8(status);
    } else if (w == "RGS") {
        release_grid_signals();
    } else if (w == "RGW") {
        release_grid_weights();
    } else if (begins(w, "M")) {
        release_mask();
    } else if (begins(w, "SP")) {
        release_spikes();
    } else {
        mimessage3("dealloc: Don't know the memory " + word);
        status = 1;
        return;
    }
    // No pointer is left on a storage released here.
    karven_disconnect_stale();
}
