#pragma once
// Fixture of the raw-scan reader tests: synthetic raw scans written into the
// test's directory and opened on the input unit; the telescope table, the
// angle factors and the user as the start-up would give them.
#include <functional>
#include <string>
#include <vector>

#include "karven/calibration/rec_febe.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_lun.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_uid.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/fitsunits.h"
#include "karven/input/kid_readers.h"
#include "karven_fixture.h"
#include "rawscan.h"

struct RawScanTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        mifitsunits_reset_for_tests();
        karven_kid_readers_test = {};
        auto &t = karven_telescopes;
        const char *names[12] = {"Effelsberg", "KRT 40m",  "SEST 15m", "HHT 10m",
                                 "CSO 10.4m",  "JCMT 15m", "APEX 12m", "Nobeyama45m",
                                 "ESO 2.2m",   "NTT 3.5m", "ESO 3.6m", "VLT-U1 8.4m"};
        for (int k = 0; k < 12; ++k)
            t.telnames[static_cast<std::size_t>(k)] = names[k];
        // The table's values of telescope 2 (the site routine of SET is not built yet).
        t.tellond = -3.3987563888888889;
        t.tellatd = 37.068413333333333;
        t.telaltm = 2870.0;
        t.teldiamm = 30.0;
        t.telzoneh = 1.0;
        auto &p = karven_precession;
        p.rtoas = 206264.80624709636;
        p.rtod = 57.29577951308232;
        p.dtor = 1.0 / 57.29577951308232;
        karven_dasrg.nz = 1;
        karven_login_name_for_tests("observer");
    }
    void TearDown() override {
        mifitsunits_reset_for_tests();
        karven_kid_readers_test = {};
        karven_login_name_for_tests("");
        KarvenTest::TearDown();
    }

    // A small map of the camera: 4 pixels, 3 rows after 2 tuning subscans.
    static rawscan::Scenario scenario(double version = 10.77) {
        rawscan::Scenario s;
        s.version = version;
        s.scan = 17;
        rawscan::add_pixel_grid(s, 2, 2, 20.0);
        rawscan::add_map(s, 3, 60.0, 20.0, 10.0, 2);
        return s;
    }
    std::string write(const rawscan::Scenario &s) {
        std::string error;
        const std::string path = rawscan::write_rawscan_in(s, dir_.str(), error);
        EXPECT_FALSE(path.empty()) << error;
        return path;
    }
    // Writes the scenario and opens it on the input unit.
    void open(const rawscan::Scenario &s) {
        int st = 0;
        mifitsopen(karven_lun.lunin, write(s), false, st);
        ASSERT_EQ(st, 0);
    }
    // Standard output of f.
    static std::string capture(const std::function<void()> &f) {
        karven_test::CaptureStdout cap;
        f();
        return cap.take();
    }
    // The login of the test is the first privileged id.
    static void privileged() { karven_uid.mcuid1 = "observer"; }

    // A defective scan and what a reader answers to it.
    struct DefectCase {
        std::vector<rawscan::Defect> defects;
        int status;
        std::string text; // a line of the reader's output
        double version = 10.77;
    };
    // For each case: a fresh scan with its defects, prepare(scan, case
    // index) (which opens it and reads what comes before), then read(status);
    // the status and the line are checked, then after(case index).
    void each_case(const std::vector<DefectCase> &cases,
                   const std::function<void(const rawscan::Scenario &, std::size_t)> &prepare,
                   const std::function<void(int &)> &read,
                   const std::function<void(std::size_t)> &after = {}) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const auto &c = cases[k];
            mifitsunits_reset_for_tests();
            auto s = scenario(c.version);
            s.scan = static_cast<int>(k) + 1;
            s.defects = c.defects;
            prepare(s, k);
            int status = 0;
            const std::string out = capture([&] { read(status); });
            EXPECT_EQ(status, c.status) << "case " << k << "\n" << out;
            EXPECT_NE(out.find(c.text), std::string::npos) << "case " << k << "\n" << out;
            if (after) after(k);
        }
    }
};
