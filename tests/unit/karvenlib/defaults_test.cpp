// Fixed units, the settings file of the data directory, the start values of
// the records and the privileged user ids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "interpreter/core/system_services.h"
#include "interpreter/variables/access.h"
#include "karven/core/defaults.h"
#include "karven/formats/buffer_dims.h"
#include "karven_fixture.h"

namespace {

struct DefaultsTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        // The state before misetdef: created records, the units and the
        // validity window that the program start sets.
        karven_records_clear();
        misetlun();
        karven_exppar.exptrppd = 80.0;
        saved_dafs_ = std::getenv("KARVEN_DAFS") ? std::getenv("KARVEN_DAFS") : "";
        had_dafs_ = std::getenv("KARVEN_DAFS") != nullptr;
        unsetenv("KARVEN_DAFS");
    }
    void TearDown() override {
        if (had_dafs_) setenv("KARVEN_DAFS", saved_dafs_.c_str(), 1);
        else unsetenv("KARVEN_DAFS");
        KarvenTest::TearDown();
    }
    // Runs misetdef; returns what it printed.
    std::string setdef(bool &error) {
        karven_test::CaptureStdout cap;
        error = false;
        misetdef(error);
        return cap.take();
    }
    bool defined(std::string_view name) {
        zib_vardesc d;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_variable_getdesc("TEST", name, false, d, error);
        cap.take();
        return !error;
    }
    std::string saved_dafs_;
    bool had_dafs_ = false;
};

} // namespace

TEST(Defaults, FixedUnits) {
    misetlun();
    EXPECT_EQ(karven_message.lunmes, 2);
    EXPECT_EQ(karven_lun.lunin, 4);
    EXPECT_EQ(karven_lun.lunin2, 8);
    EXPECT_EQ(karven_lun.lunou, 9);
    EXPECT_EQ(karven_lun.luncol, 10);
    EXPECT_EQ(karven_lun.lastlun, 11);
    EXPECT_EQ(karven_lun.maxlun, 60);
}

TEST_F(DefaultsTest, StartValuesWithoutSettingsFile) {
    bool error = false;
    EXPECT_EQ(setdef(error), "");
    EXPECT_FALSE(error);
    EXPECT_EQ(karven_exppar.exptrppd, 80.0);
    const auto &d = karven_defs;
    EXPECT_EQ(d.blankv, -99999999.5);
    EXPECT_EQ(d.bvmn, -99999999.5 - 0.01);
    EXPECT_EQ(d.bvmx, -99999999.5 + 0.01);
    EXPECT_EQ(d.factorr, 206264.80624709636);
    EXPECT_EQ(d.nrf, -1);
    EXPECT_EQ(d.irdat, -1);
    EXPECT_TRUE(d.sortinlist);
    EXPECT_EQ(d.nborsgrg, 4);
    EXPECT_TRUE(d.blank.blank());
    EXPECT_EQ(karven_coord.system, "unknown");
    EXPECT_EQ(karven_coord.isyst2, 9);
    EXPECT_EQ(karven_coord.xprocd, d.blankv);
    EXPECT_EQ(karven_precession.stor, std::numbers::pi / 43200.0);
    EXPECT_EQ(karven_precession.rtoas, d.factorr);
    // Rotation matrices, first index fastest.
    EXPECT_EQ(karven_eqtogal.eq50togalii[0][1], -0.872755765852);
    EXPECT_EQ(karven_eqtogal.eq50togali[2][2], 0.465242);
    EXPECT_EQ(karven_telescopes.nrtel, -1);
    EXPECT_TRUE(karven_telescopes.telname.blank());
    EXPECT_EQ(karven_telescopes.telnames[0], "Effelsberg");
    EXPECT_EQ(karven_telescopes.telnames[11], "VLT-U1 8.4m");
    EXPECT_EQ(karven_febe.nurps, 1);
    EXPECT_TRUE(karven_tdhea.dbleprec);
    EXPECT_EQ(karven_dev.idev, -1);
    EXPECT_TRUE(karven_subspar.suysorted[599]);
    EXPECT_EQ(karven_skydip.skydiptau[99], -1.0);
    EXPECT_EQ(karven_skydip.skydipcal[0], d.blankv);
    EXPECT_EQ(karven_trerrstat.mntrazdapas, 1.0e38);
    EXPECT_EQ(karven_wf.bwf[0], 0.003345);
    EXPECT_EQ(karven_cfpar.npixper, 500);
    EXPECT_EQ(karven_plregionpar.boxrt, 29.0);
    EXPECT_EQ(karven_weatherpar.tambientk, 273.15);
    EXPECT_TRUE(defined("BLANKV"));
}

TEST_F(DefaultsTest, SettingsFile) {
    struct {
        std::string file;   // "-": no settings file
        std::string text;   // printed
        bool error;
        double exptrppd;
    } rows[] = {
        {"-", "", false, 80.0},
        {"expTrppD 40\n", "", false, 40.0},
        {"! comment\n\n  ,;: \n   !indented comment\nexpTdatD 7\n", "", false, 80.0},
        {"expTrppD,2*20\nexpTrppD \"1+2\" ignored words\n", "", false, 3.0},
        {"exptrppd 40\n", "setDef: UnKnown keyword exptrppd\n", true, 80.0},
        {"expTrppD\n", "", true, 80.0},
        {"expTrppD pqr\n",
         "E-MTH,  Unknown variable PQR\nE-MTH,  Error reading operand PQR\n"
         "E-DECODE,  Invalid arithmetic expression pqr\n"
         "readVal81: ERROR ! Expected real(kind=8) number, found:\n           pqr in\nexpTrppD pqr\n"
         "           i1 i2  10  12\n",
         true, 80.0},
        // A line is cut at 128 characters: the value falls off.
        {std::string(120, ' ') + "expTrppD 40\n",
         "getWord: Start at end of line, i2 = 128\nreadVal81: END of line !\n", true, 80.0},
    };
    for (const auto &r : rows) {
        karven_records_clear();
        misetlun();
        karven_exppar.exptrppd = 80.0;
        zib_core_reset_for_tests();
        karven_test::TempDir dafs;
        setenv("KARVEN_DAFS", dafs.str().c_str(), 1);
        if (r.file != "-") karven_test::write_file(dafs / "KARVEN.SET", r.file);
        bool error = false;
        EXPECT_EQ(setdef(error), r.text) << r.file;
        EXPECT_EQ(error, r.error) << r.file;
        EXPECT_EQ(karven_exppar.exptrppd, r.exptrppd) << r.file;
        // A refused file stops the defaults before any start value or variable.
        EXPECT_EQ(karven_defs.blankv, r.error ? 0.0 : -99999999.5) << r.file;
        EXPECT_EQ(defined("BLANKV"), !r.error) << r.file;
        if (r.error) {
            EXPECT_EQ(karven_status.stat, r.text.starts_with("setDef") ? 1 : 0);
        }
    }
}

TEST_F(DefaultsTest, SettingsFilePaths) {
    karven_test::TempDir dafs;
    karven_test::write_file(dafs / "KARVEN.SET", "expTrppD 12\n");
    bool error = false;
    // With and without the trailing slash; a blank value reads no file.
    for (const std::string &dir : {dafs.str(), dafs.str() + "/", std::string("   ")}) {
        karven_exppar.exptrppd = 80.0;
        zib_core_reset_for_tests();
        setenv("KARVEN_DAFS", dir.c_str(), 1);
        EXPECT_EQ(setdef(error), "");
        EXPECT_EQ(karven_exppar.exptrppd, dir == "   " ? 80.0 : 12.0) << dir;
    }
    // A path of 127 characters or more is refused and the defaults go on.
    zib_core_reset_for_tests();
    setenv("KARVEN_DAFS", (dafs.str() + "/" + std::string(126 - dafs.str().size() - 10, 'x')).c_str(), 1);
    EXPECT_EQ(setdef(error), "setDef: The name of the OLVU SET file too long\n");
    EXPECT_FALSE(error);
    EXPECT_TRUE(defined("BLANKV"));
    // A settings file that exists but cannot be opened.
    karven_test::TempDir other;
    std::filesystem::create_directory(other / "KARVEN.SET");
    zib_core_reset_for_tests();
    setenv("KARVEN_DAFS", other.str().c_str(), 1);
    karven_status.stat = 5;
    EXPECT_EQ(setdef(error), "opFile: Can't open: " + (other / "KARVEN.SET").string() +
                                 "\nsetDef: Can't open the OLVU SET file\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(karven_status.stat, 0);
    EXPECT_TRUE(defined("BLANKV"));
}

TEST_F(DefaultsTest, PrivilegedIdsComeFromTheInstallation) {
    core_setlog("KARVEN_UID1", "obs");
    core_setlog("KARVEN_UID3", "operator1x");
    misetstart();
    EXPECT_EQ(karven_uid.mcuid1, "obs");
    EXPECT_TRUE(karven_uid.mcuid2.blank());
    EXPECT_EQ(karven_uid.mcuid3, "operator");   // 8 characters
    // The login name as a whole: a name that only begins with an id is not it.
    karven_login_name_for_tests("obs");
    EXPECT_TRUE(karven_privileged_user(1));
    EXPECT_TRUE(karven_privileged_user(0));
    EXPECT_FALSE(karven_privileged_user(2));   // not configured: matches nobody
    EXPECT_FALSE(karven_privileged_user(3));
    karven_login_name_for_tests("obsastro");
    EXPECT_FALSE(karven_privileged_user(0));
    karven_login_name_for_tests("guest");
    EXPECT_FALSE(karven_privileged_user(0));
    karven_login_name_for_tests("");
    core_setlog("KARVEN_UID1", "");
    core_setlog("KARVEN_UID3", "");
    misetstart();
    EXPECT_TRUE(karven_uid.mcuid1.blank());
}

TEST_F(DefaultsTest, BufferDimensionsReset) {
    karven_dasts.dims = 7;
    karven_dasrg.dimrgel = 3;
    karven_dpointers.dimds8 = 9;
    karven_daps.naf = 4;
    karven_spbuf.ndtsp = 2;
    karven_pobuf.nypo = 5;
    karven_medsrpo.ndmedsrpo = 1;
    midefdim();
    for (int v : {karven_dasts.dims, karven_dasrg.dimrgel, karven_dpointers.dimds8, karven_daps.naf,
                  karven_spbuf.ndtsp, karven_pobuf.nypo, karven_medsrpo.ndmedsrpo})
        EXPECT_EQ(v, 0);
}

TEST_F(DefaultsTest, ObservationListsGrowOnDemand) {
    auto &l = karven_obslist;
    EXPECT_TRUE(l.olfnin.empty());
    ASSERT_TRUE(l.resize_in(3));
    EXPECT_EQ(l.olfnin.size(), 3u);
    EXPECT_EQ(l.olskcal.size(), 3u);
    EXPECT_EQ(l.oljd.size(), 3u);
    EXPECT_TRUE(l.olfnin[2].blank());
    EXPECT_FALSE(l.resize_in(karven_max_obslist + 1));
    EXPECT_EQ(l.oljd.size(), 3u);
    karven_records_clear();
    EXPECT_TRUE(l.oljd.empty());
}
