// Assignment of the antenna traces and of the detector records of a raw scan
// to its subscans by their MJDs.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "karven/calibration/rec_febe.h"
#include "karven/core/message.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dpointers.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rawscan_reader.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

namespace {

// Subscan i's window: from its start to 1e-10 days before its end.
void set_window(int i, bool lower_bound = true) {
    auto &s = karven_subspar;
    s.sumjdmn = lower_bound ? s.sustamjd[static_cast<std::size_t>(i - 1)] : -std::numeric_limits<double>::max();
    s.sumjdmx = s.suendmjd[static_cast<std::size_t>(i - 1)] - 1.0e-10;
}

// The index tables of one trace stream.
struct stream_tables {
    karven_subscan_table<std::int32_t> &head, &end, &tab, &count;
};

// One pass of a trace stream t(1..n) over subscans 1..nosubscans; returns the
// subscan that was open last.
int trace_pass(const std::vector<double> &t, int n, stream_tables tb) {
    auto &s = karven_subspar;
    tb.head.fill(0);
    tb.end.fill(0);
    tb.tab.fill(0);
    tb.count.fill(0);
    const auto close = [&](int i) {
        const auto j = static_cast<std::size_t>(i - 1);
        tb.head[j] -= 1;
        tb.tab[j] = tb.end[j] - tb.head[j];
    };
    int i = 1, k = 1;
    for (;;) {
        set_window(i);
        const auto j = static_cast<std::size_t>(i - 1);
        bool after = false;
        for (; k <= n; ++k) {
            const double v = t[static_cast<std::size_t>(k - 1)];
            if (v > s.sumjdmx) {
                after = true;
                break;
            }
            if (v >= s.sumjdmn) {
                if (tb.count[j] == 0) tb.head[j] = k;
                tb.end[j] = k;
                ++tb.count[j];
            }
        }
        close(i);
        if (!after || i >= s.nosubscans) return i;
        if (tb.end[j] + 1 >= n) {
            // At most one sample left: the next subscan cannot start.
            mimessage3(ombf::fmt("(A,I3,A)", {"finddapsinsub:", i + 1, " start=end"}));
            s.nosubscans = i + 1;
            close(i + 1);
            return i + 1;
        }
        k = tb.end[j] > 0 ? tb.end[j] + 1 : 1;
        ++i;
    }
}

} // namespace

void mcfinddapsinsub(int &error) {
    auto &s = karven_subspar;
    auto &d = karven_daps;
    const auto pass = [&](const std::vector<double> &t, int n, stream_tables tb, int defined, const char *what,
                          int code) {
        const int last = trace_pass(t, n, tb);
        if (last < defined - 1) {
            mimessage3("findDAPsInSub: Found only " + free_format({last}) + " subscans in " + what +
                       " traces, defined " + free_format({defined}));
            error = code;
            return;
        }
        // The stream ends inside the last open window.
        if (n >= 1) {
            set_window(last);
            if (t[static_cast<std::size_t>(n - 1)] < s.sumjdmx) {
                const auto j = static_cast<std::size_t>(last - 1);
                tb.head[j] -= 1;
                tb.tab[j] = tb.end[j] - tb.head[j];
            }
        }
    };
    pass(d.ast, d.nas, {d.lasheadsu, d.iasendsu, d.nastab, d.nassu}, s.nosubscans, "slow", 1);
    if (error != 0) return;
    pass(d.aft, d.naf, {d.lafheadsu, d.iafendsu, d.naftab, d.nafsu}, s.nsubscans, "fast", 2);
    if (error != 0) return;
    int last = s.nosubscans;
    while (last > 0 && (d.nassu[static_cast<std::size_t>(last - 1)] < 1 ||
                        d.nafsu[static_cast<std::size_t>(last - 1)] < 1))
        --last;
    if (last == 0) {
        mimessage3("findDAPsInSub: No DAPs !");
        error = 9;
        return;
    }
    s.nosubscans = std::min(s.nosubscans, last);
    if (karven_reaopt.chkdaps && karven_tdhea.nrobstype != 1 && karven_tdhea.nrobstype != 6) {
        for (int i = 1; i <= s.nosubscans; ++i) {
            s.subscan = i;
            michkdapssubsc(karven_defs.blankv, karven_defs.blankt, error);
            if (error != 0) return;
        }
    }
}

void mcselsiginsub(std::int32_t &nd, std::int32_t &ndrp, std::int32_t &nsel, double bvmn, double bvmx,
                   int &error) {
    auto &s = karven_subspar;
    auto &ts = karven_dasts;
    const int nos = s.nosubscans;
    const int n = ts.nmjd;
    const bool all = karven_reaopt.alldata;
    for (int i = 1; i <= nos; ++i) {
        const auto j = static_cast<std::size_t>(i - 1);
        s.sustai[j] = s.suendi[j] = s.nofsig[j] = 0;
    }
    const auto mjd = ts.tsmjd8;
    nsel = 0;
    int k = 1, last_any = 0;
    for (int i = 1; i <= nos; ++i) {
        set_window(i, !all);
        const auto j = static_cast<std::size_t>(i - 1);
        bool after = false;
        for (; k <= n; ++k) {
            const double v = mjd[static_cast<std::size_t>(k - 1)];
            if (v > s.sumjdmx) {
                after = true;
                break;
            }
            if (v >= s.sumjdmn) {
                if (s.nofsig[j] == 0) s.sustai[j] = k;
                s.suendi[j] = k;
                ++s.nofsig[j];
            }
        }
        nsel += s.nofsig[j];
        if (s.nofsig[j] > 0) last_any = s.suendi[j];
        if (!after || s.suendi[j] == n) break;
        if (all)
            k = last_any + 1;
        else
            k = s.suendi[j] > 0 ? s.suendi[j] + 1 : 1;
    }
    int last = nos;
    while (last > 0 && s.nofsig[static_cast<std::size_t>(last - 1)] < 1)
        --last;
    if (last == 0) {
        mimessage3("selSigInSub: No data !");
        error = 9;
        return;
    }
    s.nosubscans = std::min(s.nosubscans, last);
    const auto valid = [&](std::span<double> v) {
        for (int r = n; r >= 1; --r) {
            const double x = v[static_cast<std::size_t>(r - 1)];
            if (x < bvmn || x > bvmx) return true;
        }
        return false;
    };
    if (!valid(ts.tsx8) || !valid(ts.tsy8)) {
        mimessage3("selSigInSub: ERROR ! X and/or Y blanked");
        error = 999;
        return;
    }
    for (int i = 1; i <= s.nosubscans; ++i) {
        const auto j = static_cast<std::size_t>(i - 1);
        if (s.nofsig[j] < 1) continue;
        s.t1[j] = mjd[static_cast<std::size_t>(s.sustai[j] - 1)];
        s.t2[j] = mjd[static_cast<std::size_t>(s.suendi[j] - 1)];
    }
    const int np = karven_febe.nurps;
    const std::int64_t L = ndrp;
    std::vector<double> work;
    if (!karven_alloc(work, static_cast<std::int64_t>(nsel) * std::max(0, np))) {
        mimessage3("selSigInSub: Can't allocate work !");
        error = karven_alloc_failure;
        return;
    }
    std::int64_t c = 0;
    for (int i = 1; i <= s.nosubscans; ++i) {
        const auto j = static_cast<std::size_t>(i - 1);
        const std::int64_t first = c + 1;
        for (std::int64_t r = s.sustai[j]; s.nofsig[j] > 0 && r <= s.suendi[j]; ++r) {
            ++c;
            if (c > nsel) continue;
            const auto from = static_cast<std::size_t>(r - 1), to = static_cast<std::size_t>(c - 1);
            ts.tsmjd8[to] = ts.tsmjd8[from];
            ts.tsx8[to] = ts.tsx8[from];
            ts.tsy8[to] = ts.tsy8[from];
            ts.tsaz8[to] = ts.tsaz8[from];
            ts.tsel8[to] = ts.tsel8[from];
            for (int p = 0; p < np; ++p)
                work[static_cast<std::size_t>(c - 1 + p * static_cast<std::int64_t>(nsel))] =
                    ts.tss8[static_cast<std::size_t>(r - 1 + p * L)];
        }
        s.sustai[j] = static_cast<std::int32_t>(first);
        s.suendi[j] = static_cast<std::int32_t>(c);
    }
    if (c != nsel)
        mimessage3("selSigInSub: ERROR ! First got " + free_format({nsel}) + " then " +
                   free_format({static_cast<std::int32_t>(c)}) + " data in subscans");
    std::copy(work.begin(), work.end(), ts.tss8.begin());
    ts.nmjd = ts.nxy = nd = ndrp = nsel;
    karven_tova.imjdend = nsel;
    karven_tova.imjdstart = 1;
}
