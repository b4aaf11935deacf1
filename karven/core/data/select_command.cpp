// SELECT: chooses the selection (data positions, spectra, a criterion of the observation
// lists) and, after a successful one, resets the state derived from the data.
#include <cmath>
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/analysis/rec_baserange.h"
#include "karven/analysis/rec_basecorrmode.h"
#include "karven/analysis/rec_mnmx.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/data/select.h"
#include "karven/core/data/select_spectra.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/vocabulary.h"
#include "karven/fits/rec_glfits.h"
#include "karven/fits/rec_lfbufs.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_tdhea.h"
#include "karven/mapping/rec_rot.h"
#include "karven/mapping/rec_subc.h"

namespace {

constexpr int opt_list = karven_opt("SELECT", "LIST");

bool keyword(const std::string &line, std::int32_t a, std::string &word) {
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, a, word, 128, length, true, failed);
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    auto &d = karven_defs;
    d.word = word;
    d.lw = static_cast<std::int32_t>(word.size());
    return !failed;
}

bool begins(std::string_view w, std::string_view h) { return w.substr(0, h.size()) == h; }

// The state that follows the data or the list selected.
void common_tail() {
    auto &d = karven_defs;
    auto &k = karven_coord;
    miprompt();
    karven_febe.nurps = karven_febe.nasrps;
    d.nrf = karven_reaopt.nrfin;
    d.naddcolsl = 0;
    karven_baserange.modebr = 0;
    karven_basecorrmode.modebc = 0;
    d.nrstwting = 0;
    if (k.unitfact <= 1e-35) k.unitfact = 1.0;
    karven_tdhea.gridedtd = false;
    d.converted = false;
    karven_rot.rotated = false;
    auto &s = karven_subc;
    s.ixlsubc = s.iybsubc = s.ixrsubc = s.iytsubc = 0;
    auto &lf = karven_lfbufs;
    if (lf.dimlf >= 1) {
        lf.lfx = {}, lf.lfy = {}, lf.lfb = {}, lf.lfh = {};
        lf.dimlf = 0;
    }
    d.freqmhz = karven_febe.freqghz * 1000;
    if (std::abs(k.xpro - d.blankv) > d.blankt) k.xprocd = k.xpro * k.unitfact / 3600;
    if (std::abs(k.ypro - d.blankv) > d.blankt) k.yprocd = k.ypro * k.unitfact / 3600;
}

void count_positions() {
    auto &t = karven_dasts;
    t.nxyrp = t.nxy * karven_dasrg.nz;
    t.nxyt = t.nxyrp * karven_febe.nurps;
}

}  // namespace

void mioptnselect(const std::string &line, int &error) {
    auto &d = karven_defs;
    auto &t = karven_dasts;
    d.iopt = 0;
    d.narg = zib_narg(0);
    if (d.narg < 1) {
        mimessage3("optnSelect: Don't know what to select");
        error = 1;
        return;
    }
    d.iarg = 1;
    std::string w;
    if (!keyword(line, 1, w)) {
        error = 999;
        return;
    }
    if (w == "XY" || w == "PO" || w == "OF") {
        if (zib_present(opt_list, 0)) {
            misellist(line, error);
            if (error == 0) common_tail();
            return;
        }
        const auto &m = karven_mnmx;
        if (d.narg == 1) {
            miselposrange(t.tsx8, t.tsy8, d.lhead, t.nxy, m.xmn, m.xmx, m.ymn, m.ymx, error);
        } else {
            d.iopt = 0;
            d.iarg = 2;
            std::string second;
            if (!keyword(line, 2, second)) {
                error = 999;
                return;
            }
            if (begins(second, "IN") || begins(second, "OU")) {
                miselposp(t.tsx8, t.tsy8, d.lhead, t.nxy, begins(second, "IN"), error);
            } else {
                mimessage3("optnSelect: Can't select XY " + second);
                error = 1;
                return;
            }
        }
        if (error != 0) return;
        count_positions();
        common_tail();
        return;
    }
    if (begins(w, "SP")) {
        if (t.nxy < 1) {
            mimessage3("optnSelect: Don't have any SPECTRA !");
            error = 1;
        }
        if (t.dims < t.nxy) {
            mimessage3("optnSelect: SPECTRA not defined");
            error = 2;
        }
        if (t.dimx < t.nxy) {
            mimessage3("optnSelect: X coords not defined");
            error = 3;
        }
        if (t.dimy < t.nxy) {
            mimessage3("optnSelect: Y coords not defined");
            error = 4;
        }
        if (error != 0) return;
        std::int32_t iarg = 1;
        miselspec(t.tsx8, t.tsy8, t.tss8, t.nxy, karven_dasrg.nz, line, d.narg, iarg, error);
        if (error != 0) return;
        count_positions();
        common_tail();
        return;
    }
    d.iopt = 1;
    d.iarg = 0;
    if (zib_present(opt_list, 0)) {
        misellist(line, error);
        common_tail();
        return;
    }
    karven_tdhea.nrscan = 0;
    karven_glfits.nngfits = 0;
    karven_glfits.nnlfits = 0;
    miselinlist(line, error);
    if (error == 0) common_tail();
}
