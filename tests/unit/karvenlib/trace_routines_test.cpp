// The trace routines of the raw-scan reader on filled records: interpolation,
// implausible positions, gridding of deviations, time checks, missing
// samples, tracking statistics, rotation and subscan extents.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "karven/analysis/rec_mnmx.h"
#include "karven/buffers/calc_inc.h"
#include "karven/calibration/kernel_table.h"
#include "plotting/kernel/interface.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_dev.h"
#include "karven/core/rec_dmask.h"
#include "karven/core/rec_telazellim.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_terrpar.h"
#include "karven/input/rec_trerrstat.h"
#include "karven/input/traces.h"
#include "karven/mapping/convolution_1d.h"
#include "karven/mapping/rec_cfpar.h"
#include "karven_fixture.h"

namespace {

bool contains(const std::string &out, const std::string &text) { return out.find(text) != std::string::npos; }

std::string capture(const std::function<void()> &f) {
    karven_test::CaptureStdout cap;
    f();
    return cap.take();
}

constexpr double bv = -999.0, lo = -999.5, hi = -998.5;

struct TraceRoutines : KarvenTest {};

} // namespace

TEST_F(TraceRoutines, Interpolation) {
    const std::vector<double> x{1, 2, 3, 4}, y{10, 20, 30, 40};
    struct Case {
        std::vector<double> t, want;
    };
    const Case cases[] = {{{0, 1, 2.5, 5}, {0, 10, 25, 50}}, {{5, 2.5, 1, 0}, {50, 25, 10, 0}}};
    for (const auto &c : cases) {
        std::vector<double> out(4, 7.0);
        int st = 0;
        capture([&] { miintr1daps(x, y, c.t, out, 0, 4, 0, 4, 4, bv, lo, hi, false, false, st); });
        EXPECT_EQ(st, 0);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(out[i], c.want[i]) << i;
    }
    // A blanked first input sample: times before it use the first usable pair.
    {
        const std::vector<double> xb{bv, 2, 3, 4};
        std::vector<double> out(2);
        int st = 0;
        capture([&] { miintr1daps(xb, y, std::vector<double>{1.0, 3.5}, out, 0, 4, 0, 2, 4, bv, lo, hi, false,
                                  false, st); });
        EXPECT_EQ(st, 0);
        EXPECT_DOUBLE_EQ(out[0], 10.0);
        EXPECT_DOUBLE_EQ(out[1], 35.0);
    }
    // Fewer than two usable times: success, outputs blanked.
    {
        std::vector<double> out(2, 7.0);
        int st = 0;
        const std::string o = capture([&] {
            miintr1daps(std::vector<double>{bv, bv, 3, bv}, y, std::vector<double>{1, 2}, out, 0, 4, 0, 2, 4, bv, lo,
                        hi, false, false, st);
        });
        EXPECT_EQ(st, 0);
        EXPECT_EQ(out, (std::vector<double>{bv, bv}));
        EXPECT_TRUE(contains(o, "findStartEnd: Only one not blanked pixel !")) << o;
    }
    // A blanked output time and a blanked value.
    {
        std::vector<double> out(2);
        int st = 0;
        capture([&] { miintr1daps(x, std::vector<double>{10, bv, 30, 40}, std::vector<double>{bv, 1.5}, out, 0, 4,
                                  0, 2, 4, bv, lo, hi, false, false, st); });
        EXPECT_EQ(out, (std::vector<double>{bv, bv}));
    }
    struct Refusal {
        std::vector<double> xin;
        int nin, nou, code;
        bool flags;
        const char *text;
    };
    const Refusal refusals[] = {
        {{4, 3, 2, 1}, 4, 2, 4, false, "intr1DAPs: Input X must be strictly increasing\n"},
        {{1, 2, 3, 4}, 4, 2, 4, true, "intr1DAPs: Tracking flags can be used only for encoder azimuth or elevation\n"},
        {{1, 2, 3, 4}, 0, 0, 4, false, "intr1DAPs: NO input data !\nintr1DAPs: NO output data !\n"},
        {{1, 2, 3, 4}, 1, 2, 4, false, "intr1DAPs: Only 1 input data value -> can't interpolate !\n"},
        {{1, 2, 3, 4}, 4, 5, 4, false, "intr1DAPs: ERROR !\n"},
    };
    const int codes[] = {13, 12, 3, 2, 7};
    for (std::size_t k = 0; k < std::size(refusals); ++k) {
        const auto &r = refusals[k];
        std::vector<double> t(5, 1.5), out(4, 7.0);
        int st = 0;
        const std::string o = capture([&] {
            miintr1daps(r.xin, y, t, out, 0, r.nin, 0, r.nou, r.flags ? 4 : 4, bv, lo, hi, r.flags, false, st);
        });
        EXPECT_EQ(st, codes[k]) << k;
        EXPECT_TRUE(contains(o, r.text)) << k << o;
        if (k == 0) {
            EXPECT_EQ(out[0], 7.0);
        }
    }
}

TEST_F(TraceRoutines, InterpolationWithTrackingFlags) {
    auto &d = karven_daps;
    d.aztrackflag = {1, 1, 0, 1};
    const std::vector<double> x{1, 2, 3, 4}, y{10, 20, 30, 40};
    std::vector<double> out(3);
    int st = 0;
    capture([&] { miintr1daps(x, y, std::vector<double>{1.5, 2.5, 3.5}, out, 0, 4, 0, 3, 2, bv, lo, hi, true, false, st); });
    EXPECT_EQ(st, 0);
    EXPECT_EQ(out, (std::vector<double>{15.0, bv, bv}));
}

TEST_F(TraceRoutines, MarkingOfLargeErrors) {
    const std::vector<double> x{1, 2, 3, 4}, e{0, 0, 5, 0};
    std::vector<double> out(3);
    int st = 0;
    capture([&] { miintr2daps(x, e, std::vector<double>{1.5, 2.5, 3.5}, out, 0, 4, 0, 3, 6, bv, 0.5, 4.0, st); });
    EXPECT_EQ(st, 0);
    EXPECT_EQ(out, (std::vector<double>{0.0, bv, bv}));
}

TEST_F(TraceRoutines, ImplausibleAzimuths) {
    auto &l = karven_telazellim;
    l.telazmn = -90;
    l.telazmx = 450;
    l.telelmn = 0;
    l.telelmx = 90;
    for (int n : {10, 20}) {
        std::vector<double> t(n), v(static_cast<std::size_t>(n), 100.0);
        std::iota(t.begin(), t.end(), 0.0);
        v[6] = 500.0;
        int st = 0;
        bool clear = true;
        const std::string o = capture([&] { miazcr(t, v, 0, n, 2, 1.0, 3, bv, 0.5, 2, clear, false, st); });
        EXPECT_TRUE(contains(o, "azCr: Crazy actual AZIMUTH (500")) << o;
        EXPECT_TRUE(contains(o, " deg), dump #       7 in subScan   3 !\n")) << o;
        EXPECT_EQ(st, n == 10 ? 1 : 0) << n;
        EXPECT_EQ(v[6], 500.0); // masking switch 2 leaves the values
    }
    // Masking: values outside the limits blanked, an elevation at the lower limit too.
    std::vector<double> t(10, 0.0), v{0.0, 10, 20, 95, 30, 40, 50, 60, 70, 80};
    int st = 0;
    bool clear = false;
    capture([&] { mielcr(t, v, 0, 10, 1, 1.0, 0, bv, 0.5, 1, clear, false, st); });
    EXPECT_EQ(v[0], bv);
    EXPECT_EQ(v[3], bv);
    EXPECT_EQ(v[1], 10.0);
    // A few clean samples pass.
    for (int n : {2, 3, 4}) {
        std::vector<double> tt(4, 0.0), vv(4, 45.0);
        int s2 = 0;
        capture([&] { mielcr(tt, vv, 0, n, 2, 1.0, 1, bv, 0.5, 2, clear, false, s2); });
        EXPECT_EQ(s2, 0) << n;
    }
    // One sample is not enough.
    std::vector<double> one{45.0};
    st = 0;
    const std::string o = capture([&] { miazcr(one, one, 0, 1, 2, 1.0, 1, bv, 0.5, 2, clear, false, st); });
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(contains(o, "azCr: Only 1 AZIMUTH values\n")) << o;
}

TEST_F(TraceRoutines, ImplausiblePlotCommands) {
    std::vector<std::string> lines;
    gr_exec_set_listener_for_tests([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
    karven_dev.idev = 1;
    karven_telazellim.telazmx = 360;
    karven_tdhea.title = "Map \"W3\"\tOH";
    std::vector<double> t(10, 0.0), v(10, 100.0);
    v[2] = 400;
    int st = 0;
    bool clear = true;
    capture([&] { miazcr(t, v, 0, 10, 2, 1.0, 12, bv, 0.5, 2, clear, false, st); });
    gr_exec_set_listener_for_tests({});
    EXPECT_FALSE(clear);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "CLEAR DIR");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "DRAW TEXT 0 .2 \"Map 'W3' OH" + std::string(53, ' ') + "\" 8 0. /BOX 8"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DRA TEXT 0 5 \"Crazy AZIMUTH in subScan 12!\" 5 0. /BOX 5"),
              lines.end());
}

TEST_F(TraceRoutines, BoxGridding) {
    // Fast traces every 0.25 s; samples on a trace, between two, at half an interval and in a gap.
    const double day = 1.0 / 86400.0, inc = 0.25 * day;
    std::vector<double> aft, traz, trel;
    for (int j = 0; j < 20; ++j) {
        if (j >= 10 && j < 15) continue; // a gap of six intervals
        aft.push_back(60000.0 + j * inc);
        traz.push_back(j);
        trel.push_back(-j);
    }
    const auto n = static_cast<int>(aft.size());
    karven_daps.aztrackflag.assign(static_cast<std::size_t>(n), 1);
    karven_daps.eltrackflag.assign(static_cast<std::size_t>(n), 1);
    karven_daps.aztrackflag[2] = 0;
    const std::vector<double> mjd{60000.0 + 1.5 * inc, 60000.0 + 5 * inc, 60000.0 + 5.5 * inc,
                                  60000.0 + 7.3 * inc, 60000.0 + 12 * inc};
    std::vector<double> oaz(5), oel(5);
    int st = 0;
    const std::string o = capture([&] {
        mcreaombfitsgr(aft, traz, trel, mjd, oaz, oel, 0, n, 0, 5, bv, lo, hi, inc, true, st);
    });
    ASSERT_EQ(st, 0) << o;
    EXPECT_EQ(oaz[0], bv);          // between traces flagged 1 and 0
    EXPECT_DOUBLE_EQ(oel[0], -1.5); // elevation flags are fine
    EXPECT_DOUBLE_EQ(oaz[1], 5.0);  // one trace within reach
    EXPECT_DOUBLE_EQ(oaz[2], 5.5);  // both at the edge, half weight each
    EXPECT_DOUBLE_EQ(oel[3], -7.0);
    EXPECT_EQ(oaz[4], bv);          // in the gap
    EXPECT_EQ(karven_cfpar.nrcf, 1);
    EXPECT_EQ(karven_cfpar.npixper, 500);
    EXPECT_TRUE(karven_cfpar.cfx.empty());
    // A zero interval changes nothing of the kernel record.
    karven_cfpar.nper = 9;
    st = 0;
    capture([&] { mcreaombfitsgr(aft, traz, trel, mjd, oaz, oel, 0, n, 0, 5, bv, lo, hi, 0.0, true, st); });
    EXPECT_EQ(st, 1);
    EXPECT_EQ(karven_cfpar.nper, 9);
}

TEST_F(TraceRoutines, KernelAndNormalisation) {
    std::vector<double> cf(1001);
    int bias = 0, st = 0;
    micalccv2cf(1, std::vector<double>{0.5, 1.0}, 4, 500, cf, bias, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(bias, 501);
    EXPECT_EQ(cf[500], 1.0);
    EXPECT_EQ(cf[749], 1.0);
    EXPECT_EQ(cf[750], 0.5);
    EXPECT_EQ(cf[751], 0.0);
    std::vector<double> small(1000);
    const std::string o = capture([&] { micalccv2cf(1, std::vector<double>{0.5}, 4, 500, small, bias, st); });
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(contains(o, "calcCV2CF: Convolution Function too small")) << o;
    std::vector<double> sums{4, 3, 1}, w{2, 0, 0.1};
    st = 0;
    minorm1(sums, w, 0, 3, bv, 1.0, -1.0, st);
    EXPECT_EQ(sums, (std::vector<double>{2.0, bv, bv})); // the default limit is 0.2 of the largest weight
}

TEST_F(TraceRoutines, Increment) {
    const std::vector<double> t{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    double mean = 0, med = 0;
    int st = 0;
    micalcinc(t, 0, 11, mean, med, st);
    EXPECT_EQ(st, 0);
    EXPECT_DOUBLE_EQ(med, 1.0);
    EXPECT_DOUBLE_EQ(mean, 1.0);
    const std::string o = capture([&] { micalcinc(t, 0, 1, mean, med, st); });
    EXPECT_EQ(st, 2);
    EXPECT_TRUE(contains(o, "calcInc: ERROR ! nD =")) << o;
}

TEST_F(TraceRoutines, MissingSamplesAndTimeChecks) {
    auto &sp = karven_subspar;
    auto &d = karven_daps;
    const double t0 = 60000.0, s = 1.0 / 86400.0;
    sp.nosubscans = 1;
    sp.subscan = 1;
    sp.sustamjd[0] = t0;
    sp.suendmjd[0] = t0 + 10 * s;
    d.astincday = s;
    d.astincsec = 1.0;
    // First sample one interval after the start, last one 3 before the end.
    std::vector<double> t{t0 + s, t0 + 2 * s, t0 + 3 * s, t0 + 4 * s, t0 + 5 * s, t0 + 6 * s, t0 + 7 * s};
    int st = 0;
    std::string o = capture([&] { mcreaombfitsasrmes(t, 0, 7, 1, "reaOMBfitsAS: ", st); });
    EXPECT_TRUE(contains(o, "reaOMBfitsAS: Missing 1 slow traces (1.000000s) at start of subs 1\n")) << o;
    EXPECT_TRUE(contains(o, "reaOMBfitsAS: Missing 3 slow traces (3.000000s) at end of subs 1\n")) << o;
    EXPECT_TRUE(contains(o, "reaOMBfitsAS: Missing 4 slow traces (40.00%) at start+end of subs 1 !\n")) << o;
    EXPECT_EQ(karven_dlost.nasmisatsubscstart, 1);
    EXPECT_EQ(karven_dlost.nasmisatsubscend, 3);

    // Time checks: a gap of 4 s loses 3 samples, a repeated time none.
    d.ast = {t0, t0 + s, t0 + 5 * s, t0 + 5 * s, t0 + 6 * s};
    d.nas = d.dimas = 5;
    karven_dlost.nlostas.assign(1, 0);
    st = 0;
    o = capture([&] { mcreaombfitsascht(6, st); });
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(contains(o, "reaOMBfitsASchT: Ant. slow time not sorted or equal values, table   6\n")) << o;
    EXPECT_TRUE(contains(o, "reaOMBfitsASchT: asGap  4.0000s     2&+1 MJD")) << o;
    EXPECT_EQ(karven_dlost.nlostas[0], 3);
    EXPECT_TRUE(karven_terrpar.terrdaps);
    EXPECT_NEAR(karven_dlost.asgapsum, 4.0, 1e-6);
    // Without the lost-sample array, or without an interval.
    karven_dlost.nlostas.clear();
    st = 0;
    o = capture([&] { mcreaombfitsascht(6, st); });
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(contains(o, "reaOMBfitsASchT: nLostAS not allocated !\n")) << o;
}

TEST_F(TraceRoutines, TrackingStatistics) {
    auto &d = karven_daps;
    auto &sp = karven_subspar;
    auto &o = karven_reaopt;
    const double t0 = 60000.0, s = 1.0 / 86400.0;
    sp.nosubscans = 1;
    sp.sustamjd[0] = t0 + 1 * s;
    sp.suendmjd[0] = t0 + 9 * s;
    karven_tdhea.ombfver = 10.77;
    karven_tdhea.nrobstype = 4;
    o.chkaztr = o.chkeltr = true;
    d.astracerate = 1;
    d.aftracerate = 1;
    for (double worst : {7.9, 8.0}) {
        d.aft.clear();
        d.aftraz.clear();
        d.aftrel.clear();
        for (int k = 0; k < 11; ++k) {
            d.aft.push_back(t0 + k * s);
            d.aftraz.push_back(k == 5 ? worst : 1.0);
            d.aftrel.push_back(0.5);
        }
        d.naf = d.dimaf = 11;
        karven_dmask.losttr = false;
        int st = 0;
        mitrerstatalloc(st);
        ASSERT_EQ(st, 0);
        const std::string out = capture([&] { mitrerstat2(st); });
        EXPECT_EQ(st, 0) << out;
        EXPECT_EQ(static_cast<bool>(karven_dmask.losttr), worst >= 8.0) << out;
        EXPECT_EQ(contains(out, "trErStat2: WARNING - LOST TRACKING IN Az or SYNCHRONIZATION PROBLEM !\n"),
                  worst >= 8.0)
            << out;
        const auto &r = karven_trerrstat;
        EXPECT_DOUBLE_EQ(r.trazdapmxas[0], worst);
        EXPECT_DOUBLE_EQ(r.treldapmeanas[0], 0.5);
        EXPECT_EQ(d.lafheadsu[0], 1); // the trace before the subscan
        EXPECT_EQ(d.iafendsu[0], 9);
        EXPECT_EQ(d.nafsu[0], 8);
    }
    // No subscans.
    sp.nosubscans = 0;
    int st = 0;
    const std::string out = capture([&] { mitrerstatalloc(st); });
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(contains(out, "trErStatAlloc: Do not have any subscans !\n"));
}

TEST_F(TraceRoutines, RotationToTheDescriptiveSystem) {
    auto &h = karven_tdhea;
    auto &d = karven_daps;
    auto &sp = karven_subspar;
    h.rotcoord = -90.0;
    h.rotcoorod = 5.0;
    d.asx = {0.0, bv, 1.0};
    d.asy = {100.0, 5.0, 0.0};
    d.nas = d.dimas = 3;
    sp.nosubscans = 1;
    sp.cx1[0] = 0.0;
    sp.cy1[0] = 100.0;
    karven_reaopt.readsig = false;
    int st = 0;
    const std::string o = capture([&] { mcreaombfitstodesc(0, 0, bv, lo, hi, st); });
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(contains(o, "reaOMBfitsExt: Coordinates rotated   90.000deg to the descriptive system\n")) << o;
    EXPECT_NEAR(d.asx[0], 100.0, 1e-12);
    EXPECT_NEAR(d.asy[0], 0.0, 1e-12);
    EXPECT_EQ(d.asy[1], bv); // a half-blanked pair ends blanked
    EXPECT_NEAR(sp.cx1[0], 100.0, 1e-12);
    EXPECT_EQ(h.rotcoord, 90.0);
    EXPECT_EQ(h.rotcoorod, -5.0);
    // 0.05 degrees is no rotation.
    h.rotcoord = 0.05;
    const std::string none = capture([&] { mcreaombfitstodesc(0, 0, bv, lo, hi, st); });
    EXPECT_FALSE(contains(none, "rotated"));
}

TEST_F(TraceRoutines, SubscanEndsAndExtents) {
    auto &sp = karven_subspar;
    auto &ts = karven_dasts;
    sp.nosubscans = 3;
    const int nof[3] = {100, 0, 50};
    for (int k = 0; k < 3; ++k) {
        sp.nofsig[static_cast<std::size_t>(k)] = nof[k];
        sp.cx1[static_cast<std::size_t>(k)] = -300.0;
        sp.cx2[static_cast<std::size_t>(k)] = 300.0;
        sp.cy1[static_cast<std::size_t>(k)] = sp.cy2[static_cast<std::size_t>(k)] = 10.0 * k;
    }
    sp.cy2[2] += 0.02; // moves in both directions
    sp.cx2[2] = sp.cx1[2] + 0.02;
    ts.dastsst8.resize(150);
    ts.dastsx8.resize(150);
    ts.dastsy8.resize(150);
    ts.dastsaz8.resize(150);
    ts.dastsel8.resize(150);
    for (std::size_t i = 0; i < 150; ++i) {
        ts.dastsst8[i] = 1000.0 + i;
        ts.dastsx8[i] = i;
        ts.dastsy8[i] = -static_cast<double>(i);
        ts.dastsaz8[i] = 100.0 + i;
        ts.dastsel8[i] = 40.0;
    }
    ts.dastsx8[100] = bv;
    ts.tsst8 = ts.dastsst8;
    ts.tsx8 = ts.dastsx8;
    ts.tsy8 = ts.dastsy8;
    ts.tsaz8 = ts.dastsaz8;
    ts.tsel8 = ts.dastsel8;
    karven_coord.isyst2 = 1;
    int st = 0;
    capture([&] { mcreaombfitssustaendext(true, bv, 0.5, lo, hi, st); });
    EXPECT_EQ(st, 0);
    EXPECT_EQ(sp.t1[0], 1000.0);
    EXPECT_EQ(sp.t2[0], 1099.0);
    EXPECT_EQ(sp.t1[2], 1100.0);
    EXPECT_EQ(sp.t2[2], 1149.0);
    EXPECT_EQ(sp.t1[1], 0.0);
    EXPECT_EQ(sp.x1[2], sp.cx1[2]); // blanked: the commanded start
    EXPECT_EQ(sp.az2[2], 249.0);
    EXPECT_EQ(sp.sudir[0], 1);
    EXPECT_EQ(sp.sudir[2], 3);
    EXPECT_EQ(karven_tdhea.dlamas, 600.0);
    EXPECT_EQ(karven_tdhea.dbetas, 20.0);
    EXPECT_EQ(karven_mnmx.xsetmn, -300.0);
    // Without signals the commanded offsets are taken.
    capture([&] { mcreaombfitssustaendext(false, bv, 0.5, lo, hi, st); });
    EXPECT_EQ(sp.x1[0], -300.0);
    // More subscans than the table holds: only the error lines.
    sp.nosubscans = 601;
    karven_tdhea.dlamas = 1.0;
    const std::string o = capture([&] { mcreaombfitssustaendext(false, bv, 0.5, lo, hi, st); });
    EXPECT_TRUE(contains(o, "reaOMBfitsSuStaEnd: ERROR !\n")) << o;
    EXPECT_EQ(karven_tdhea.dlamas, 1.0);
}
