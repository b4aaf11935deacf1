// The table readers of raw scans (frontend and backend, backend-data header
// and time-series allocation, subscans, 225 GHz opacities), the scanning
// rotation and speeds, and the camera's per-date defaults.
#include <gtest/gtest.h>

#include <cmath>

#include "interpreter/variables/access.h"
#include "karven/calibration/rec_skydip.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_dev.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/input/ombfits.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "rawscan_fixture.h"

namespace {

bool contains(const std::string &out, const std::string &text) {
    return out.find(text) != std::string::npos;
}

struct RawTables : RawScanTest {
    // Reads the primary and scan headers of the scenario; the scan table's HDU number.
    int headers(const rawscan::Scenario &s) {
        // What the per-read reset gives the kind flags.
        karven_tdhea.tovadata = false;
        karven_tdhea.bolodata = false;
        open(s);
        int status = 0, hdu = 0;
        capture([&] {
            mcreaombfitshp(status);
            if (status == 0) mcreaombfitshs(hdu, status);
        });
        EXPECT_EQ(status, 0);
        return hdu;
    }
    // Stands in for the camera's column readers: array 2 at 150 GHz, every pixel used.
    void camera_columns(int used = -1) {
        karven_kid_readers_test.frontend = [](int, int &) {
            karven_tova.tvqarraynr = 2;
            karven_febe.freqghz = 150.0;
            karven_febe.frontend = "TOVA-2";
        };
        karven_kid_readers_test.backend = [used](int, int &) {
            auto &f = karven_febe;
            f.nurps = f.nrpsu = used >= 0 ? used : f.nrps;
            f.nasrps = f.ndefrps = f.nrps;
            for (int k = 0; k < f.nurps && k < 3200; ++k)
                f.nrrps[static_cast<std::size_t>(k)] = k + 1;
        };
    }
    // HDU number of an extension by name.
    static int hdu_of(const char *name) {
        int st = 0;
        fits_movnam_hdu(mifitsfile(karven_lun.lunin), BINARY_TBL, const_cast<char *>(name), 0, &st);
        int n = 0;
        fits_get_hdu_num(mifitsfile(karven_lun.lunin), &n);
        return st == 0 ? n : -1;
    }
};

} // namespace

TEST_F(RawTables, FrontendAndBackendHeaders) {
    auto s = scenario();
    s.recon = 9;
    int hdu = headers(s);
    camera_columns();
    int status = 0;
    karven_verbose.verboselevel = 9;
    std::string out = capture([&] {
        mcreaombfitsfp(hdu, status);
        if (status == 0) mcreaombfitsbp(hdu, status);
    });
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(hdu, 4);
    const auto &f = karven_febe;
    EXPECT_EQ(f.nfrontrecs, 1);
    EXPECT_EQ(karven_tdhea.nvalsperphase, 1);
    EXPECT_NEAR(f.wavemue, 1998.6166666666667, 1e-9);
    EXPECT_NEAR(karven_tdhea.hpbwmajorigas, 16.4, 1e-12);
    EXPECT_NEAR(karven_tdhea.hpbwminorigas, 16.4, 1e-12);
    EXPECT_EQ(f.nronrp, 1); // RECON 9 of 4 pixels is repaired
    EXPECT_EQ(f.nrlrp, 4);
    EXPECT_TRUE(contains(out, "reaOMBfitsBP: Don't accept RECON =    9 !\n              Setting to 1\n"))
        << out;
    EXPECT_TRUE(contains(
        out, "reaombfitsfp: FEBEFEED    4 NUSEFEED in Primary    4 in OMBF-frontend    4 nFrontRecs    1\n"))
        << out;
    EXPECT_TRUE(
        contains(out, "reaombfitsbp: nAsRPs    4 nNasRPs    0 nNrps    0 nRPs    4 nUrps    4 nRPsU    4\n"))
        << out;

    // Without the camera's readers the scan cannot be read.
    karven_kid_readers_test = {};
    hdu = 2;
    status = 0;
    out = capture([&] { mcreaombfitsfp(hdu, status); });
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(contains(out, "mcreaombfitsfptova: not available in this build")) << out;
}

TEST_F(RawTables, FrontendAndBackendRefusals) {
    int hdu = 0;
    each_case(
        {
            {{{"rows", {"OMBF-frontend", "2"}}},
             3,
             "reaOMBfitsFP: FATAL ! Do not know the format for > 1 bolometer frontends\n"},
            {{{"rows", {"OMBF-frontend", "0"}}}, 2, "reaOMBfitsFP: FATAL ! NAXIS2 in OMBF-frontend < 1\n"},
            {{{"set_keyword", {"OMBF-frontend", "FEBEFEED", "3"}}},
             4,
             "reaOMBfitsFP: ERROR ! NUSEFEED in Primary Header    4 FEBEFEED in OMBF-frontend    3\n"},
            {{{"drop_keyword", {"OMBF-frontend", "NUSEFEED"}}},
             202,
             "reaOMBfitsFP: NUSEFEED not found in OMBF-frontend !\n"},
            {{{"set_keyword", {"PRIMARY", "INSTRUME", "VARNO2"}}},
             6,
             "reaOMBfitsFP: Only TOVA data supported\n"},
            {{{"rows", {"OMBF-backend", "5"}}},
             2,
             "reaOMBfitsBP: FATAL ! NUSEFEED in Primary Header    4 NAXIS2 in OMBF-backend    5\n"},
            {{{"rename_column", {"OMBF-backend", "name", "Name"}}},
             3,
             "reaOMBfitsBP: Expected table name, have Name\n"},
            {{{"set_keyword", {"OMBF-backend", "NUSEFEED", "7"}}},
             6,
             "reaOMBfitsBP: FATAL ! NUSEFEED in Primary Header    4 in OMBF-backend    7\n"},
            {{{"drop_keyword", {"OMBF-backend", "NVPPHASE"}}},
             202,
             "reaOMBfitsBP: NVPPHASE not found in OMBF-backend\n"},
            {{{"drop_hdu", {"OMBF-backend"}}, {"drop_keyword", {"OMBF-subscans", "EXTNAME"}}},
             202,
             "reaOMBfitsBP: FATAL ! EXTNAME not found\n"},
            {{}, 9, "reaOMBfitsBP: Not ready for 3201 RPs\n"},
        },
        [&](const rawscan::Scenario &s, std::size_t k) {
            hdu = headers(s);
            camera_columns(k == 10 ? 3201 : -1); // the camera's rows of 3,201 used pixels
        },
        [&](int &status) {
            mcreaombfitsfp(hdu, status);
            if (status == 0) mcreaombfitsbp(hdu, status);
        });
}

TEST_F(RawTables, NominalBeam) {
    double a = -1, b = -1, pa = -1;
    mirogetbp(2, 30.0, 150.0, a, b, pa);
    EXPECT_NEAR(a, 16.4, 1e-12);
    EXPECT_EQ(a, b);
    EXPECT_EQ(pa, 0.0);
    mirogetbp(2, 30.0, 0.0, a, b, pa);
    EXPECT_EQ(a, 0.0);
    mirogetbp(3, 15.0, 345.0, a, b, pa);
    EXPECT_NEAR(a, 75600.0 / (345.0 * 15.0), 1e-12);
    EXPECT_EQ(capture([&] { mirogetbp(6, 15.0, 345.0, a, b, pa); }),
              "roGetBP: Do not know JCMT receivers !\n");
    EXPECT_EQ(a, 0.0);
}

TEST_F(RawTables, BackendDataHeaderAndAllocation) {
    // TSTAMPED 0.5 on JD 2457500 for array 2 becomes 0.549.
    auto s = scenario();
    s.date_obs = "2016-04-21T12:00:00.000"; // JD 2457500.0
    s.tstamped = 0.5;
    s.dffrequ_hz = 0.0; // DFFREQU missing: the default of the date
    headers(s);
    karven_tova.tvqarraynr = 2;
    karven_febe.nurps = 3;
    karven_reaopt.tstampedcorr = 0.0;
    bool loaded = false;
    karven_kid_readers_test.data = [&](int, int &) { loaded = true; };
    int status = 0;
    karven_verbose.verboselevel = 10;
    const std::string out = capture([&] { mcreaombfitss(1, 0, 0.0, hdu_of("OMBF-backendTOVA"), status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(loaded);
    const auto &ts = karven_dasts;
    const long rows = rawscan::Simulation(s).samples();
    EXPECT_EQ(ts.nmjd, rows);
    EXPECT_EQ(ts.nmjdorig, rows);
    EXPECT_DOUBLE_EQ(karven_tdhea.tstamped, 0.549);
    EXPECT_DOUBLE_EQ(karven_tova.df, 5000.0);
    EXPECT_EQ(ts.dims, 3 * rows);
    EXPECT_EQ(ts.dimx, 3 * rows);
    EXPECT_EQ(ts.dimmjd, rows);
    EXPECT_EQ(ts.dimel, rows);
    const auto &v = karven_dpointers;
    EXPECT_EQ(v.nd, rows);
    EXPECT_EQ(v.ndrp, rows);
    EXPECT_EQ(v.ds8.data(), ts.dastss8.data());
    EXPECT_EQ(v.dimds8, ts.dims);
    EXPECT_EQ(v.del8.size(), static_cast<std::size_t>(rows));
    EXPECT_TRUE(contains(out, "reaOMBfitsS: Don't accept TSTAMPED = 0.5, overwrite to 0.549\n")) << out;
    EXPECT_TRUE(contains(out, "reaOMBfitsS: WARNING - DFFREQU not defined, assume 5000\n")) << out;
    EXPECT_TRUE(contains(out, "datalloc: tovaData T readSig F\n")) << out;
    EXPECT_TRUE(contains(out, "datAlloc: Allocated data buffers, dim. " + std::to_string(3 * rows) + "\n"))
        << out;
    EXPECT_TRUE(contains(out, "reaombfitss: nrPhase 0 nPhases 1\n")) << out;

    // The same length again keeps the arrays and their values.
    karven_dasts.dastss8[5] = 42.0;
    status = 0;
    capture([&] { mcreaombfitss(1, 0, 0.0, hdu_of("OMBF-backendTOVA"), status); });
    EXPECT_EQ(karven_dasts.dastss8[5], 42.0);
}

TEST_F(RawTables, BackendDataRefusals) {
    struct Case {
        std::vector<rawscan::Defect> defects;
        int nphases, nrphase, nurps;
        double version;
        int status;
        const char *text;
    };
    const Case cases[] = {
        {{}, 2, 0, 3, 10.77, 2, "reaOMBfitsS: Chopper data not supported for TOVA\n"},
        {{{"drop_keyword", {"OMBF-backendTOVA", "TSTAMPED"}}},
         1,
         0,
         3,
         10.77,
         6,
         "reaOMBfitsS: FATAL ! Keyword TSTAMPED not found\n"},
        {{{"rows", {"OMBF-backendTOVA", "0"}}},
         1,
         0,
         3,
         10.77,
         5,
         "reaOMBfitsS: FATAL ! NAXIS2=0 in OMBF-backendTOVA table   9\n"},
        {{{"rename_hdu", {"OMBF-backendTOVA", "OMBF-backend"}}},
         1,
         0,
         3,
         10.77,
         4,
         "reaOMBfitsS: FATAL ! EXTNAME of table   9 is OMBF-backend Expected OMBF-backendTOVA !\n"},
        {{{"drop_keyword", {"OMBF-backendTOVA", "EXTNAME"}}},
         1,
         0,
         3,
         10.77,
         202,
         "reaOMBfitsS: FATAL ! Keyword EXTNAME in table   9 not found !\n"},
        {{}, 1, -1, 3, 10.77, 7, "reaOMBfitsS: Arithmetics on phases not possible for TOVA\n"},
        {{},
         1,
         0,
         0,
         10.77,
         1,
         "allocTSs8: Can't allocate negative or 0 memory !\n          Requested dimension 0\n"},
        // The sizes of the buffers are counted in 64 bits: more values than their lengths hold are refused.
        {{}, 1, 0, 3200, 10.77, 1, "datAlloc: ERROR ! 3200 RPs of"},
    };
    int n = 0;
    for (const auto &c : cases) {
        mifitsunits_reset_for_tests();
        auto s = scenario(c.version);
        s.scan = ++n;
        s.defects = c.defects;
        headers(s);
        karven_tdhea.nphases = c.nphases;
        karven_reaopt.nrphase = c.nrphase;
        karven_febe.nurps = c.nurps;
        if (c.nurps == 3200) karven_dasts.nmjd = 0;
        int status = 0;
        std::string out;
        if (c.nurps == 3200) {
            // A scan of 3,200 pixels and a million samples.
            karven_tdhea.tovadata = true;
            karven_febe.nrps = 3200;
            karven_dasts.nmjd = 1000000;
            out = capture([&] { mcdatalloc(status); });
        } else {
            out = capture([&] { mcreaombfitss(1, 0, 0.0, 9, status); });
        }
        EXPECT_EQ(status, c.status) << n << out;
        EXPECT_TRUE(contains(out, c.text)) << n << "\n" << out;
        if (c.status == 7) {
            EXPECT_GT(karven_dasts.dims, 0); // the arrays stay
        }
        if (c.nurps == 3200) {
            EXPECT_EQ(karven_dasts.dims, 0);
        }
    }
}

TEST_F(RawTables, SubscansTableIgnoresTuningSubscans) {
    auto s = scenario();
    s.subscans[3].fooffset_mm = 0.4;
    s.subscans[3].fotransl = "X";
    const rawscan::Simulation sim(s);
    headers(s);
    auto &o = karven_reaopt;
    o.ignoresubscans = true;
    o.ignoresubscname = "tune";
    karven_verbose.verboselevel = 4;
    int status = 0;
    const std::string out = capture([&] { mcreaombfitssu(1, 0.0, 0, hdu_of("OMBF-subscans"), status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(contains(out, "reaOMBfitsSu: Ignore subscan #1 tune\nreaOMBfitsSu: Ignore subscan #1 tune\n"
                              "reaOMBfitsSu: Ignored 2 subscans\n"))
        << out;
    const auto &p = karven_subspar;
    EXPECT_EQ(p.nosubscans, 3);
    EXPECT_EQ(p.nignosubscans, 2);
    EXPECT_EQ(p.subscan, 4);
    EXPECT_EQ(p.nrsubscn[0], 3);
    EXPECT_EQ(p.nrsubscn[2], 5);
    EXPECT_EQ(p.sutype[0], "onTheFly");
    EXPECT_EQ(karven_sr.foctradir[1], "X");
    EXPECT_DOUBLE_EQ(karven_sr.focoffmm[1], 0.4);
    EXPECT_EQ(karven_coord.isyst2, 1);
    EXPECT_NEAR(p.sustamjd[0], sim.subscan_start(2), 1e-9);
    EXPECT_EQ(p.ct2[2], p.suendmjd[2]);
    // Segments in arcsec, moved by the subscan offsets after the rotation was taken.
    EXPECT_NEAR(p.cx1[0], -30.0, 1e-9);
    EXPECT_NEAR(p.cx2[1], -30.0, 1e-9);
    EXPECT_NEAR(p.cy1[0], -10.0, 1e-9);
    EXPECT_NEAR(p.cy2[2], 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(karven_tdhea.rotcoorod, 0.0); // left and right: one direction, no warning
    EXPECT_FALSE(contains(out, "calcRotCoor:")) << out;
    EXPECT_EQ(karven_sr.errrotcoor1, 0);
    EXPECT_NEAR(karven_tdhea.vlamass, 20.0, 1e-9);
    EXPECT_NEAR(p.suvazass[0], 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(karven_tdhea.dlamas, 60.0);
}

TEST_F(RawTables, SubscansTableRefusals) {
    each_case(
        {
            {{{"rows", {"OMBF-subscans", "6"}}},
             1,
             "reaOMBfitsSu: OMBFITS ERROR ! N_OBS in OMBF-scan 5 NAXIS2 in OMBF-subscans 6\n"},
            {{{"drop_column", {"OMBF-subscans", "SETIME01"}}},
             1,
             "reaOMBfitsSu: Cannot find the column SETIME01\n"},
            {{{"rename_hdu", {"OMBF-subscans", "OMBF-subscan"}}},
             999,
             "reaOMBfitsSu: FATAL ! EXTNAME of table   5 is OMBF-subscan\n                  Expected "
             "OMBF-subscans !\n"},
            {{{"set_cell", {"OMBF-subscans", "SYSTEMOF", "1", " "}},
              {"set_cell", {"OMBF-subscans", "SYSTEMOF", "2", "horizontal"}}},
             1,
             "reaOMBfitsSys: System defined in first subScan was not horizontal, now horizontal\n"},
            {{{"set_cell", {"OMBF-subscans", "SYSTEMOF", "1", "equatorial"}}},
             1,
             "reaOMBfitsSys: Do not know the system: equatorial\n"},
            {{{"set_cell", {"OMBF-subscans", "DATE-OBS", "2", " "}}},
             5,
             "dateObsToMJD: Don't have the DATE-xxx !\n"},
        },
        [&](const rawscan::Scenario &s, std::size_t) { headers(s); },
        [](int &status) { mcreaombfitssu(1, 0.0, 0, 5, status); });
    // More subscans than the table holds: refused before any row is read.
    mifitsunits_reset_for_tests();
    auto s = scenario();
    s.scan = 90;
    s.defects = {{"rows", {"OMBF-subscans", "601"}}};
    headers(s);
    karven_subspar.nsubscans = 601;
    karven_subspar.nrsubscn[0] = -9;
    int status = 0;
    const std::string out = capture([&] { mcreaombfitssu(1, 0.0, 0, 5, status); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "reaOMBfitsSu: FATAL ! 601 subscans, the program holds 600\n");
    EXPECT_EQ(karven_subspar.nrsubscn[0], -9);
}

TEST_F(RawTables, SubscanTypesSkydipsAndRotation) {
    // A first segment from (0,0) to (0,100"): rotation -90; speeds 1e-3 and 3e-3 rad/s.
    auto s = scenario();
    s.subscans.clear();
    rawscan::Subscan u;
    u.y1_as = 100.0;
    u.speed_as_s = 1e-3 * 206264.80624709636;
    u.speed_end_as_s = 3e-3 * 206264.80624709636;
    s.subscans.push_back(u);
    rawscan::Subscan w = u;
    w.type = "slewElev";
    s.subscans.push_back(w);
    s.subscans.push_back(u);
    headers(s);
    karven_reaopt.ignoresubscans = true;
    karven_reaopt.ignoresubscname = "tune";
    int status = 0;
    capture([&] { mcreaombfitssu(1, 0.0, 0, 5, status); });
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(karven_tdhea.rotcoorod, -90.0, 1e-9);
    EXPECT_NEAR(karven_tdhea.vavass, 412.5296124941927, 1e-9);
    // Scans along y in projection offsets: all of the speed is in latitude.
    EXPECT_NEAR(karven_tdhea.vbetass, 412.5296124941927, 1e-9);
    EXPECT_NEAR(karven_tdhea.vlamass, 0.0, 1e-9);
    EXPECT_EQ(karven_subspar.suvazass[0], 0.0);
    EXPECT_EQ(karven_subspar.suvelass[1], 0.0);
    EXPECT_TRUE(karven_skydip.slewskydip);
    EXPECT_EQ(karven_subspar.nosubscans, 3);
    EXPECT_EQ(karven_subspar.subscan, 4);
}

TEST_F(RawTables, RotationAndWobblerChecks) {
    auto &h = karven_tdhea;
    auto &p = karven_subspar;
    auto segment = [&](int k, double x1, double y1, double x2, double y2) {
        p.cx1[static_cast<std::size_t>(k)] = x1;
        p.cy1[static_cast<std::size_t>(k)] = y1;
        p.cx2[static_cast<std::size_t>(k)] = x2;
        p.cy2[static_cast<std::size_t>(k)] = y2;
        p.sutype[static_cast<std::size_t>(k)] = "onTheFly";
    };
    karven_coord.isyst2 = 1;
    h.nrobstype = 4;
    h.obstype = "ONTHEFLYMAP";
    p.nosubscans = 2;
    segment(0, 0, 0, -100, 0);
    segment(1, -100, 10, 0, 10);
    EXPECT_EQ(capture([] { mccalcrotcoor(); }), "");
    EXPECT_DOUBLE_EQ(h.rotcoorod, 0.0); // along -x: not rotated
    segment(1, 0, 0, 0, 100);
    std::string out = capture([] { mccalcrotcoor(); });
    EXPECT_EQ(out, "calcRotCoor: The rotation of the coordinates changed during the scan !\n"
                   "                  so far:    0.0000 in subScan   2  -90.0000\n");
    EXPECT_EQ(karven_sr.errrotcoor1, 1);
    // A map rotated by 30 degrees with a wobbler that is not: reported and drawn.
    p.nosubscans = 1;
    segment(0, 0, 0, 100 * std::cos(M_PI / 6), -100 * std::sin(M_PI / 6));
    karven_sr.beamsepas = 30.0;
    karven_dev.idev = 1;
    out = capture([] { mccalcrotcoor(); });
    EXPECT_NEAR(h.rotcoorod, 30.0, 1e-9);
    EXPECT_TRUE(contains(out, "rotChopCoorErr: MAP ROTATED BUT WOBBLER NOT !\n")) << out;
    EXPECT_TRUE(contains(out, "GR_EXEC1")) << out; // the plotting library is not built yet
    EXPECT_EQ(karven_sr.errrotcoor2, 1);
    // Lissajous and DIY scans: no rotation, the wobbler check still.
    h.obstype = "LISSAJOUS";
    h.rotcoorod = 0.0;
    h.rotchopd = 20.0;
    karven_dev.idev = 0;
    EXPECT_EQ(capture([] { mccalcrotcoor(); }), "rotChopCoorErr: WOBBLER ROTATED BUT MAP NOT !\n");
    EXPECT_EQ(karven_sr.errrotcoor2, 2);
    // A pointing: neither.
    h.obstype = "POINTING";
    h.nrobstype = 3;
    EXPECT_EQ(capture([] { mccalcrotcoor(); }), "");
    EXPECT_EQ(capture([] { mirotchopcoorerr(10.0, 30.0); }), "rotChopCoorErr: MAP ROTATION NOT CORRECT !\n");
    EXPECT_EQ(karven_sr.errrotcoor2, 3);
    // An offset system the speeds do not know.
    karven_coord.isyst2 = 7;
    int status = 0;
    EXPECT_EQ(capture([&] { mccalcvels(206264.80624709636, status); }), "calcVels: Unknown system #  7\n");
    EXPECT_EQ(status, 1);
}

TEST_F(RawTables, OpacityTable) {
    auto s = scenario();
    s.tau_rows = 3;
    headers(s);
    int status = 0;
    const int ext = hdu_of("OMBF-tau-225G");
    std::string out = capture([&] { mcreaombfitstau225(1, 0.0, 0, ext, 43.2 / 86400.0, status); });
    ASSERT_EQ(status, 0) << out;
    const auto &w = karven_weatherpar;
    EXPECT_EQ(w.ntau225, 3);
    EXPECT_EQ(out, "tau225alloc: Allocated tau225 DAPs, dim. 3\n");
    EXPECT_NEAR(w.tau225mjd[0], 57500.5 + 0.0005, 1e-10);
    EXPECT_FLOAT_EQ(w.tau225[1], 0.201f);
    EXPECT_FLOAT_EQ(w.tau225sigma[2], 0.005f);
    // The variables map the arrays: a change through one changes the array itself.
    bool error = false;
    double mjd = 0.0;
    float fit = 0.0f;
    zib_get_dble("tau225mjd[3]", mjd, error);
    zib_get_real("tau225fit[3]", fit, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(mjd, w.tau225mjd[2]);
    EXPECT_EQ(fit, w.tau225fit[2]);
    zib_let_real("tau225[1]", 0.75f, error);
    EXPECT_FALSE(error);
    EXPECT_FLOAT_EQ(w.tau225[0], 0.75f);
}

TEST_F(RawTables, OpacityTableRefusals) {
    each_case(
        {
            {{{"rows", {"OMBF-tau-225G", "0"}}},
             0,
             "reaOMBfitsTau225: FATAL ! NAXIS2 of OMBF-tau-225G =  0 table 10\n"},
            {{{"rename_hdu", {"OMBF-tau-225G", "OMBF-tau-225GX"}}},
             1,
             "reaOMBfitsTau225: FATAL ! EXTNAME of table 10 is OMBF-tau-225GX\n                          "
             "Expected OMBF-tau-225G !\n"},
            {{{"drop_column", {"OMBF-tau-225G", "Fit"}}},
             999,
             "reaombfitstau225: table 10 column  5 (i.e. Fit)\n"},
        },
        [&](const rawscan::Scenario &s, std::size_t) { headers(s); },
        [](int &status) { mcreaombfitstau225(1, 0.0, 0, 10, 0.0, status); },
        [](std::size_t) {
            // No array and no variable stays.
            EXPECT_EQ(karven_weatherpar.ntau225, 0);
            EXPECT_TRUE(karven_weatherpar.tau225.empty());
            float v = 0.0f;
            bool error = false;
            capture([&] { zib_get_real("tau225", v, error); });
            EXPECT_TRUE(error);
        });
}

TEST_F(RawTables, CameraRunDaqAndTimeStampDefaults) {
    auto &v = karven_tova;
    auto &c = karven_coord;
    // The run number by date, or from the cryostat run.
    const std::pair<double, int> runs[] = {{57804.0, 0}, {57804.5, 9},  {58771.5, 0}, {57000.0, 8},
                                           {59000.0, 0}, {58499.6, 26}, {58562.0, 30}};
    for (const auto &[m, run] : runs) {
        v.tvqcryorrun = 0;
        v.tvq2run = 0;
        c.mjdobs = m;
        mcsettvq2r();
        EXPECT_EQ(v.tvq2run, run) << m;
    }
    v.tvqcryorrun = 31;
    mcsettvq2r();
    EXPECT_EQ(v.tvq2run, 19);
    v.tvqcryorrun = 12;
    mcsettvq2r();
    EXPECT_EQ(v.tvq2run, 0);

    // DAQ versions: the header's stays; the first privileged user's by run and date; 1 for anyone else.
    struct Daq {
        int run;
        double m;
        bool priv;
        int daq;
    };
    const Daq daqs[] = {{26, 58499.6, true, 3}, {26, 58499.63, true, 1}, {30, 58562.0, true, 3},
                        {31, 58620.0, true, 1}, {21, 58380.0, true, 2},  {21, 58380.0, false, 1},
                        {25, 58460.0, true, 3}};
    for (const auto &d : daqs) {
        karven_uid.mcuid1 = d.priv ? "observer" : "";
        karven_tdhea.daqvnr = 0;
        v.tvq2run = d.run;
        c.mjdobs = d.m;
        capture([] { mcsetdaqv(); });
        EXPECT_EQ(karven_tdhea.daqvnr, d.daq) << d.run << " " << d.m;
    }
    karven_tdhea.daqvnr = 2;
    EXPECT_EQ(capture([] { mcsetdaqv(); }), "reaOMBfitsHP: tvqCryoRrun 12 TVQ2run 25 DAQ  2 source\n");
    EXPECT_EQ(karven_tdhea.daqvnr, 2);

    // DFFREQU: missing or not positive.
    struct Df {
        int status;
        double jd, value;
        int array;
        double df;
        const char *text;
    };
    const Df dfs[] = {
        {202, 2400000.5 + 57667.9, 0, 1, 10000, "reaOMBfitsS: WARNING - DFFREQU not defined, assume 10000\n"},
        {202, 2400000.5 + 57667.9, 0, 2, 5000, "reaOMBfitsS: WARNING - DFFREQU not defined, assume 5000\n"},
        {202, 2400000.5 + 57668, 0, 3, 8000, "reaOMBfitsS: WARNING - DFFREQU not defined, assume 8000\n"},
        {0, 2457600, -1, 1, 8000, "reaOMBfitsS: WARNING - DFFREQU <= 0, assume 8000\n"},
        {0, 2457600, 0, 2, 4000, "reaOMBfitsS: WARNING - DFFREQU <= 0, assume 4000\n"},
        {0, 2457600, 3000, 2, 3000, ""}};
    for (const auto &d : dfs) {
        int status = d.status;
        c.jdobs = d.jd;
        v.df = d.value;
        v.tvqarraynr = d.array;
        EXPECT_EQ(capture([&] { mcsetdf(status); }), d.text);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(v.df, d.df);
    }

    // TSTAMPED 0.5 is replaced by date and array; before JD 2457415 the scan is refused.
    struct Ts {
        double t, jd;
        int array;
        bool priv;
        double result;
        int status;
        const char *text;
    };
    const Ts ts[] = {
        {0.5, 2457500, 2, false, 0.549, 0, "reaOMBfitsS: Don't accept TSTAMPED = 0.5, overwrite to 0.549\n"},
        {0.5, 2457500, 1, false, 0.27518117, 0,
         "reaOMBfitsS: Don't accept TSTAMPED = 0.5, overwrite to 0.27518117\n"},
        {0.5, 2457657, 3, false, 0.35, 0, "reaOMBfitsS: Don't accept TSTAMPED = 0.5, overwrite to 0.35\n"},
        {0.5, 2457867, 3, false, 0.23, 0, "reaOMBfitsS: Don't accept TSTAMPED = 0.5, overwrite to 0.23\n"},
        {0.5, 2457414, 2, false, 0.5, 1, "reaOMBfitsS: FATAL - don't have correct TSTAMPED\n"},
        {0.5, 2457414, 2, true, 0.5, 0, "reaOMBfitsS: WARNING - don't have correct TSTAMPED\n"},
        {0.5001, 2457500, 2, false, 0.5001, 0, "reaOMBfitsS: TSTAMPED =  0.500\n"},
        {0.4999999, 2457500, 2, false, 0.4999999, 0, "reaOMBfitsS: TSTAMPED =  0.500\n"}};
    for (const auto &t : ts) {
        karven_uid.mcuid1 = t.priv ? "observer" : "";
        karven_tdhea.tstamped = t.t;
        c.jdobs = t.jd;
        v.tvqarraynr = t.array;
        int status = 0;
        EXPECT_EQ(capture([&] { mcsetts(status); }), t.text) << t.jd;
        EXPECT_EQ(status, t.status) << t.jd;
        EXPECT_DOUBLE_EQ(karven_tdhea.tstamped, t.result) << t.jd;
    }
}
