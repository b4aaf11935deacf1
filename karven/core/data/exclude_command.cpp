// EXCLUDE: the blanked values of the current data, or entries of the input observation list.
#include <algorithm>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/buffers/data_variables.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/data/exclude.h"
#include "karven/core/data/ts_buffers.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/report.h"

namespace {

// Gridded data: the kept values become a list of points in the time-series signal slot.
void blank_gridded(int &error) {
    auto &d = karven_defs;
    auto &rg = karven_dasrg;
    auto &t = karven_dasts;
    if (rg.dimrg < 1) {
        mimessage3("optnExcl: RG not defined");
        error = 1;
        return;
    }
    std::int32_t n = rg.npt;
    miexclblanks(rg.rgs8, d.lhead, n, d.bvmn, d.bvmx, error);
    if (error != 0) return;
    midelvardat();
    midealloctss8();
    midealloctsst8();
    midealloctsaz8();
    midealloctsel8();
    // The storage that holds the kept values moves whole (its elements stay where they are).
    karven_storage<double> &from = karven_refers(rg.rgs8, rg.dasrgs8n) ? rg.dasrgs8n : rg.dasrgs8;
    t.dastss8.swap(from);
    t.tss8 = std::span<double>(t.dastss8.data(), t.dastss8.size());
    rg.rgs8 = {};
    d.irg = 0;
    t.dims = rg.dimrg;
    rg.dimrg = 0;
    d.nrf = 1;
    t.nxy = t.nxyrp = t.nxyt = n;
    rg.nx = rg.ny = 0;
    rg.nz = 1;
    karven_febe.nurps = 1;
    rg.np = rg.nprp = rg.npt = 0;
    int defined = 0;
    midefvardat(d.irg, defined);
}

// Keeps the elements lhead+1 .. lhead+keep.size() of a where keep is set, in order.
void compact(std::span<double> a, std::size_t head, const std::vector<unsigned char> &keep) {
    std::size_t k = head;
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (keep[i]) a[k++] = a[head + i];
}

// The time series: the signals' blanks decide; positions, sidereal times and elevations go
// with their signals.
void blank_series(int &error) {
    auto &d = karven_defs;
    auto &t = karven_dasts;
    if (t.dims < 1) {
        mimessage3("optnExcl: SIGNALS not defined");
        error = 1;
        return;
    }
    if (karven_dasrg.nz > 1 || karven_febe.nurps > 1) {
        mimessage3("optnExcl: Can't EXCLUDE BLANK of several planes or receiver pixels");
        error = 1;
        return;
    }
    const auto head = static_cast<std::size_t>(std::max(d.lhead, 0));
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(t.nxyt, 0)),
                                                t.tss8.size() > head ? t.tss8.size() - head : 0);
    std::vector<unsigned char> keep(n);
    std::int32_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = t.tss8[head + i];
        keep[i] = v < d.bvmn || v > d.bvmx;
        kept += keep[i];
    }
    if (kept == 0) {
        mimessage3("exclBlanks: No data !");
        t.nxyt = 0;
        error = 1;
        return;
    }
    const auto holds = [&](std::span<double> a) { return a.size() >= head + n; };
    // Positions that do not cover the signals cannot go with them.
    for (std::span<double> a : {t.tsx8, t.tsy8}) {
        if (holds(a)) continue;
        mimessage3("optnExcl: ERROR !");
        const std::int32_t have = static_cast<std::int32_t>(a.size() > head ? a.size() - head : 0);
        karven_report_line("*", {"         nXYt from s", static_cast<int>(kept), " nXYt from x", static_cast<int>(have)});
        error = 1;
        return;
    }
    compact(t.tss8, head, keep);
    compact(t.tsx8, head, keep);
    compact(t.tsy8, head, keep);
    for (std::span<double> a : {t.tsst8, t.tsel8})
        if (holds(a)) compact(a, head, keep);
    karven_dasrg.npt = kept;
    t.nxy = t.nxyrp = t.nxyt = kept;
}

}  // namespace

void mioptnexcl(const std::string &line, int &error) {
    auto &d = karven_defs;
    d.iopt = 0;
    d.narg = zib_narg(0);
    if (d.narg < 1) {
        mimessage3("optnExcl: Don't know how to EXCLUDE");
        error = 1;
        return;
    }
    d.iarg = 1;
    std::string word;
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, 1, word, 128, length, true, failed);
    if (failed) {
        error = 999;
        return;
    }
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    d.word = word;
    d.lw = length;
    if (word.substr(0, 5) != "BLANK") {
        miexclinlist(line, error);
        return;
    }
    if (d.irg >= 1)
        blank_gridded(error);
    else
        blank_series(error);
}
