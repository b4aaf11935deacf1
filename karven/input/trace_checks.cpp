// The checks of the trace times while a raw scan is read: samples missing at
// the ends of the current subscan and the walk over the times of each trace
// (order, gaps, lost samples), with the plot of a series that ends in a gap.
#include <cmath>
#include <string>

#include "karven/buffers/calc_inc.h"
#include "karven/core/message.h"
#include "karven/plots/plot_lines.h"
#include "plotting/kernel/interface.h"
#include "karven/core/rec_dev.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_terrpar.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"
#include "karven/plots/data_plots.h"
#include "system/format.h"

namespace {

// A real written free-format, stripped of blanks.
std::string free_real(float v) { return free_real7(v); }
std::string free_int(std::int64_t v) { return std::to_string(v); }
std::string two_decimals(double v) {
    std::string s = zfmt_string("(F12.2)", {v});
    return s.substr(s.find_first_not_of(' '));
}

struct kind_counters {
    std::int32_t *start_count, *end_count;
    float *start_time, *end_time;
    const char *text;
};

kind_counters counters_of(int kind) {
    auto &l = karven_dlost;
    switch (kind) {
    case 1:
        return {&l.nasmisatsubscstart, &l.nasmisatsubscend, &l.tasmisatsubscstart, &l.tasmisatsubscend,
                " slow traces ("};
    case 2:
        return {&l.nafmisatsubscstart, &l.nafmisatsubscend, &l.tafmisatsubscstart, &l.tafmisatsubscend,
                " fast traces ("};
    default:
        return {&l.nsrmisatsubscstart, &l.nsrmisatsubscend, &l.tsrmisatsubscstart, &l.tsrmisatsubscend,
                " subreflector traces ("};
    }
}

} // namespace

void mcreaombfitsasrmes(std::span<const double> t, int offset, int n, int kind, std::string_view prefix,
                        int &status) {
    auto &sp = karven_subspar;
    const int k = sp.subscan;
    if (k < 1 || k > karven_max_subscans) return;
    const auto ks = static_cast<std::size_t>(k - 1);
    const double ts = sp.sustamjd[ks], te = sp.suendmjd[ks];
    sp.sumjdmn = ts;
    auto at = [&](int i) { return t[static_cast<std::size_t>(offset + i - 1)]; };
    // Nothing to look at without samples (the end test needs one).
    if (n < 1) return;
    double tfirst = 0.0;
    for (int i = 1; i <= n - 1; ++i)
        if (at(i) >= ts) {
            tfirst = at(i);
            break;
        }
    double inc = 0.0, incs = 0.0;
    if (kind == 1) {
        inc = karven_daps.astincday;
        incs = karven_daps.astincsec;
    } else if (kind == 2) {
        inc = karven_daps.aftincday;
        incs = karven_daps.aftincsec;
    } else {
        if (n < 2) return;
        auto &sr = karven_sr;
        sr.srtincmed = sr.srtincav = 0.0;
        micalcinc(t, offset, n, sr.srtincav, sr.srtincmed, status);
        if (status != 0) return;
        sr.srtincsec = 86400.0 * sr.srtincmed;
        sr.srtincday = sr.srtincmed;
        sr.srtracerate = 1.0f / static_cast<float>(sr.srtincsec);
        inc = sr.srtincday;
        incs = sr.srtincsec;
    }
    if (!(inc > 0.0)) return;
    const auto c = counters_of(kind);
    const std::string p(prefix);
    std::int64_t ms = 0, me = 0;
    if (ts + inc <= tfirst) {
        ms = static_cast<std::int64_t>((tfirst - ts) / inc + 0.001);
        const float dur = static_cast<float>(ms) * static_cast<float>(incs);
        *c.start_count += static_cast<std::int32_t>(ms);
        *c.start_time += dur;
        mimessage3(p + "Missing " + free_int(ms) + c.text + free_real(dur) + "s) at start of subs " + free_int(k));
    }
    const double tn = at(n);
    if (tn <= te - inc || std::isnan(tn) || std::isnan(te - inc)) {
        const double tl = std::max(tn, ts);
        me = static_cast<std::int64_t>((te - tl) / inc + 0.001);
        const float dur = static_cast<float>(me) * static_cast<float>(incs);
        *c.end_count += static_cast<std::int32_t>(me);
        *c.end_time += dur;
        if (kind != 1 || me > 0)
            mimessage3(p + "Missing " + free_int(me) + c.text + free_real(dur) + "s) at end of subs " +
                       free_int(k));
    }
    if (ms > 0 || me > 0) {
        const std::int64_t m = ms + me;
        const double f = static_cast<double>(m) * incs / ((te - ts) * 86400.0);
        if (f > 0.1) {
            if (ms != 0 && me != 0)
                mimessage3(p + "Missing " + free_int(m) + c.text + two_decimals(100.0 * f) +
                           "%) at start+end of subs " + free_int(k) + " !");
            else
                mimessage3(p + "        i.e. " + two_decimals(100.0 * f) + "% at start+end of subs " + free_int(k) +
                           " !");
        }
    }
}

namespace {

struct time_check {
    std::span<const double> t;
    int n;
    double inc;
    std::vector<std::int32_t> *lost;
    double *gapsum;
    const char *prefix, *not_allocated, *zero, *count_format, *count_text, *order, *time_text, *gap, *ylabel;
};

void run_time_check(const time_check &c, int hdu, int &status) {
    const std::string p = c.prefix;
    if (c.lost->empty()) {
        mimessage3(p + c.not_allocated);
        status = 1;
        return;
    }
    if (std::fabs(c.inc) < 1e-35) {
        mimessage3(p + c.zero);
        status = 2;
        return;
    }
    if (karven_verbose.verboselevel >= 10) mimessage3(zfmt_string(c.count_format, {c.count_text, c.n}));
    if (c.n < 2) return;
    std::int64_t lost = 0;
    bool plot = false;
    for (int i = 2; i <= c.n; ++i) {
        const double a = c.t[static_cast<std::size_t>(i - 2)], b = c.t[static_cast<std::size_t>(i - 1)];
        if (b <= a) {
            mimessage3(ombf::fmt("(A,A,I4)", {p, c.order, hdu}));
            mimessage3(free_line({c.time_text, i - 1, ":", a, " > or ="}));
            mimessage3(free_line({c.time_text, i, ":", b}));
            karven_terrpar.terrdaps = true;
        }
        const double delta = b - a, r = delta / c.inc;
        if (r >= 0.99 && r <= 1.01) {
            plot = false;
            continue;
        }
        // A repeated time is no gap of negative length: it loses nothing.
        const std::int64_t g = std::max<std::int64_t>(0, std::llround((delta - 1.0 / 86400.0) / c.inc));
        mimessage3(
            ombf::fmt("(A,A,F8.4,A,I6,A,F17.10,F17.10)", {p, c.gap, delta * 86400.0, "s", i - 1, "&+1 MJD", a, b}));
        *c.gapsum += delta * 86400.0;
        lost += g;
        plot = true;
    }
    const int k = karven_subspar.nosubscans;
    if (k >= 1 && static_cast<std::size_t>(k) <= c.lost->size())
        (*c.lost)[static_cast<std::size_t>(k - 1)] = static_cast<std::int32_t>(lost);
    // The series is plotted when it ends in a gap.
    if (plot && karven_dev.idev >= 1) {
        karven_grl("CLEAR DIR");
        karven_gr1("SET MARKER 0 0 0 0");
        miplpv2(c.t, c.n, -99999999.5, 1.0);
        karven_gr1(c.ylabel);
        karven_gr1("DRAW TEXT 0 -2 \"running number\" 5 0.0 /CHAR 2");
    }
}

} // namespace

void mcreaombfitsascht(int hdu, int &status) {
    auto &d = karven_daps;
    run_time_check({d.ast, d.nas, d.astincday, &karven_dlost.nlostas, &karven_dlost.asgapsum, "reaOMBfitsASchT:",
                    " nLostAS not allocated !", " AStIncDay = 0 !", "(A,I6)", "reaombfitsascht: nAS ",
                    " Ant. slow time not sorted or equal values, table", "                time #", " asGap",
                    "DRAW TEXT -6 0 \"t of slow traces\" 5 90.0 /CHAR 4"},
                   hdu, status);
}

void mcreaombfitsafcht(int hdu, int &status) {
    auto &d = karven_daps;
    run_time_check({d.aft, d.naf, d.aftincday, &karven_dlost.nlostaf, &karven_dlost.afgapsum, "reaOMBfitsAFchT:",
                    " nLostAF not allocated !", " AFtIncDay = 0 !", "(A,I7)", "reaombfitsafcht: nAF",
                    " Ant. fast time not sorted or equal values, table", "                time #", " afGap",
                    "DRAW TEXT -6 0 \"t of fast traces\" 5 90.0 /CHAR 4"},
                   hdu, status);
}

void mcreaombfitssrcht(int hdu, int &status) {
    auto &s = karven_sr;
    run_time_check({s.srt, s.nsr, s.srtincday, &karven_dlost.nlostsr, &karven_dlost.srgapsum, "reaOMBfitsSRchT:",
                    " nLostSR not allocated !", " SRtIncDay = 0 !", "(A,I6)", "reaombfitssrcht: nSR ",
                    " subreflector time not sorted or equal values, table", "              time #", " srGap",
                    "DRAW TEXT -6 0 \"t of subreflector traces\" 5 90.0 /CHAR 4"},
                   hdu, status);
}
