// The per-subscan lists of a scan and their interpreter variables.
#include "karven/input/subscan_lists.h"

#include <array>
#include <string>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/search.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_trerrstat.h"
#include "karven/input/traces_support.h"
#include "karven/core/text.h"

namespace {

// The eight per-subscan tracking statistics with their names in messages and as variables.
struct trerr_array {
    std::vector<double> karven_trerrstat_t::*field;
    const char *message_name;
    const char *variable;
};
constexpr std::array<trerr_array, 8> trerr_arrays{{
    {&karven_trerrstat_t::trazdapmeanas, "trAzDAPmeanAS", "suTrAzMeanAS"},
    {&karven_trerrstat_t::trazdaprmsas, "trAzDAPrmsAS", "suTrAzRMSas"},
    {&karven_trerrstat_t::treldapmeanas, "trElDAPmeanAS", "suTrElMeanAS"},
    {&karven_trerrstat_t::treldaprmsas, "trElDAPrmsAS", "suTrElRMSas"},
    {&karven_trerrstat_t::trazdapmnas, "trAzDAPmnAS", "suTrAzMnAS"},
    {&karven_trerrstat_t::trazdapmxas, "trAzDAPmxAS", "suTrAzMxAS"},
    {&karven_trerrstat_t::treldapmnas, "trElDAPmnAS", "suTrElMnAS"},
    {&karven_trerrstat_t::treldapmxas, "trElDAPmxAS", "suTrElMxAS"},
}};

} // namespace

// The lists are released whatever the current read's checks say: a list
// kept from an earlier scan would make the next allocation fail.
void mcsubspardealloc() {
    midlostdealloc();
    mitrerstatdealloc();
}

void midlostalloc(int &ier) {
    auto &d = karven_dlost;
    const std::int64_t n = std::max(0, karven_subspar.nosubscans);
    const std::array<std::pair<std::vector<std::int32_t> *, const char *>, 3> arrays{
        {{&d.nlostas, "nLostAS"}, {&d.nlostaf, "nLostAF"}, {&d.nlostsr, "nLostSR"}}};
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        if (!arrays[k].first->empty() || !karven_alloc(*arrays[k].first, n)) {
            mimessage3(std::string("dLostAlloc: Can't allocate ") + arrays[k].second);
            // Only the arrays this call allocated go again.
            for (std::size_t j = 0; j < k; ++j)
                karven_free(*arrays[j].first);
            ier = karven_alloc_failure;
            return;
        }
    }
}

void midlostdealloc() {
    auto &d = karven_dlost;
    karven_free(d.nlostas);
    karven_free(d.nlostaf);
    karven_free(d.nlostsr);
}

void mitrerstatdealloc() {
    for (const auto &a : trerr_arrays)
        karven_free(karven_trerrstat.*(a.field));
}

void mitrerstatdefvar() {
    const auto &t = karven_trerrstat;
    if (t.trazdapmeanas.empty()) {
        mimessage3("trErStatDefVar: Buffers are not allocated ->");
        mimessage3("                cannot define the tracking variables");
        return;
    }
    const std::int32_t n = karven_subspar.nosubscans;
    if (n <= 0) {
        mimessage3("trErStatDefVar: Do not have any subscans !");
        return;
    }
    const std::array<std::int64_t, 1> dims{n};
    for (const auto &a : trerr_arrays) {
        auto &v = karven_trerrstat.*(a.field);
        bool error = static_cast<std::int64_t>(v.size()) < n;
        if (!error) zib_def_dble(a.variable, v, 1, dims, false, error);
        if (error) mimessage3(std::string("trErStatDefVar: Can't define the variable ") + a.variable);
    }
}

namespace {

// One definition of midefsubscvar: a failure is reported under its message name and passed over.
template <class Data>
void define(const char *name, const char *message_name, Data &data, std::int32_t n,
            void (*def)(std::string_view, Data &, int, const std::array<std::int64_t, 1> &, bool, bool &)) {
    bool error = false;
    def(name, data, 1, std::array<std::int64_t, 1>{n}, false, error);
    if (error) mimessage3(std::string("defSubScVar: Can't define the variable ") + message_name);
}

template <class Data> void dble(const char *name, Data &data, std::int32_t n, const char *message_name = nullptr) {
    define<Data>(name, message_name ? message_name : name, data, n,
                 [](std::string_view nm, Data &d, int nd, const std::array<std::int64_t, 1> &dims, bool ro,
                    bool &e) { zib_def_dble(nm, d, nd, dims, ro, e); });
}
template <class Data> void inte(const char *name, Data &data, std::int32_t n) {
    define<Data>(name, name, data, n,
                 [](std::string_view nm, Data &d, int nd, const std::array<std::int64_t, 1> &dims, bool ro,
                    bool &e) { zib_def_inte(nm, d, nd, dims, ro, e); });
}
template <class Data> void logi(const char *name, Data &data, std::int32_t n) {
    define<Data>(name, name, data, n,
                 [](std::string_view nm, Data &d, int nd, const std::array<std::int64_t, 1> &dims, bool ro,
                    bool &e) { zib_def_login(nm, d, nd, dims, ro, e); });
}
template <std::size_t N> void text(const char *name, karven_subscan_table<karven_text<N>> &data, std::int32_t n) {
    bool error = false;
    const std::array<std::int64_t, 1> dims{n};
    zib_def_charn_addr(name, data.front().data(), static_cast<int>(N), 1, dims.data(), false, error);
    if (error) mimessage3(std::string("defSubScVar: Can't define the variable ") + name);
}

constexpr const char *subscan_variables[] = {
    "nSR",        "SRmjd",       "SRt",         "focusXmm",    "focusYmm",         "focusZmm",
    "phiXas",     "phiYas",      "phiZas",      "feedAngD",    "suType",           "suSystemOff",
    "suEndDate",  "suStaDate",   "suYsorted",   "suXsorted",   "suEndMJD",         "suStaMJD",
    "suEndI",     "suStaI",      "suSegTimeCS", "suTincS",     "suEndCyAS",        "suStaCyAS",
    "suEndCxAS",  "suStaCxAS",   "suEndCtS",    "suStaCtS",    "suEndAzD",         "suStaAzD",
    "suEndElD",   "suStaElD",    "suEndYAS",    "suStaYAS",    "suEndXAS",         "suStaXAS",
    "suEndTS",    "suStaTS",     "suVelASS",    "suVazASS",    "suNrec",           "suNsr",
    "suDir",      "suDopplerC",  "suLostSlowTraces", "suLostFastTraces", "suLostSRtraces"};

} // namespace

void midefsubscvar() {
    auto &sr = karven_sr;
    auto &s = karven_subspar;
    bool error = false;
    zib_def_inte("nSR", sr.nsr, 0, 0, false, error);
    if (error) mimessage3("defSubScVar: Can't define the variable nSR");
    if (sr.nsr < 1) {
        mimessage3("defSubScVar: Do not have any subreflector data !");
    } else {
        const std::int32_t n = sr.nsr;
        dble("SRmjd", sr.srmjd, n);
        dble("SRt", sr.srt, n);
        dble("focusXmm", sr.focusxmm, n);
        dble("focusYmm", sr.focusymm, n);
        dble("focusZmm", sr.focuszmm, n);
        dble("phiXas", sr.phixas, n);
        dble("phiYas", sr.phiyas, n);
        dble("phiZas", sr.phizas, n);
        dble("feedAngD", sr.feedangd, n);
    }
    const std::int32_t n = s.nosubscans;
    if (n < 1) {
        mimessage3("defSubScVar: Do not have any subscans !");
        return;
    }
    text("suType", s.sutype, n);
    text("suSystemOff", s.susystemoff, n);
    text("suEndDate", s.suenddate, n);
    text("suStaDate", s.sustadate, n);
    logi("suYsorted", s.suysorted, n);
    logi("suXsorted", s.suxsorted, n);
    dble("suEndMJD", s.suendmjd, n);
    dble("suStaMJD", s.sustamjd, n);
    inte("suEndI", s.suendi, n);
    inte("suStaI", s.sustai, n);
    dble("suSegTimeCS", s.susegtimecs, n);
    dble("suTincS", s.sutincs, n);
    dble("suEndCyAS", s.cy2, n);
    dble("suStaCyAS", s.cy1, n);
    dble("suEndCxAS", s.cx2, n);
    dble("suStaCxAS", s.cx1, n);
    dble("suEndCtS", s.ct2, n);
    dble("suStaCtS", s.ct1, n);
    dble("suEndAzD", s.az2, n);
    dble("suStaAzD", s.az1, n);
    dble("suEndElD", s.el2, n);
    dble("suStaElD", s.el1, n);
    dble("suEndYAS", s.y2, n, "suEndYas");
    dble("suStaYAS", s.y1, n, "suStaYas");
    dble("suEndXAS", s.x2, n, "suEndXas");
    dble("suStaXAS", s.x1, n, "suStaXas");
    dble("suEndTS", s.t2, n, "suEndTs");
    dble("suStaTS", s.t1, n, "suStaTs");
    dble("suVelASS", s.suvelass, n);
    dble("suVazASS", s.suvazass, n);
    inte("suNrec", s.nofsig, n);
    inte("suDir", s.sudir, n);
    auto &d = karven_dlost;
    if (static_cast<std::int64_t>(d.nlostas.size()) >= n) inte("suLostSlowTraces", d.nlostas, n);
    if (static_cast<std::int64_t>(d.nlostaf.size()) >= n) inte("suLostFastTraces", d.nlostaf, n);
    if (static_cast<std::int64_t>(d.nlostsr.size()) >= n) inte("suLostSRtraces", d.nlostsr, n);
}

void midelsubscvar() {
    for (const char *name : subscan_variables) {
        bool error = false;
        zib_delvariable(name, false, error);
    }
    for (const auto &a : trerr_arrays) {
        bool error = false;
        zib_delvariable(a.variable, false, error);
    }
}

void mistazelstaend(std::span<const double> st, std::span<const double> az, std::span<const double> el,
                    std::int64_t n, double bvmn, double bvmx) {
    auto &h = karven_tdhea;
    const auto ends = [&](std::span<const double> x, double &first, double &last) {
        std::int64_t i1 = 0, i2 = 0;
        int flag = 0;
        mifindstartend(x, 0, n, bvmn, bvmx, i1, i2, flag);
        if (flag != 0 || n < 1) {
            i1 = 1;
            i2 = n;
        }
        if (n >= 1) {
            first = x[static_cast<std::size_t>(i1 - 1)];
            last = x[static_cast<std::size_t>(i2 - 1)];
        }
    };
    ends(st, h.lststarts, h.lstends);
    ends(az, h.azstartd, h.azendd);
    ends(el, h.elstartd, h.elendd);
    int flag = 0;
    mimnmx2r8(st, 0, n, bvmn, bvmx, h.stmn, h.stmx, flag);
    flag = 0;
    mimnmx2r8(az, 0, n, bvmn, bvmx, h.azmnd, h.azmxd, flag);
    flag = 0;
    mimnmx2r8(el, 0, n, bvmn, bvmx, h.elmnd, h.elmxd, flag);
    h.elmidd = (h.elmnd + h.elmxd) / 2.0;
    if (h.obstimes <= 0.0) h.obstimes += 86400.0;
}
