// The antenna and subreflector tables of synthetic raw scans read whole,
// and the positions of the samples from their traces.
#include <gtest/gtest.h>

#include <cmath>

#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_telazellim.h"
#include "karven/input/ombfits.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_dapsnotset.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_integtim.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/traces.h"
#include "karven/mapping/rec_cfpar.h"
#include "rawscan_fixture.h"

namespace {

bool contains(const std::string &out, const std::string &text) { return out.find(text) != std::string::npos; }

constexpr double as2rad = 1.0 / 206264.80624709636;

struct RawTraces : RawScanTest {
    // Opens the scan and reads its headers and subscans; the HDU number of the slow antenna table.
    int prepare(const rawscan::Scenario &s) {
        open(s);
        int status = 0, hdu = 0;
        capture([&] {
            mcreaombfitshp(status);
            if (status == 0) mcreaombfitshs(hdu, status);
            if (status == 0) mcreaombfitssu(1, 0.0, 0, hdu_of("OMBF-subscans"), status);
        });
        EXPECT_EQ(status, 0);
        return hdu_of("OMBF-antenna-s");
    }
    // The scan of every test: 60 slow rows at 4 fast samples each (the
    // tail after the subscans fills the rows up).
    static rawscan::Scenario traces_scenario() {
        auto s = scenario();
        s.slow_rate = 1;
        s.trace_rate = 4;
        rawscan::Simulation sim(s);
        s.tail_s = 60.5 - (sim.scan_end() - sim.mjd_obs()) * 86400.0;
        return s;
    }
    // A column of the open file, as stored (all rows, every element).
    static std::vector<double> column(const char *table, int col) {
        fitsfile *f = mifitsfile(karven_lun.lunin);
        int st = 0, hdu = hdu_of(table);
        fits_movabs_hdu(f, hdu, nullptr, &st);
        long rows = 0;
        int type = 0;
        long repeat = 0, width = 0;
        fits_get_num_rows(f, &rows, &st);
        fits_get_coltype(f, col, &type, &repeat, &width, &st);
        std::vector<double> v(static_cast<std::size_t>(rows * repeat));
        fits_read_col(f, TDOUBLE, col, 1, 1, rows * repeat, nullptr, v.data(), nullptr, &st);
        EXPECT_EQ(st, 0);
        return v;
    }
};

} // namespace

TEST_F(RawTraces, AntennaTablesReadWhole) {
    auto s = traces_scenario();
    s.tracking_error_as = 2.0;
    s.track_flag = -1;
    int hdu = prepare(s);
    karven_telazellim.telazmn = 400.0; // every commanded azimuth lies below: each gains 360
    int status = 0;
    const int slow = hdu;
    const std::string out = capture([&] { mcreaombfitsa(1.0e-36, 0.0, 1, 0.0, 0, hdu, status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(hdu, slow + 1);
    EXPECT_TRUE(contains(out, "asAlloc: Allocated slow DAPs, dim. 60\n")) << out;
    EXPECT_TRUE(contains(out, "afAlloc: Allocated fast DAPs, dim. 240\n")) << out;
    const auto &d = karven_daps;
    EXPECT_EQ(d.nas, 60);
    EXPECT_EQ(d.naf, 240);
    EXPECT_EQ(d.nafo, 0);
    EXPECT_EQ(d.astracerate, 1);
    EXPECT_EQ(d.aftracerate, 4);
    EXPECT_DOUBLE_EQ(d.aftincsec, 0.25);
    // Unset flags are counted and reported, the samples kept.
    EXPECT_EQ(karven_dapsnotset.nnotsetaz, 240);
    EXPECT_EQ(karven_dapsnotset.nnotsetel, 240);
    EXPECT_TRUE(contains(out, "reaOMBfitsAF: Not set Az #")) << out;

    const double r2d = 57.29577951308232, r2as = 206264.80624709636;
    const auto mjd = column("OMBF-antenna-s", 2), lst = column("OMBF-antenna-s", 3),
               lon = column("OMBF-antenna-s", 4), lat = column("OMBF-antenna-s", 5),
               caz = column("OMBF-antenna-s", 6), cel = column("OMBF-antenna-s", 7),
               blat = column("OMBF-antenna-s", 9);
    for (std::size_t i : {std::size_t{0}, std::size_t{17}, std::size_t{59}}) {
        EXPECT_EQ(d.ast[i], mjd[i]); // 1e-36 days is no correction
        EXPECT_EQ(d.asmjd[i], mjd[i]);
        EXPECT_EQ(d.aslst[i], lst[i]);
        EXPECT_DOUBLE_EQ(d.asx[i], lon[i] * r2as);
        EXPECT_DOUBLE_EQ(d.asy[i], lat[i] * r2as);
        EXPECT_DOUBLE_EQ(d.asaz[i], caz[i] * r2d + 360.0);
        EXPECT_DOUBLE_EQ(d.asel[i], cel[i] * r2d);
        EXPECT_DOUBLE_EQ(d.baslat[i], blat[i] * r2d);
    }
    EXPECT_NEAR(d.ast[1] - d.ast[0], 1.0 / 86400.0, 1e-10);
    // The fast samples: the azimuth error as an angle on the sky.
    const auto aft = column("OMBF-antenna-f", 2), afaz = column("OMBF-antenna-f", 3),
               traz = column("OMBF-antenna-f", 4), afel = column("OMBF-antenna-f", 5),
               trel = column("OMBF-antenna-f", 6);
    for (std::size_t i : {std::size_t{0}, std::size_t{5}, std::size_t{239}}) {
        EXPECT_EQ(d.aft[i], aft[i]);
        EXPECT_DOUBLE_EQ(d.afaz[i], afaz[i] * r2d);
        EXPECT_DOUBLE_EQ(d.afel[i], afel[i] * r2d);
        EXPECT_DOUBLE_EQ(d.aftraz[i], traz[i] * std::cos(afel[i]) * r2as);
        EXPECT_DOUBLE_EQ(d.aftrel[i], trel[i] * r2as);
        EXPECT_NEAR(d.aftrel[i], 2.0 * rawscan::gaussian(s.seed, 1000001, i), 1e-9);
        EXPECT_EQ(d.aztrackflag[i], -1);
    }
    EXPECT_NEAR(d.aft[4] - d.aft[0], 1.0 / 86400.0, 1e-10);
    // The encoder azimuths are never shifted.
    EXPECT_LT(d.afaz[0], 360.0);
}

TEST_F(RawTraces, TimeCorrections) {
    auto s = traces_scenario();
    for (double c : {1.0e-35, -2.0e-5}) {
        mifitsunits_reset_for_tests();
        int hdu = prepare(s);
        int status = 0;
        capture([&] { mcreaombfitsa(c, 3.0e-6, 1, 0.0, 0, hdu, status); });
        ASSERT_EQ(status, 0);
        const double t0 = column("OMBF-antenna-s", 2)[0];
        EXPECT_EQ(karven_daps.ast[0], t0 + c);
        EXPECT_EQ(karven_daps.aft[0], t0 + c + 3.0e-6); // the encoder shift on fast times only
    }
}

TEST_F(RawTraces, AntennaTableRefusals) {
    int first = 0;
    each_case(
        {
            {{{"rename_hdu", {"OMBF-antenna-s", "OMBF-antenna-x"}}},
             1,
             "reaOMBfitsAS: FATAL ! EXTNAME of table  6 is OMBF-antenna-x\n              Expected OMBF-antenna-s !\n"},
            {{{"set_keyword", {"OMBF-antenna-s", "SLOWRATE", "0"}}},
             2,
             "reaOMBfitsND: FATAL - Don't accept SLOWRATE =     0 !\n"},
            {{{"drop_keyword", {"OMBF-antenna-s", "SLOWRATE"}}},
             2,
             "reaOMBfitsND: FATAL - Keyword SLOWRATE not found !\nreaOMBfitsND: FATAL - Don't accept SLOWRATE ="},
            {{{"set_keyword", {"OMBF-antenna-s", "TRACERAT", "0"}}},
             3,
             "reaOMBfitsND: FATAL - Don't accept TRACERAT =     0 !\n"},
            {{{"rows", {"OMBF-antenna-f", "0"}}},
             1,
             "reaOMBfitsAF: FATAL ! NAXIS2 of OMBF-antenna-f <1 in table  7\nreaOMBfitsAF: WARNING ! NAXIS2 in "
             "antenna-s & f differ table  7"},
            {{{"rename_hdu", {"OMBF-antenna-f", "OMBF-antenna-g"}}}, 1, "              Expected OMBF-antenna-f !\n"},
        },
        [&](const rawscan::Scenario &s, std::size_t) {
            prepare(s);
            first = 6;
        },
        [&](int &status) {
            int hdu = first;
            mcreaombfitsa(0.0, 0.0, 1, 0.0, 0, hdu, status);
        });
}

TEST_F(RawTraces, FastRowsDifferFromSlowRows) {
    auto s = traces_scenario();
    s.defects = {{"rows", {"OMBF-antenna-f", "50"}}};
    int hdu = prepare(s);
    int status = 0;
    const std::string out = capture([&] { mcreaombfitsa(0.0, 0.0, 1, 0.0, 0, hdu, status); });
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(contains(out, "reaOMBfitsAF: WARNING ! NAXIS2 in antenna-s & f differ table  7 s:      60 f:      50"))
        << out;
    EXPECT_EQ(karven_daps.naf, 200);
    EXPECT_EQ(karven_daps.nas, 60);
}

TEST_F(RawTraces, FailedFastAllocationEmptiesTheStore) {
    int hdu = prepare(traces_scenario());
    int status = 0;
    karven_traces_fail_allocation_for_tests(14); // the third fast array, after nine slow ones and two work vectors
    capture([&] { mcreaombfitsa(0.0, 0.0, 1, 0.0, 0, hdu, status); });
    karven_traces_fail_allocation_for_tests(0);
    EXPECT_NE(status, 0);
    const auto &d = karven_daps;
    EXPECT_EQ(d.nas, 0);
    EXPECT_EQ(d.naf, 0);
    EXPECT_EQ(d.dimas, 0);
    EXPECT_EQ(d.dimaf, 0);
    EXPECT_FALSE(d.cdaps);
    EXPECT_TRUE(d.ast.empty());
    EXPECT_TRUE(d.aft.empty());
}

TEST_F(RawTraces, ReleaseAfterAFailedRead) {
    int hdu = prepare(traces_scenario());
    int status = 0;
    capture([&] { mcreaombfitsa(0.0, 0.0, 1, 0.0, 0, hdu, status); });
    ASSERT_EQ(status, 0);
    auto &ts = karven_dasts;
    ts.dastsx8.assign(10, 1.0);
    ts.tsx8 = ts.dastsx8;
    ts.dimx = 10;
    ts.dastsmjd8.assign(10, 1.0);
    ts.tsmjd8 = ts.dastsmjd8;
    ts.dimmjd = 10;
    ts.nxy = 10;
    karven_integtim.integtims.assign(5, 1.0);
    karven_integtim.dimit = 5;
    mcreaombfitsdealloc();
    EXPECT_EQ(ts.nxy, 0);
    EXPECT_TRUE(ts.dastsx8.empty());
    EXPECT_EQ(ts.dimx, 0);
    EXPECT_EQ(ts.dimmjd, 10); // the dates stay
    EXPECT_EQ(karven_integtim.dimit, 0);
    EXPECT_TRUE(karven_daps.asx.empty());
    EXPECT_TRUE(karven_daps.aztrackflag.empty());
    EXPECT_EQ(karven_daps.nas, 0);
}

TEST_F(RawTraces, SubreflectorTable) {
    auto s = traces_scenario();
    prepare(s);
    int status = 0;
    karven_reaopt.chkt = true;
    karven_dlost.nlostsr.assign(static_cast<std::size_t>(std::max(1, karven_subspar.nosubscans)), 0);
    karven_subspar.subscan = 1;
    const std::string out =
        capture([&] { mcreaombfitssr(1, 0.0, hdu_of("OMBF-subreflector"), 1.0e-6, status); });
    ASSERT_EQ(status, 0) << out;
    const auto &sr = karven_sr;
    EXPECT_TRUE(contains(out, "srAlloc: Allocated  SR  DAPs, dim. " + std::to_string(sr.dimsr) + "\n")) << out;
    EXPECT_EQ(sr.nsr, sr.dimsr);
    rawscan::Simulation sim(s);
    EXPECT_NEAR(sr.srmjd[0], sim.mjd_obs() + 1.0e-6, 1e-12);
    EXPECT_EQ(sr.srt[3], sr.srmjd[3]);
    EXPECT_NEAR(sr.focuszmm[0], -1.5, 1e-12);
    EXPECT_NEAR(sr.srtincsec, 1.0, 1e-6);
    double x = 0, y = 0, az = 0, el = 0;
    int sub = -1;
    sim.offset(sim.mjd_obs() + 2.0 / 86400.0, x, y, sub);
    sim.horizontal(sim.mjd_obs() + 2.0 / 86400.0, x, y, "projection", az, el);
    EXPECT_NEAR(sr.feedangd[2], el * 57.29577951308232, 1e-9);

    // One row: no sampling interval, and the time check fails the read.
    mifitsunits_reset_for_tests();
    s.scan = 2;
    s.defects.push_back({"rows", {"OMBF-subreflector", "1"}});
    prepare(s);
    status = 0;
    karven_sr.srtincday = 0.0;
    const std::string one = capture([&] { mcreaombfitssr(1, 0.0, hdu_of("OMBF-subreflector"), 0.0, status); });
    EXPECT_EQ(status, 999);
    EXPECT_TRUE(contains(one, "reaOMBfitsSRchT: SRtIncDay = 0 !\n")) << one;
    EXPECT_EQ(karven_sr.dimsr, 0);
    EXPECT_TRUE(karven_sr.srmjd.empty());
}

TEST_F(RawTraces, SamplePositionsFromTheTraces) {
    auto s = traces_scenario();
    s.tracking_error_as = 1.5;
    s.system = "horizontal";
    int hdu = prepare(s);
    int status = 0;
    capture([&] { mcreaombfitsa(0.0, 0.0, 1, 0.0, 0, hdu, status); });
    ASSERT_EQ(status, 0);
    rawscan::Simulation sim(s);
    // Samples at the scan's own backend times.
    const int n = 200;
    std::vector<double> mjd(n), x(n), y(n), az(n), el(n);
    for (int k = 0; k < n; ++k)
        mjd[static_cast<std::size_t>(k)] = sim.sample_mjd(k);
    karven_coord.isyst2 = 6;
    karven_tdhea.nrobstype = 4;
    auto &o = karven_reaopt;
    o.usetrackingcorr = true;
    const double bv = -999.0, bt = 0.5;
    const std::string out = capture([&] {
        mcreaombfitsi(mjd, x, y, az, el, n, 0, 0, 0, n, karven_daps.nas, karven_daps.naf, bv, bt, bv - bt, bv + bt,
                      status);
    });
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(karven_coord.addedtracking);
    const auto &cf = karven_cfpar;
    EXPECT_EQ(cf.nrcf, 1);
    EXPECT_EQ(cf.nper, 4);
    EXPECT_EQ(cf.npixper, 500);
    EXPECT_TRUE(cf.cfx.empty());
    // Each sample's y is the slow-trace offset less the deviation of the fast
    // traces within half a fast interval (tracking errors only in the fast traces).
    const auto &d = karven_daps;
    for (int k : {10, 77, 150}) {
        const auto i = static_cast<std::size_t>(k);
        const double t = mjd[i];
        double sx = 0, sy = 0;
        int sub = -1;
        sim.offset(t, sx, sy, sub);
        double sum = 0, w = 0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(d.naf); ++j) {
            const double dist = std::fabs(d.aft[j] - t) * 86400.0 / 0.25;
            const double c = dist < 0.5 - 1e-6 ? 1.0 : dist <= 0.5 + 1e-6 ? 0.5 : 0.0;
            sum += c * d.aftrel[j];
            w += c;
        }
        ASSERT_GT(w, 0.0);
        // The slow offsets are sampled once a second: linear between them.
        const double r = (t - d.ast[0]) * 86400.0;
        const auto r0 = static_cast<std::size_t>(std::floor(r));
        const double ylin = d.asy[r0] + (d.asy[r0 + 1] - d.asy[r0]) * (r - static_cast<double>(r0));
        EXPECT_NEAR(y[i], ylin - sum / w, 1e-6) << k;
        const double f = (t - d.aft[0]) * 86400.0 * 4.0;
        const auto f0 = static_cast<std::size_t>(std::floor(f));
        EXPECT_NEAR(el[i], d.afel[f0] + (d.afel[f0 + 1] - d.afel[f0]) * (f - static_cast<double>(f0)), 1e-7) << k;
    }

    // Without the correction the offsets are the plain interpolated ones.
    karven_coord.addedtracking = false;
    o.usetrackingcorr = false;
    std::vector<double> y2(n);
    capture([&] {
        mcreaombfitsi(mjd, x, y2, az, el, n, 0, 0, 0, n, d.nas, d.naf, bv, bt, bv - bt, bv + bt, status);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(karven_coord.addedtracking);
    EXPECT_NE(y2[10], y[10]);

    // Other systems cannot take the correction.
    o.usetrackingcorr = true;
    karven_coord.isyst2 = 0;
    const std::string gal = capture([&] {
        mcreaombfitsi(mjd, x, y2, az, el, n, 0, 0, 0, n, d.nas, d.naf, bv, bt, bv - bt, bv + bt, status);
    });
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(contains(gal, "reaOMBfitsI: The tracking deviation can be applied only for HOR & EQ systems\n"));
}

TEST_F(RawTraces, SamplesInATraceGapAreBlanked) {
    auto s = traces_scenario();
    s.system = "horizontal";
    int hdu = prepare(s);
    int status = 0;
    capture([&] { mcreaombfitsa(0.0, 0.0, 1, 0.0, 0, hdu, status); });
    ASSERT_EQ(status, 0);
    auto &d = karven_daps;
    // Fast traces 100 .. 109 lost: their dates move to the end of the gap.
    for (std::size_t j = 100; j < 110; ++j) {
        d.aft[j] = d.aft[110] - (110.0 - static_cast<double>(j)) * 1e-9;
        d.aftrel[j] = d.aftraz[j] = 0.0;
    }
    const double t_gap = d.aft[99] + 5.0 * 0.25 / 86400.0;
    std::vector<double> mjd{d.aft[50] + 1e-8, t_gap}, x(2), y(2), az(2), el(2);
    karven_coord.isyst2 = 6;
    karven_reaopt.usetrackingcorr = true;
    const double bv = -999.0, bt = 0.5;
    capture([&] { mcreaombfitsi(mjd, x, y, az, el, 2, 0, 0, 0, 2, d.nas, d.naf, bv, bt, bv - bt, bv + bt, status); });
    EXPECT_EQ(status, 0);
    EXPECT_NE(y[0], bv);
    EXPECT_EQ(y[1], bv);
    EXPECT_EQ(x[1], bv);
}
