// The SORT command: the time-series positions in order of X or Y, or the
// input observation list.
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/core/data/list_sort.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/numerics/sort.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/input/rec_reaopt.h"

namespace {

// Reads argument karven_defs.iarg of the command as a keyword into word/lw.
bool read_keyword(const std::string &line, std::string &word, int &status) {
    auto &d = karven_defs;
    int length = 0;
    bool error = false;
    zib_ke(line, 0, d.iarg, word, length, true, error);
    if (error) {
        status = 999;
        return false;
    }
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    d.word = word;
    d.lw = length;
    return true;
}

bool starts(const std::string &word, std::string_view head) { return word.compare(0, head.size(), head) == 0; }

// The checks of the time-series buffer, each failure printed.
bool xysw_available(int &status) {
    const auto &t = karven_dasts;
    if (t.nxy < 1) {
        mimessage3("optnSort: No XYSW data available");
        status = 1;
    }
    if (t.dimx < 1) {
        mimessage3("optnSort: X not defined");
        status = 1;
    }
    if (t.dimy < 1) {
        mimessage3("optnSort: Y not defined");
        status = 1;
    }
    if (t.dims < 1) {
        mimessage3("optnSort: SIGNALS not defined");
        status = 1;
    }
    if (t.dimw < 1) {
        mimessage3("optnSort: WEIGHTS not defined");
        status = 1;
        return false;
    }
    return status == 0;
}

void sort_xysw(bool by_x, int &status) {
    auto &t = karven_dasts;
    const std::span<double> weights(t.dastsw8);
    if (by_x)
        miqsortxypl_x(t.tsx8, t.tsy8, t.tss8, weights, t.dimw, t.nxy, karven_dasrg.nz, status);
    else
        miqsortxypl_y(t.tsx8, t.tsy8, t.tss8, weights, t.dimw, t.nxy, karven_dasrg.nz, status);
    if (status != 0) return;
    karven_reaopt.nrsort = by_x ? 1 : 2;
    mimessage3(by_x ? "optnSort: XYSW data sorted in X" : "optnSort: XYSW data sorted in Y");
}

}  // namespace

void mioptnsort(const std::string &line, int &status) {
    auto &d = karven_defs;
    d.iopt = 0;
    d.narg = zib_narg(0);
    if (d.narg < 1) {
        mimessage3("optnSort: Don't know what to SORT");
        status = 1;
        return;
    }
    std::string word;
    d.iarg = 1;
    if (!read_keyword(line, word, status)) return;
    if (starts(word, "INL")) {
        miqsortolist(line, d.iopt, d.narg, d.iarg, status);
        if (status == 0) d.sortinlist = false;
        return;
    }
    const bool xys = starts(word, "XYS");
    if (word != "X" && word != "Y" && !xys) {
        mimessage3("optnSort: Can't SORT " + word);
        status = 1;
        return;
    }
    if (!xysw_available(status)) return;
    bool by_x = word == "X";
    if (xys && d.iarg < d.narg) {
        ++d.iarg;
        if (!read_keyword(line, word, status)) return;
        if (starts(word, "IN")) {
            if (d.iarg >= d.narg) {
                mimessage3("optnSort: SORT XYSW data in X or Y ?");
                status = 1;
                return;
            }
            ++d.iarg;
            if (!read_keyword(line, word, status)) return;
        }
        if (word != "X" && word != "Y") {
            mimessage3("optnSort: Unknown argument " + word + " for SORT XYS");
            status = 1;
            return;
        }
        by_x = word == "X";
    }
    sort_xysw(by_x, status);
}
