// SET and its workers: keyword chain, suite settings, telescope table,
// system and increments, limits, data shape, receiver pixels, beam, POSITION,
// CONVOLUTION, COORDINATES, directories, extension and scan title.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "interpreter/core/command_parser.h"
#include "karven/core/dispatch.h"
#include "karven/core/languages.h"
#include "karven/core/map_axes.h"
#include "plotting/kernel/interface.h"
#include "karven/core/settings/convolution.h"
#include "karven/core/settings/directories.h"
#include "karven/core/settings/set_command.h"
#include "karven/core/telescope.h"
#include "karven_fixture.h"

namespace {

struct SetTest : KarvenTest {
    std::string line_;
    std::vector<double> data_;

    void SetUp() override {
        KarvenTest::SetUp();
        karven_test::CaptureStdout quiet;
        load_karven();
    }
    void TearDown() override {
        gr_exec_set_listener_for_tests({});
        KarvenTest::TearDown();
    }
    // Parses a line of a language ("OLVU" or "IMAGE"); false on a parse error.
    bool parse(const std::string &language, const std::string &text) {
        line_ = language + "\\" + text;
        int n = static_cast<int>(line_.size());
        std::string command;
        bool error = false;
        zib_find(command, line_, n, error);
        line_.resize(static_cast<std::size_t>(n));
        return !error;
    }
    // Runs a command of the main language; returns what it printed.
    std::string run(const std::string &text, int &status) {
        karven_test::CaptureStdout cap;
        EXPECT_TRUE(parse("OLVU", text)) << text;
        bool error = false;
        karven_run(line_, text.substr(0, text.find(' ')), error);
        status = karven_status.stat;
        return cap.take();
    }
    std::string run(const std::string &text) {
        int status = 0;
        return run(text, status);
    }
};

TEST_F(SetTest, KeywordChainAndRefusals) {
    struct { const char *line; int status; const char *out; } rows[] = {
        {"SET", 1, "optnSet: SET what ?\n"},
        {"SET FOO", 1, "optnSet: Can't set FOO\n"},
        {"SET AS", 999, "optnSet: SET to what ?\n"},
        {"SET PLOT", 999, "optnSet: Ambiguous commad, could be: set plot_page, plotMode or plotRegion\n"},
        {"SET ELEVATION 90", 999, "optnSet: Only values 0<elev<90 !\n"},
        {"SET HYSTERESIS 0", 999, "optnSet: Possible values: > 0 and <  1.000000000000000E+038\n"},
        {"SET ANGLE ARCSEC", 1,
         "optnSet: Don't know the angle ARCSEC\n         Known angles are: radian, deg, amin, asec, mas\n"},
        {"SET LIMITS 1 2 3 4 5", 1, "optnLim: Either 4 or 6 arguments\n"},
        {"SET EXPIRATION 0", 999, "optnSet: EXPIRATION time interval must be > 0\n"},
        {"SET DATAFORMAT XYZ", 1, "optnSet: Unknown data dataFormat XYZ\n"},
        {"SET TELESCOPE FOO", 2, "getTelNr2: Unknown telescope: foo\n"},
        {"SET SYSTEM xy", 1, "setsyst: iSyst2           9\nsetSyst: Unknown system xy\n"},
    };
    karven_coord.isyst2 = 9;
    for (const auto &r : rows) {
        const double hyst = karven_tdhea.hysteresiss;
        int status = 0;
        EXPECT_EQ(run(r.line, status), r.out) << r.line;
        EXPECT_EQ(status, r.status) << r.line;
        EXPECT_EQ(karven_tdhea.hysteresiss, hyst);
    }
    // First match wins on the compared letters.
    run("SET BEAMWIDTH 30");
    EXPECT_EQ(karven_sr.beamsepas, 30.0);
    karven_dasrg.rgst8 = {};
    int status = 0;
    EXPECT_EQ(run("SET STUFF 1000", status), "setBuf: LST not defined !\n");
    EXPECT_EQ(status, 1);
    run("SET ONX abc*");
    EXPECT_EQ(karven_reaopt.onname.trimmed(), "abc*");
    EXPECT_EQ(karven_reaopt.lonname, 3);
    EXPECT_FALSE(karven_reaopt.wholeonname);
    // Names beyond their 12-character field are cut, with a message.
    EXPECT_NE(run("SET OFF abcdefghijklmnop").find("cut to 12"), std::string::npos);
    EXPECT_EQ(karven_reaopt.lofname, 12);
    EXPECT_TRUE(karven_reaopt.wholeofname);
}

TEST_F(SetTest, ValuesOfThisCommand) {
    auto &d = karven_defs;
    run("SET BLANKING -1 0.5");
    EXPECT_EQ(d.bvmn, -1.5);
    EXPECT_EQ(d.bvmx, -0.5);
    int status = 0;
    EXPECT_EQ(run("SET BLANKING 3", status), "optnSet: BLANKING TOLERANCE not defined\n");
    EXPECT_EQ(status, 999);
    EXPECT_EQ(d.blankv, -1.0);
    EXPECT_EQ(run("SET EPOCH 2000"), "optnSet: EPOCH of coordinates set to 2000.00000\n");
    run("SET FREQUENCY 0");
    EXPECT_EQ(karven_febe.freqghz, 0.0);
    run("SET WAVELENGTH 1000");
    EXPECT_NEAR(karven_febe.freqghz, 299.7925, 1e-9);
    run("SET ELEVATION 89.9");
    EXPECT_EQ(karven_tdhea.elstartd, 89.9);
    run("SET PLOTMODE HISTO");
    EXPECT_EQ(karven_plmode.nrpl, 2);
    run("SET PLOTMODE POINTS");
    EXPECT_EQ(karven_plmode.nrpl, 3);
    run("SET ROTATION 10");
    EXPECT_EQ(karven_tdhea.rotchopd, -10.0);
    run("SET ROTATION 10 5");
    EXPECT_EQ(karven_tdhea.rotchopd, 5.0);

    // ALIGNMENT marks list entries.
    auto &ol = karven_obslist;
    ol.nobsin = 5;
    ol.olnrobj = {1, 2, 3, 4, 5};
    EXPECT_EQ(run("SET ALIGNMENT 3 2", status), "optnSet: first > end number\n");
    EXPECT_EQ(ol.olnrobj, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    run("SET ALIGNMENT 2 4");
    EXPECT_EQ(ol.olnrobj, (std::vector<std::int32_t>{1, -2, -3, -4, 5}));
    EXPECT_EQ(karven_alignpar.naligned, 3);
}

TEST_F(SetTest, ScanNameAndDate) {
    auto &d = karven_defs;
    run("SET SCANNAME run/scan20200512_001");
    EXPECT_EQ(d.scandate.trimmed(), "20200512");
    // A name without an 8-digit date keeps the previous date.
    EXPECT_EQ(run("SET SCANNAME plain2001.dat"), "findStr: Can't find the string: 19xxxxxx or 20xxxxxx\n");
    EXPECT_EQ(d.scandate.trimmed(), "20200512");
    run("SET SCANNAME s19990101x");
    run("SET SCANDATE 20210202");
    EXPECT_EQ(d.scanname.trimmed(), "s20210202x");
    EXPECT_EQ(d.scandate.trimmed(), "20210202");
}

TEST_F(SetTest, SuiteSettingsAreHandedOn) {
    std::vector<std::string> seen;
    gr_exec_set_listener_for_tests([&](std::string_view routine, std::string_view text) {
        seen.push_back(std::string(routine) + ":" + std::string(text));
    });
    int status = 0;
    run("SET box 0 10 0 10", status);
    run("SET EXPIRATION 30", status);
    ASSERT_EQ(seen.size(), 1u) << (seen.empty() ? "" : seen[0]);
    EXPECT_EQ(seen[0], "GR_EXEC1:SET BOX 0 10 0 10");
    EXPECT_EQ(karven_exppar.exptrppd, 30.0);
    int kind = 9, error = 0;
    michkzunset("OLVU\\SET COORDINATES", kind, error, 20);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(error, 0);
    // A setting the library refuses fails SET.
    gr_exec_set_listener_for_tests({});
    run("SET TICKSPACE A B C D", status);
    EXPECT_EQ(status, 3);
}

TEST_F(SetTest, TelescopeTable) {
    auto &t = karven_telescopes;
    EXPECT_EQ(run("SET TELESCOPE APEX"), "setTel: Telescope set to APEX\n");
    EXPECT_EQ(t.nrtel, 7);
    EXPECT_EQ(t.telname.trimmed(), "APEX 12m");
    EXPECT_EQ(t.teldiamm, 12.0);
    EXPECT_EQ(t.telaltm, 5107.0);
    EXPECT_EQ(t.telzoneh, -4.0);
    EXPECT_NEAR(t.tellatd, -23.005777777778, 1e-11);
    EXPECT_NEAR(t.tellond, -67.759166666667, 1e-11);
    EXPECT_EQ(run("SET OBSERVATORY SMT"), "setTel: Telescope set to HHT\n");
    EXPECT_EQ(t.nrtel, 4);
    double lon = 0, lat = 0, zone = 0, alt = 0, diam = 0;
    misettel(2, lon, lat, zone, alt, diam);
    EXPECT_EQ(diam, 30.0);
    EXPECT_NEAR(lon, -(3 + 23 / 60.0 + 55.523 / 3600.0), 1e-12);
    misettel(11, lon, lat, zone, alt, diam);
    EXPECT_EQ(diam, 3.5);
    // No site: row 8, numbers outside the table and -1 give the marks.
    for (int n : {8, 13, -5, -1}) {
        lon = lat = zone = alt = diam = 0;
        misettel(n, lon, lat, zone, alt, diam);
        EXPECT_EQ(lon, -361.0) << n;
        EXPECT_EQ(diam, -1.0) << n;
    }
    lon = 5;
    misettel(0, lon, lat, zone, alt, diam);
    EXPECT_EQ(lon, 5.0);
}

TEST_F(SetTest, SystemIncrementsAndLimits) {
    auto &c = karven_coord;
    c.isyst2 = 6;
    c.isyst1 = 2;
    run("SET SYSTEM Equatorial");
    EXPECT_EQ(c.isyst1, 1);
    EXPECT_EQ(c.isyst2, 1);
    EXPECT_EQ(c.system.view(), "EQUATORIAL");
    int status = 0;
    EXPECT_EQ(run("SET XINC 2", status), "optnSet: Required PIXEL size in X > 0 but system is EQUATORIAL\n");
    EXPECT_EQ(status, 1);
    run("SET XINC -2");
    EXPECT_EQ(c.xinc, 2.0);
    EXPECT_EQ(c.xincsy, -2.0);
    EXPECT_EQ(run("SET XINC 0", status), "optnSet: Only values /= 0 !\n");
    run("SET YINC -3");
    EXPECT_EQ(c.yincsy, -3.0);
    EXPECT_EQ(karven_tdhea.yincas, -3.0);
    run("SET ANGLE MAS");
    EXPECT_EQ(c.unitfact, 0.001);
    run("SET ANGLE SEC");
    EXPECT_EQ(c.units.view(), " arc sec");

    c.xinc = 2;
    c.yinc = 3;
    run("SET LIMITS 1 5 10 2");
    EXPECT_EQ(c.isyst1, 2);
    EXPECT_EQ(c.isyst2, 7);
    EXPECT_EQ(karven_mnmx.ymn, 2.0);
    EXPECT_EQ(c.yincsy, -3.0);
    run("SET LIMITS 5 1 0 1");
    EXPECT_EQ(c.isyst1, 1);
    EXPECT_EQ(c.isyst2, 1);
    EXPECT_EQ(c.xincsy, -2.0);
}

TEST_F(SetTest, DataShapeAndGridValues) {
    auto &r = karven_dasrg;
    auto &d = karven_defs;
    karven_febe.nurps = 2;
    int status = 0;
    EXPECT_EQ(run("SET COLUMNS 0", status), "optnSet: Only values > 0 for COLUMNS !\n");
    run("SET COLUMNS 10");
    run("SET ROWS 5");
    run("SET PLANES 2");
    EXPECT_EQ(r.np, 50);
    EXPECT_EQ(r.nprp, 100);
    EXPECT_EQ(d.nyrp, 10);
    EXPECT_EQ(d.nyt, 20);
    EXPECT_EQ(r.npt, 200);

    // rgValue needs gridded data that hold the element.
    karven_febe.nurps = 1;
    run("SET COLUMNS 3");
    run("SET ROWS 2");
    run("SET PLANES 1");
    d.irg = 1;
    d.lhead = 1;
    data_.assign(1 + 3 * 2, 0.0);
    r.rgs8 = data_;
    r.dimrg = static_cast<std::int32_t>(data_.size());
    EXPECT_EQ(run("SET RGVALUE 0 7", status),
              "optnSet: Only POSITIVE numbers !\noptnSet: Only     2 rows possible\n");
    run("SET RGVALUE 2 2 9");
    EXPECT_EQ(data_[1 + 1 + 3], 9.0);
    r.dimrg = 4;
    EXPECT_EQ(run("SET RGVALUE 3 2 9", status), "optnSet: No gridded data for this element\n");
    EXPECT_EQ(data_[6], 0.0);

    // Edges: the mean of the unblanked neighbours inwards.
    r.dimrg = static_cast<std::int32_t>(data_.size());
    d.bvmn = -1e9 - 1;
    d.bvmx = -1e9 + 1;
    data_ = {0, 1, 2, 4, 5, -1e9, 7};
    r.rgs8 = data_;
    run("SET LEFTEDGE 1 2");
    EXPECT_EQ(data_[1], 3.0);
    EXPECT_EQ(data_[4], 7.0);
    EXPECT_EQ(run("SET RIGHTEDGE 2 2", status).substr(0, 40), "optnSet: Edge and range must be >= 0, >=");

    // The LST ramp, also over one datum.
    std::vector<double> lst(1 + 11);
    r.rgst8 = lst;
    run("SET COLUMNS 11");
    run("SET ROWS 1");
    run("SET LST 1000 2000");
    EXPECT_EQ(lst[1], 1000.0);
    EXPECT_EQ(lst[6], 1500.0);
    EXPECT_EQ(lst[11], 2000.0);
    run("SET COLUMNS 1");
    run("SET LST 500 900");
    EXPECT_EQ(lst[1], 500.0);
    EXPECT_EQ(run("SET LST -1", status), "optnSet: Only values 0 < LST < 24*3600 !\n");
}

TEST_F(SetTest, ReceiverPixels) {
    auto &f = karven_febe;
    run("SET NRPS 5");
    EXPECT_EQ(f.nurps, 5);
    EXPECT_EQ(f.nrrps[4], 5);
    run("SET NURPS 3");
    EXPECT_EQ(f.ndelrps, 2);
    EXPECT_EQ(f.nrdelrps[0], 4);
    EXPECT_EQ(f.nrdelrps[1], 5);
    int status = 0;
    run("SET NRPS 3201", status);
    EXPECT_EQ(status, 999);
    EXPECT_EQ(f.nrps, 5);
    run("SET FLAGS TO 2 FOR DEL");
    EXPECT_EQ(f.rpflags[3], 2);
    EXPECT_EQ(f.rpflags[4], 2);
    f.rpoazas[0] = 0;
    f.rpoazas[1] = 1;
    f.rpoazas[2] = 4;
    EXPECT_EQ(run("SET FLAGS 7 FOR SIM POS"),
              "optnSet: RP    1 &    2 have ~position:    0.000    0.000    1.000    0.000\n");
    EXPECT_EQ(f.rpflags[0], 7);
    EXPECT_EQ(f.rpflags[2], 0);
    run("SET FLAGS 8 FOR SIM POS TOLX 5");
    EXPECT_EQ(f.rpflags[2], 8);
    run("SET FLAGS 1 FOR SIM POS XX 5", status);
    EXPECT_EQ(status, 1);

    // FF BACK rescales unblanked data; a zero flat field leaves them.
    auto &p = karven_dpointers;
    data_ = {1, 2, -1e9, 4, 5};
    p.ds8 = data_;
    p.dimds8 = 5;
    p.nd = 2;
    p.ndrp = 2;
    p.ndt = 4;
    karven_defs.lhead = 1;
    karven_defs.bvmn = -1e9 - 1;
    karven_defs.bvmx = -1e9 + 1;
    f.nurps = 2;
    f.rpff[0] = 2;
    f.rpffd[0] = 1;
    f.rpff[1] = 0;
    f.rpffd[1] = 3;
    run("SET FF BACK");
    EXPECT_EQ(data_, (std::vector<double>{1, 1, -1e9, 4, 5}));
    EXPECT_EQ(f.rpff[0], 1.0);
    EXPECT_EQ(f.rpff[1], 3.0);
    run("SET MASK");
    EXPECT_EQ(karven_mbuf.mbuf, (std::vector<std::int32_t>{0, 1, 0, 0}));
}

TEST_F(SetTest, BeamSizes) {
    auto &t = karven_tdhea;
    karven_coord.unitfact = 60;
    run("SET HPBW 0.2");
    EXPECT_NEAR(t.hpbwmajorigas, 12.0, 1e-12);
    EXPECT_EQ(t.pabeamorigd, 90.0);
    karven_coord.unitfact = 1;
    run("SET HPBW 10 12");
    EXPECT_EQ(t.hpbwminorigas, 10.0);
    EXPECT_EQ(t.hpbwmajorigas, 12.0);
    int status = 0;
    EXPECT_EQ(run("SET RESOLUTION 10 12 14", status), "setRes: Max two arguments allowed\n");
    run("SET SEEING gf", status);
    EXPECT_EQ(status, 3);
    auto &g = karven_glfits;
    g.ngfits = 3;
    g.nngfits = 2;
    g.gffwhmmajas[1] = 12;
    g.gffwhmminas[1] = 10;
    g.gfpad[1] = 40;
    g.gffwhmmajas[2] = 14;
    g.gffwhmminas[2] = 10;
    g.gfpad[2] = 60;
    run("SET SEEING GFITS");
    EXPECT_EQ(t.hpbwx, 13.0);
    EXPECT_EQ(t.hpbwy, 10.0);
    EXPECT_EQ(t.pabeamorigd, 50.0);
}

TEST_F(SetTest, PositionCorrectionAndPrecession) {
    auto &c = karven_coord;
    auto &d = karven_defs;
    c.isyst2 = 1;
    c.isyst1 = 1;
    c.kor = 2;
    c.unitfact = 1;
    c.xprocd = c.yprocd = d.blankv;
    int status = 0;
    EXPECT_EQ(run("SET POSITION CO 3600 0", status), "setProj1: Centre POSITION not defined, nothing to correct\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(c.xprocd, d.blankv);
    EXPECT_EQ(run("SET POSITION 1 2 3 4 5", status), "setProj1: 5 or >8 arguments for POSITION not possible\n");

    c.xprocd = 10;
    c.yprocd = 60;
    c.epochc = 2000;
    c.epocho = 2000;
    const std::string out = run("SET POSITION CO 3600 7.2", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_DOUBLE_EQ(c.xprocd, 11.0);
    EXPECT_DOUBLE_EQ(c.yprocd, 60.002);
    EXPECT_NE(out.find("setProj1: Centre POSITION changed by\n"), std::string::npos) << out;
    EXPECT_NE(out.find("setProj: Centre POSITION (2000.0) set to:2000.0\n"), std::string::npos) << out;
    EXPECT_EQ(c.xpro, 11.0 * 3600.0);
    EXPECT_EQ(c.xprood, 11.0);
    // The matrix takes the centre to (1, 0, 0).
    const double l = 11.0 * std::numbers::pi / 180, b = 60.002 * std::numbers::pi / 180;
    const double v[3] = {std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
    double row0 = 0;
    for (int j = 0; j < 3; ++j) row0 += c.eqdirmat[static_cast<std::size_t>(j)][0] * v[j];
    EXPECT_NEAR(row0, 1.0, 1e-12);

    c.epocho = 2020;
    const std::string out2 = run("SET POSITION CO 0 0", status);
    EXPECT_NE(out2.find("         Precessed to          :2020.0000\n"), std::string::npos) << out2;
    EXPECT_GT(std::fabs(c.xprood - 11.0), 0.1);
}

TEST_F(SetTest, Convolution) {
    auto &cf = karven_cfpar;
    auto &wf = karven_wf;
    cf.nrcv = 2;
    cf.npixper = 900;
    cf.nper = 2;
    bool changed = false, width = false;
    int error = 0;
    karven_test::CaptureStdout cap;
    ASSERT_TRUE(parse("IMAGE", "CONVOLUTION 7"));
    misetcv(cf, wf, changed, width, line_, error);
    EXPECT_EQ(error, 1);
    EXPECT_FALSE(changed);
    error = 0;
    ASSERT_TRUE(parse("IMAGE", "CONVOLUTION 3"));
    misetcv(cf, wf, changed, width, line_, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(cf.npixper, 500);
    EXPECT_EQ(cf.nper, 4);
    struct { const char *line; int error; } rows[] = {
        {"CONVOLUTION 3 /PEDIODS 3", 3}, {"CONVOLUTION 3 /PIXELS 49", 4},   {"CONVOLUTION 3 /WIDTH 0", 5},
        {"CONVOLUTION 3 /WIDTH 10 -1", 6}, {"CONVOLUTION 3 /TYPE 3", 1},
        {"CONVOLUTION 3 /PARAMETERS 1 2 3 4 5 6 7", 1},
    };
    for (const auto &r : rows) {
        error = 0;
        ASSERT_TRUE(parse("IMAGE", r.line)) << r.line;
        misetcv(cf, wf, changed, width, line_, error);
        EXPECT_EQ(error, r.error) << r.line;
    }
    error = 0;
    ASSERT_TRUE(parse("IMAGE", "CONVOLUTION 2 /TYPE 1 /PARAMETERS 0.4 2 0.003 1 2"));
    misetcv(cf, wf, changed, width, line_, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(wf.x0wf[0], 0.4);
    EXPECT_EQ(wf.bwf[0], 0.003);
    error = 0;
    ASSERT_TRUE(parse("IMAGE", "CONVOLUTION 2 /WIDTH 12"));
    misetcv(cf, wf, changed, width, line_, error);
    EXPECT_EQ(cf.wcfyu, 12.0);
    EXPECT_TRUE(width);
    cap.take();

    karven_test::CaptureStdout cap2;
    std::array<double, 6> p{};
    std::int32_t f = 2;
    double w = 10, range = 0;
    misetcv2cfp1(4, f, w, 0, range, -2, p);
    EXPECT_EQ(range, 40.0);
    EXPECT_EQ(p[0], 20.0);
    EXPECT_DOUBLE_EQ(p[1], 10 / (1.6651092223153954 * 2));
    f = 1;
    misetcv2cfp1(4, f, w, 0, range, 4, p);
    EXPECT_EQ(w, 2.0);
    p = {};
    f = 6;
    w = 1;
    misetcv2cfp1(4, f, w, 0, range, 1, p);
    EXPECT_EQ(p[2], 2.0);
    EXPECT_EQ(p[5], 0.003);
    std::array<double, 6> q{};
    std::int32_t fx = 3, fy = 9;
    double wx = 2, wy = 2, rx = 0, ry = 0;
    misetcv2cfp(4, fx, fy, wx, wy, rx, ry, 1, 1, p, q);
    EXPECT_EQ(fy, 6);
    EXPECT_NE(cap2.take().find("          Conv. in Y mcSinc, par."), std::string::npos);
}

TEST_F(SetTest, CoordinatesAndAxes) {
    auto &c = karven_coord;
    karven_dasrg.nx = 11;
    karven_dasrg.ny = 5;
    c.isyst1 = -1;
    c.isyst2 = -1;
    run("SET COORDINATES 6 0 2 1 0 1");
    EXPECT_EQ(c.isyst2, 9);
    EXPECT_EQ(c.xleft, -10.0);
    EXPECT_EQ(c.xright, 10.0);
    c.isyst1 = 1;
    run("SET COORDINATES 6 0 -2 1 0 1");
    EXPECT_EQ(c.xleft, 10.0);
    EXPECT_EQ(karven_mnmx.xmn, -10.0);
    run("SET COORDINATES RE 3 4");
    EXPECT_EQ(c.xref, 3.0);
    EXPECT_EQ(c.xval, 0.0);
    karven_glfits.nngfits = 2;
    karven_glfits.ngfits = 2;
    int status = 0;
    EXPECT_EQ(run("SET COORDINATES VA GF", status),
              "setCoor: Have    2 GFITS in total. You have to specify which one to use\n");
    EXPECT_EQ(status, 15);
    run("SET COORDINATES QQ", status);
    EXPECT_EQ(status, 17);

    double xl = 0, xr = 0, xi = 0, yb = 0, yt = 0, yi = 0, xref = 0, xval = 0, yref = 0, yval = 0;
    misetsizpar2(xl, xr, xi, yb, yt, yi, 1, 5, -2, 1, 5, 3, xref, xval, yref, yval);
    EXPECT_EQ(xl, 5.0);
    EXPECT_EQ(xi, 2.0);
    EXPECT_EQ(yval, 1.0);
}

TEST_F(SetTest, DirectoriesExtensionAndTitle) {
    auto &d = karven_defs;
    run("INDIR data");
    EXPECT_EQ(d.dnin.trimmed(), "data/");
    run("INDIR data/");
    EXPECT_EQ(d.ldnin, 5);
    run("INDIR none");
    EXPECT_EQ(d.ldnin, 0);
    run("DIRECTORY INPUT");
    EXPECT_EQ(d.dnin.trimmed(), "INPUT/");
    EXPECT_EQ(d.dnou.trimmed(), "INPUT/");
    EXPECT_EQ(run("DIRECTORY"),
              "setDir: Current name of INPUT DIR.: INPUT/\nsetDir: Current name of OUTPUT DIR.: INPUT/\n");

    struct { const char *name; int width; int mode; const char *out; int error; } rows[] = {
        {"scan123", 20, 1, "scan123.fits", 0}, {"scan123.old", 20, 1, "scan123.old", 0},
        {"run.b/scan", 20, 1, "run.b/scan.fits", 0}, {"map.dat", 20, 0, "map.fits", 0},
        {"\"a b\"", 20, 1, "\"a b.fits\"", 0}, {"abcdefghijklmnop", 20, 1, "abcdefghijklmnop", 1},
        {"\"abcdefghijklmn\"", 20, 1, "\"abcdefghijklmn\"", 1}, {"abcdefghijklmno", 20, 1, "abcdefghijklmno.fits", 0},
        {"\"abcdefghijklm\"", 20, 1, "\"abcdefghijklm.fits\"", 0},
    };
    for (const auto &r : rows) {
        std::string buf(r.name);
        auto len = static_cast<std::int32_t>(buf.size());
        buf.resize(static_cast<std::size_t>(r.width), ' ');
        int error = 0;
        karven_test::CaptureStdout cap;
        misetext(buf, len, "fits", r.mode, error);
        EXPECT_EQ(buf.substr(0, static_cast<std::size_t>(len)), r.out) << r.name;
        EXPECT_EQ(error, r.error) << r.name;
    }

    auto &t = karven_tdhea;
    t.sourcen = "OrionKL";
    t.nrscan = 42;
    t.datestr = "20200512";
    karven_telescopes.telname = "APEX 12m";
    karven_febe.frontend = "RXA";
    karven_febe.backend = "BEX";
    misettitle();
    EXPECT_EQ(t.title.trimmed(), "OrionKL  042 APEX 12m 20200512 RXA BEX");
    t.sourcen = "  Abcdefg";
    t.nrscan = 12345;
    karven_febe.frontend = "";
    karven_febe.nasrps = 37;
    karven_febe.backend = "BEX";
    misettitle();
    EXPECT_EQ(t.title.trimmed(), "Abcdefg **** APEX 12m 20200512 rec.   37   BEX");
    karven_febe.frontend = "BEX x";
    misettitle();
    EXPECT_EQ(t.title.trimmed(), "Abcdefg **** APEX 12m 20200512 BEX");
}

} // namespace
