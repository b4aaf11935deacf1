// The raw-scan reader whole: synthetic scans through the entry, the table
// loop and the finishing, and the steps of the finishing on filled records.
#include <gtest/gtest.h>

#include <star/pal.h>

#include <cmath>
#include <numbers>

#include "karven/buffers/midnight.h"
#include "karven/coordinates/rec_maopars.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dmask.h"
#include "karven/core/rec_dpointers.h"
#include "karven/input/placing.h"
#include "karven/input/rawscan_reader.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_dlost.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_trerrstat.h"
#include "karven/input/subscan_lists.h"
#include "karven/input/traces.h"
#include "rawscan_fixture.h"

namespace {

bool has(const std::string &out, const std::string &text) { return out.find(text) != std::string::npos; }

struct RawReader : RawScanTest {
    void SetUp() override {
        RawScanTest::SetUp();
        karven_precession.rtos = 43200.0 / std::numbers::pi;
        auto &o = karven_reaopt;
        o.readsig = true;
        o.ut2lst = true;
        o.doplace = false;
        o.chkt = true;
        o.chkdaps = false;
        o.chktrerr = true;
        o.chksync = false;
        o.nxplace = -1;
        karven_trerrstat.settrerras = -1.0;
        karven_telescopes.nrtel = 2;
    }
    void TearDown() override {
        mcsubspardealloc();
        RawScanTest::TearDown();
    }
};

// Fills n records over subscans of 10 records, each window 10 s long.
void fill_records(int nrec, int nsub) {
    auto &s = karven_subspar;
    s.nosubscans = s.nsubscans = nsub;
    const double t0 = 57500.0, sec = 1.0 / 86400.0;
    for (int i = 0; i < nsub; ++i) {
        s.sustamjd[static_cast<std::size_t>(i)] = t0 + i * 12.0 * sec;
        s.suendmjd[static_cast<std::size_t>(i)] = t0 + (i * 12.0 + 10.0) * sec;
        s.nrsubscn[static_cast<std::size_t>(i)] = i + 1;
    }
    auto &ts = karven_dasts;
    static std::vector<double> mjd, x, y, az, el, sig;
    mjd.assign(static_cast<std::size_t>(nrec), 0.0);
    x = y = az = el = mjd;
    sig.assign(static_cast<std::size_t>(nrec) * 2, 0.0);
    for (int k = 0; k < nrec; ++k) {
        mjd[static_cast<std::size_t>(k)] = t0 + k * sec;
        x[static_cast<std::size_t>(k)] = k;
        sig[static_cast<std::size_t>(k)] = k;
        sig[static_cast<std::size_t>(k + nrec)] = 1000 + k;
    }
    ts.tsmjd8 = mjd;
    ts.tsx8 = x;
    ts.tsy8 = y;
    ts.tsaz8 = az;
    ts.tsel8 = el;
    ts.tss8 = sig;
    ts.nmjd = nrec;
    karven_febe.nurps = 2;
}

} // namespace

TEST_F(RawReader, AntennaOnlyScanReadsThroughTheFinish) {
    auto s = scenario();
    s.backend_token = "antenna";
    karven_reaopt.readsig = false;
    open(s);
    int error = 0;
    const std::string out = capture([&] { mcreaombfits(error); });
    ASSERT_EQ(error, 0) << out;
    EXPECT_TRUE(has(out, "spAlloc: Allocated subscan DAPs, dim. 5")) << out;
    EXPECT_EQ(mifitsopencount(), 0);
    const auto &d = karven_daps;
    ASSERT_GT(d.naf, 1);
    // The span from the fast traces, the times then in sidereal seconds.
    rawscan::Simulation sim(s);
    EXPECT_NEAR(karven_tdhea.obstimes, (karven_tdhea.mjdend - karven_tdhea.mjdstart) * 86400.0, 1e-6);
    palAoppat(karven_tdhea.mjdstart, karven_maopars.aoprms.data());
    double lst = karven_maopars.aoprms[13] * 43200.0 / std::numbers::pi;
    if (lst < 0) lst += 86400.0;
    EXPECT_NEAR(d.aft[0], lst, 1e-6);
    EXPECT_NEAR(karven_tdhea.lststarts, lst, 1e-6);
    EXPECT_EQ(karven_dasrg.ny, karven_subspar.nosubscans);
    EXPECT_FALSE(karven_defs.placed);
    EXPECT_TRUE(karven_tdhea.telrawdata);
    EXPECT_EQ(karven_sr.focoffmm.size(), static_cast<std::size_t>(karven_subspar.nsubscans));
}

TEST_F(RawReader, FailuresCloseTheFile) {
    auto s = scenario();
    karven_reaopt.readsig = false;
    karven_dasrg.nz = 2;
    open(s);
    int error = 0;
    std::string out = capture([&] { mcreaombfits(error); });
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(has(out, "reaOMBfitsT: Number of planes must be 1"));
    EXPECT_EQ(mifitsopencount(), 0);
    EXPECT_TRUE(karven_sr.focoffmm.empty());
    karven_dasrg.nz = 1;
    karven_subspar = {};
    error = 0;
    out = capture([&] { mcspalloc(error); });
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(has(out, "spAlloc: Do not have any subscans !"));
}

TEST_F(RawReader, EncoderShiftBanner) {
    auto s = scenario();
    karven_reaopt.readsig = false;
    karven_reaopt.t2ont1shifts = -0.02;
    open(s);
    int error = 0;
    const std::string out = capture([&] { mcreaombfits(error); });
    EXPECT_TRUE(has(out, std::string(79, '!') + "\nreaOMBfitsT: APPLYING A TIME CORRECTION FOR ENCODER COORDS OF -0.02000 sec\n" +
                             std::string(79, '!')))
        << out;
}

TEST_F(RawReader, RecordsPackedSubscanBySubscan) {
    fill_records(40, 3);
    // Record 10 lies exactly at subscan 1's end MJD.
    karven_dasts.tsmjd8[10] = karven_subspar.suendmjd[0];
    std::int32_t nd = 0, ndrp = 40, nsel = 0;
    int error = 0;
    capture([&] { mcselsiginsub(nd, ndrp, nsel, -1e8 - 0.5, -1e8 + 1.5, error); });
    ASSERT_EQ(error, 0);
    const auto &s = karven_subspar;
    EXPECT_EQ(s.nofsig[0], 10);
    EXPECT_EQ(s.nofsig[1], 10); // records 12..21 (record 10 at the end MJD, record 11 between)
    EXPECT_EQ(s.nofsig[2], 10);
    EXPECT_EQ(nsel, 30);
    EXPECT_EQ(nd, 30);
    EXPECT_EQ(s.sustai[1], 11);
    EXPECT_EQ(karven_dasts.tsx8[10], 12.0);
    EXPECT_EQ(karven_dasts.tss8[30 + 10], 1012.0); // pixel 2 packed after nsel values
    // /ALLDATA keeps the records between subscans; trailing empty subscans go.
    fill_records(40, 5);
    karven_reaopt.alldata = true;
    nd = 0, ndrp = 40, nsel = 0;
    capture([&] { mcselsiginsub(nd, ndrp, nsel, -1e8 - 0.5, -1e8 + 1.5, error); });
    EXPECT_EQ(s.nofsig[0], 10);
    EXPECT_EQ(s.nofsig[1], 12);
    EXPECT_EQ(s.nosubscans, 4);
    karven_reaopt.alldata = false;
    // All x blanked.
    fill_records(20, 1);
    for (auto &v : karven_dasts.tsx8)
        v = -99999999.5;
    ndrp = 20;
    const std::string out = capture([&] { mcselsiginsub(nd, ndrp, nsel, -1e8 - 0.5, -1e8 + 1.5, error); });
    EXPECT_EQ(error, 999);
    EXPECT_TRUE(has(out, "selSigInSub: ERROR ! X and/or Y blanked"));
}

TEST_F(RawReader, RowIncrement) {
    auto &s = karven_subspar;
    struct Case {
        std::vector<double> y;
        double inc;
    } cases[] = {{{0, 10, 20, 30}, 10.0}, {{30, 20, 10, 0}, -10.0}, {{0, 10, 20, 50}, 10.0},
                 {{0, 10, 40}, 20.0},     {{0, 0, 0, 0, 12}, 12.0}, {{0, 4.126, 8.252}, 4.13},
                 {{5}, 1.0},              {{3, 3, 3}, 1.0}};
    for (const auto &c : cases) {
        s.nosubscans = static_cast<int>(c.y.size());
        for (std::size_t i = 0; i < c.y.size(); ++i)
            s.cy1[i] = s.cy2[i] = c.y[i];
        double inc = 0;
        capture([&] { micalcyinc(inc); });
        EXPECT_DOUBLE_EQ(inc, c.inc);
    }
}

TEST_F(RawReader, MaskingOfBlankedRecords) {
    const int nd = 240;
    std::vector<double> x(nd, 1.0), y(nd, 1.0), az(nd, 1.0), el(nd, 1.0), sig(2 * nd, 5.0);
    for (int k = 0; k < 24; ++k)
        az[static_cast<std::size_t>(k * 10)] = -99999999.5;
    const std::string out = capture(
        [&] { mimasksig(x, y, az, el, sig, 1, 2, nd, -99999999.5, -100000000.5, -99999998.5, true); });
    EXPECT_TRUE(has(out, "maskSig: 24 records blanked (from in total 240)")) << out;
    EXPECT_FLOAT_EQ(karven_dmask.percdm, 10.0f);
    EXPECT_EQ(sig[10], -99999999.5);
    EXPECT_EQ(sig[nd + 10], -99999999.5);
    EXPECT_EQ(sig[11], 5.0);
}

TEST_F(RawReader, MidnightCheck) {
    auto &ts = karven_dasts;
    std::vector<double> st{86100, 86250, 86390, 40, 190};
    ts.tsst8 = st;
    auto &s = karven_subspar;
    s.nosubscans = 2;
    s.ct1[0] = 86000;
    s.ct1[1] = 100;
    int status = 0;
    const std::string out = capture([&] { mcmidnightchk(5, -99999999.5, 1.0, false, false, status); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(out, "midnight2: LST midnight jump corrected"));
    EXPECT_EQ(st[3], 86440.0);
    EXPECT_EQ(st[4], 86590.0);
    EXPECT_EQ(s.ct1[0], 86000.0);
    EXPECT_EQ(s.ct1[1], 86500.0);
    // Negative times fail for an ordinary user.
    std::vector<double> bad{86100, -5, 10};
    ts.tsst8 = bad;
    status = 0;
    const std::string out2 = capture([&] { mcmidnightchk(3, -99999999.5, 1.0, false, false, status); });
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(has(out2, "midnightChk: ERROR ! LST check for data failed"));
}

TEST_F(RawReader, PlacingOffKeepsTheTimeSeries) {
    karven_dasrg.nz = 2;
    karven_dasts.nxy = 1000;
    std::int32_t nrfin = 5, nxplace = -1, irg = 0;
    zib_logical placed = false;
    int error = 0;
    mirawtod(nrfin, 0, 3, false, nxplace, 1, -99999999.5, 1.0, -100000000.5, -99999998.5, placed, irg, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(nrfin, 19);
    EXPECT_EQ(karven_dasrg.ny, 1);
    EXPECT_EQ(karven_dpointers.nd, 1000);
    EXPECT_EQ(karven_dpointers.ndrp, 2000);
    EXPECT_EQ(karven_dpointers.ndt, 6000);
    EXPECT_EQ(karven_dasts.nxyt, 6000);
}

TEST_F(RawReader, SourceNameBlanks) {
    karven_text<12> name;
    name = "W3 OH";
    michksourcen(name);
    EXPECT_EQ(name.view(), "W3_OH       ");
    name = "  NGC 1068";
    michksourcen(name);
    EXPECT_EQ(name.view(), "__NGC_1068  ");
}

TEST_F(RawReader, LostSampleCountersReleasedWhateverTheChecks) {
    karven_subspar.nosubscans = 3;
    int ier = 0;
    midlostalloc(ier);
    ASSERT_EQ(ier, 0);
    karven_reaopt.chkt = false;
    mcsubspardealloc();
    EXPECT_TRUE(karven_dlost.nlostas.empty());
    midlostalloc(ier);
    EXPECT_EQ(ier, 0);
    const std::string out = capture([&] { midlostalloc(ier); });
    EXPECT_NE(ier, 0);
    EXPECT_TRUE(has(out, "dLostAlloc: Can't allocate nLostAS"));
}
