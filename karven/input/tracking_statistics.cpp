// How well the antenna tracked: statistics of the fast tracking deviations
// per subscan, and the checks of the traces of one subscan.
#include <algorithm>
#include <cmath>

#include "karven/analysis/trace_errors.h"
#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/means.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dmask.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_trerrstat.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

namespace {

using stat_field = std::vector<double> karven_trerrstat_t::*;
struct stat_array {
    stat_field field;
    const char *name;
};
constexpr stat_array stat_arrays[] = {
    {&karven_trerrstat_t::trazdapmeanas, "trAzDAPmeanAS"}, {&karven_trerrstat_t::trazdaprmsas, "trAzDAPrmsAS"},
    {&karven_trerrstat_t::treldapmeanas, "trElDAPmeanAS"}, {&karven_trerrstat_t::treldaprmsas, "trElDAPrmsAS"},
    {&karven_trerrstat_t::trazdapmnas, "trAzDAPmnAS"},     {&karven_trerrstat_t::trazdapmxas, "trAzDAPmxAS"},
    {&karven_trerrstat_t::treldapmnas, "trElDAPmnAS"},     {&karven_trerrstat_t::treldapmxas, "trElDAPmxAS"}};

std::string left(int v) { return std::to_string(v); }

} // namespace

void mitrerstatalloc(int &status) {
    auto &s = karven_trerrstat;
    const int n = karven_subspar.nosubscans;
    if (n < 1) {
        mimessage3("trErStatAlloc: Do not have any subscans !");
        status = 1;
        return;
    }
    for (std::size_t k = 0; k < std::size(stat_arrays); ++k) {
        auto &v = s.*stat_arrays[k].field;
        // Every subscan starts blanked: one that is not analysed holds no stale value.
        if (!karven_alloc(v, n)) {
            mimessage3(std::string("trErStatAlloc: Can't allocate ") + stat_arrays[k].name);
            status = karven_alloc_failure;
            for (std::size_t j = 0; j < k; ++j)
                karven_free(s.*stat_arrays[j].field);
            return;
        }
        std::fill(v.begin(), v.end(), 0.0);
    }
}

void mitrerstat2(int &status) {
    auto &s = karven_trerrstat;
    auto &d = karven_daps;
    auto &sp = karven_subspar;
    const auto &o = karven_reaopt;
    s.mntrazdapas = s.mntreldapas = s.mntrazdaprmsas = s.mntreldaprmsas = 1e38;
    s.mxtrazdapas = s.mxtreldapas = s.mxtrazdaprmsas = s.mxtreldaprmsas = -1e37;
    s.avtrazdapmeanas = s.avtreldapmeanas = s.avtrazdaprmsas = s.avtreldaprmsas = 0.0;
    std::int64_t head = 1, remembered = 1, prev_end = 0;
    sp.subscan = 1;
    const int nsub = std::min(sp.nosubscans, karven_max_subscans);
    const int last_j = karven_tdhea.ombfver < 10.0 ? nsub : std::min(1, nsub);
    const std::int64_t two_sec = 2LL * d.astracerate * d.aftracerate;
    const std::int64_t naf = d.naf;
    auto T = [&](std::int64_t k) { return d.aft[static_cast<std::size_t>(k - 1)]; };
    const std::size_t nstat = s.trazdapmeanas.size();
    for (int j = 1; j <= last_j; ++j) {
        const auto js = static_cast<std::size_t>(j - 1);
        sp.sumjdmn = sp.sustamjd[js];
        sp.sumjdmx = sp.suendmjd[js] - 1e-10;
        if (prev_end + 1 <= naf && T(prev_end + 1) < sp.sumjdmn) {
            std::int64_t k = prev_end + 1;
            while (k + 1 <= naf && T(k + 1) < sp.sumjdmn)
                ++k;
            head = remembered = k;
        } else {
            head = remembered;
        }
        if (j > 1 && head == 1) {
            mimessage3("trErStat2: ERROR ! Cannot find the start of fast traces in subscan " + left(j) + " !");
            status = 1;
        }
        if (head > naf || T(head) > sp.sumjdmx) {
            mimessage3("trErStat2: ERROR ! Cannot find the end of fast traces in subscan " + left(j) + " !");
            status = 1;
            return;
        }
        std::int64_t end = head;
        while (end + 1 <= naf && T(end + 1) <= sp.sumjdmx)
            ++end;
        prev_end = end;
        if (status != 0) return;
        const std::int64_t count = end - head;
        auto replace = [&](std::int32_t &entry, std::int64_t now, const char *what) {
            if (entry == now) return;
            if (karven_verbose.verboselevel >= 4)
                mimessage3(std::string("trErStat2: INFO - got different ") + what + left(j) + "; had " +
                           left(entry) + " now " + std::to_string(now));
            entry = static_cast<std::int32_t>(now);
        };
        replace(d.lafheadsu[js], head, "start for subscan ");
        replace(d.iafendsu[js], end, "end for subscan ");
        replace(d.nafsu[js], count, "number of fast traces in subscan ");
        if (count <= 0) {
            sp.subscan = j + 1;
            continue;
        }
        std::int64_t skip = 0;
        if (o.ignorefirstfasttr) {
            if (count >= two_sec) {
                skip = two_sec;
            } else {
                mimessage3("trErStat2: Not enought fast traces to ignore the first 2 sec !");
                skip = count >= 3 ? count - 3 : 0;
            }
        }
        const std::int64_t window = std::max<std::int64_t>(1, count - skip - (o.ignorelastfasttr ? 2 : 0));
        auto at = [&](std::vector<double> &v, std::int64_t k) -> double & { return v[static_cast<std::size_t>(k - 1)]; };
        auto edge = [&](std::int64_t k, const char *which, const char *since, double ref) {
            const double daz = at(d.aftraz, k), del = at(d.aftrel, k);
            if (std::fabs(daz) < 5.0 && std::fabs(del) < 5.0) return false;
            mimessage3(free_line({std::string("trErStat2: ") + which + " fast trace in subsc.", j,
                                  " has tracking errors", daz, del, " !"}));
            mimessage3(free_line({std::string("          ") + since, (ref - T(k)) * 86400.0, " sec"}));
            return true;
        };
        if (edge(head + 1, "First", "timeOfbackOnTrack-timeOfThisTrace", sp.sustamjd[js])) {
            if (!o.ignorefirstfasttr)
                karven_dmask.synchroprobl = true;
            else
                mimessage3("trErStat2: Ignoring requested -> set to 0");
        }
        if (o.ignorefirstfasttr)
            for (std::int64_t k = head + 1; k <= head + skip; ++k)
                at(d.aftraz, k) = at(d.aftrel, k) = 0.0;
        if (edge(end, "Last", "timeOfsubscanEnd-timeOfThisTrace", sp.suendmjd[js])) {
            if (!o.ignorelastfasttr)
                karven_dmask.synchroprobl = true;
            else
                mimessage3("trErStat2: Ignoring requested -> set to 0");
        }
        if (o.ignorelastfasttr) {
            at(d.aftraz, end) = at(d.aftrel, end) = 0.0;
            if (end - 1 > head) at(d.aftraz, end - 1) = at(d.aftrel, end - 1) = 0.0;
        }
        double azmn = 0, azmx = 0, elmn = 0, elmx = 0;
        mimnmx1r8(d.aftraz, head, count, azmn, azmx, status);
        if (status == 0) mimnmx1r8(d.aftrel, head, count, elmn, elmx, status);
        if (status != 0) return;
        double azmean = 0, azrms = 0, elmean = 0, elrms = 0;
        if (count >= 2) {
            mimeanrms2(d.aftraz, head + skip, window, azmean, azrms, status);
            if (status == 0) mimeanrms2(d.aftrel, head + skip, window, elmean, elrms, status);
            if (status != 0) return;
        }
        if (js < nstat) {
            s.trazdapmnas[js] = azmn;
            s.trazdapmxas[js] = azmx;
            s.treldapmnas[js] = elmn;
            s.treldapmxas[js] = elmx;
            s.trazdapmeanas[js] = azmean;
            s.trazdaprmsas[js] = azrms;
            s.treldapmeanas[js] = elmean;
            s.treldaprmsas[js] = elrms;
        }
        s.mntrazdapas = std::min(s.mntrazdapas, azmn);
        s.mxtrazdapas = std::max(s.mxtrazdapas, azmx);
        s.mntreldapas = std::min(s.mntreldapas, elmn);
        s.mxtreldapas = std::max(s.mxtreldapas, elmx);
        s.mntrazdaprmsas = std::min(s.mntrazdaprmsas, azrms);
        s.mxtrazdaprmsas = std::max(s.mxtrazdaprmsas, azrms);
        s.mntreldaprmsas = std::min(s.mntreldaprmsas, elrms);
        s.mxtreldaprmsas = std::max(s.mxtreldaprmsas, elrms);
        s.avtrazdapmeanas += azmean;
        s.avtrazdaprmsas += azrms;
        s.avtreldapmeanas += elmean;
        s.avtreldaprmsas += elrms;
        sp.subscan = j + 1;
    }
    if (last_j > 0) {
        s.avtrazdapmeanas /= last_j;
        s.avtrazdaprmsas /= last_j;
        s.avtreldapmeanas /= last_j;
        s.avtreldaprmsas /= last_j;
    }
    mimessage3(ombf::fmt("(A,F9.3,A,F9.3,A,F9.3,A,F9.3,A)",
                         {"trErStat2: trErAz: min", s.mntrazdapas, " max", s.mxtrazdapas, " mean",
                          s.avtrazdapmeanas, " <rms>", s.avtrazdaprmsas, " asec"}));
    mimessage3(ombf::fmt("(A,F9.3,A,F9.3,A,F9.3,A,F9.3,A)",
                         {"trErStat2: trErEl: min", s.mntreldapas, " max", s.mxtreldapas, " mean",
                          s.avtreldapmeanas, " <rms>", s.avtreldaprmsas, " asec"}));
    const int type = karven_tdhea.nrobstype;
    if (o.chkaztr && o.chkeltr && type != 1 && type != 6) {
        if (std::fabs(s.mntrazdapas) >= 8.0 || std::fabs(s.mxtrazdapas) >= 8.0) {
            karven_dmask.losttr = true;
            mimessage3("trErStat2: WARNING - LOST TRACKING IN Az or SYNCHRONIZATION PROBLEM !");
        }
        if (std::fabs(s.mntreldapas) >= 8.0 || std::fabs(s.mxtreldapas) >= 8.0) {
            karven_dmask.losttr = true;
            mimessage3("trErStat2: WARNING - LOST TRACKING IN El or SYNCHRONIZATION PROBLEM !");
        }
    }
}

void michkdapssubsc(double blankv, double blankt, int &status) {
    auto &d = karven_daps;
    auto &sp = karven_subspar;
    const int j = sp.subscan;
    if (j < 1 || j > karven_max_subscans) return;
    const auto js = static_cast<std::size_t>(j - 1);
    const std::int64_t n = std::max(d.nassu[js], d.nafsu[js]);
    std::vector<double> wt, fit;
    if (!karven_alloc(wt, n)) {
        mimessage3("chkDAPsSubSc: Can't allocate WT ->");
        mimessage3("              Can't check the LST");
        status = 1;
        return;
    }
    if (!karven_alloc(fit, n)) {
        mimessage3("chkDAPsSubSc: Can't allocate FIT ->");
        mimessage3("              Can't check the DAPs");
        status = 2;
        return;
    }
    sp.sudir[js] = karven_subscan_direction(j);
    const bool pause = karven_reaopt.plpaus;
    bool clear = pause;
    int st = 0;
    const int las = d.lasheadsu[js], laf = d.lafheadsu[js], nas = d.nassu[js], naf = d.nafsu[js];
    miazcr(d.ast, d.asaz, las, nas, 1, 1.0, j, blankv, blankt, 2, clear, pause, st);
    st = 0;
    mielcr(d.ast, d.asel, las, nas, 1, 1.0, j, blankv, blankt, 2, clear, pause, st);
    st = 0;
    miazcr(d.aft, d.afaz, laf, naf, 2, 1.0, j, blankv, blankt, 2, clear, pause, st);
    st = 0;
    mielcr(d.aft, d.afel, laf, naf, 2, 1.0, j, blankv, blankt, 2, clear, pause, st);
    const std::string_view type = karven_tdhea.obstype.trimmed();
    const bool patterned = type == "DIY" || type == "LISSAJOUS";
    const bool main_tel = karven_telescopes.nrtel == 1;
    auto from = [](auto &v, int head) { return std::span(v).subspan(static_cast<std::size_t>(std::max(0, head))); };
    if (naf >= 1 && !patterned) {
        const double limit = (main_tel ? 10.0 : 0.5) / 3600.0;
        st = 0;
        miazerr2(from(d.aft, laf), from(d.afaz, laf), from(d.afel, laf), from(d.aztrackflag, laf),
                 from(d.aftraz, laf), fit, wt, naf, limit, 2, j, pause, pause, st);
        st = 0;
        mielerr2(from(d.aft, laf), from(d.afel, laf), from(d.eltrackflag, laf), from(d.aftrel, laf), fit, wt, naf,
                 limit, 2, j, pause, pause, st);
    }
    if (nas >= 1 && !patterned && !karven_coord.addedtracking) {
        const double limit = main_tel ? 10.0 : 1.5;
        const double jd = karven_coord.jdobs;
        const int mode = jd >= 2453704.2702055 && jd <= 2453808.500817 && (karven_tdhea.nrobstype == 2 || j == 1)
                             ? 2
                             : 1;
        st = 0;
        mixoferr(from(d.ast, las), from(d.asx, las), fit, wt, nas, limit, mode, j, pause, pause, st);
        st = 0;
        miyoferr(from(d.ast, las), from(d.asy, las), fit, wt, nas, limit, 1, j, pause, pause, st);
    }
}
