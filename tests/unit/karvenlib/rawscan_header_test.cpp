// FITS kind detection and the header readers of raw scans (primary header,
// kind mappers, OMBF-scan), on synthetic raw scans.
#include <gtest/gtest.h>

#include "karven/calibration/rec_focus.h"
#include "karven/calibration/rec_pointing.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "rawscan_fixture.h"

namespace {

using RawHeader = RawScanTest;

bool contains(const std::string &out, const std::string &text) {
    return out.find(text) != std::string::npos;
}

struct Kind {
    int nrtel = -1;
    bool mb = false, td = false, mc = false, tr = false;
    int status = -5;
};

Kind detect(const std::string &path) {
    Kind k;
    migetfitsf(60, path, k.nrtel, k.mb, k.td, k.mc, k.tr, k.status);
    return k;
}

} // namespace

TEST_F(RawHeader, FitsKindOfWriterFiles) {
    auto s = scenario();
    Kind k = detect(write(s));
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.nrtel, 2);
    EXPECT_TRUE(k.mb);
    EXPECT_FALSE(k.td || k.mc || k.tr);
    ASSERT_NE(mifitsfile(60), nullptr); // left open on the unit
    int st = 0;
    mifitsclose(60, st);

    // A time-domain file of the program: OMBFTSVE with NRTDF, even from CREATOR KARVEN.
    s.scan = 2;
    s.creator = "KARVEN 1.0";
    s.defects = {{"set_keyword", {"PRIMARY", "NRTDF", "5"}}};
    k = detect(write(s));
    EXPECT_TRUE(k.td);
    EXPECT_FALSE(k.mb || k.mc);
    mifitsclose(60, st);

    // The program's own file, and an antenna-trace file (no data, a known telescope).
    s.scan = 3;
    s.defects = {{"drop_keyword", {"PRIMARY", "OMBFTSVE"}}};
    k = detect(write(s));
    EXPECT_TRUE(k.mc);
    EXPECT_FALSE(k.tr);
    mifitsclose(60, st);
    s.scan = 4;
    s.creator = "antenna";
    k = detect(write(s));
    EXPECT_TRUE(k.tr);
    EXPECT_EQ(k.status, 0);
    mifitsclose(60, st);

    // An image of another program: none of the four kinds.
    const std::string image = dir_.str() + "/image.fits";
    fitsfile *f = nullptr;
    long axes[2] = {3, 2};
    fits_create_file(&f, image.c_str(), &st);
    fits_create_img(f, FLOAT_IMG, 2, axes, &st);
    fits_write_key_str(f, "TELESCOP", "KRT 40m", "", &st);
    fits_write_key_str(f, "INSTRUME", "TOVA2", "", &st);
    fits_close_file(f, &st);
    ASSERT_EQ(st, 0);
    k = detect(image);
    EXPECT_EQ(k.status, 0);
    EXPECT_FALSE(k.mb || k.td || k.mc || k.tr);
    mifitsclose(60, st);
    EXPECT_EQ(mifitsopencount(), 0);
}

TEST_F(RawHeader, FitsKindRefusals) {
    struct Case {
        std::vector<rawscan::Defect> defects;
        bool privileged;
        int status;
        const char *text;
    };
    const Case cases[] = {
        {{{"set_keyword", {"PRIMARY", "EXTEND", "F"}}},
         false,
         999,
         "getFitsF: DO NOT KNOW this MBFITS !\n          EXTEND is .false. !\n"},
        {{{"drop_keyword", {"PRIMARY", "EXTEND"}}},
         false,
         999,
         "getFitsF: DO NOT KNOW this MBFITS !\n          EXTEND not defined !\n"},
        {{{"drop_keyword", {"PRIMARY", "INSTRUME"}}}, false, 999, "getFitsF: Data not supported\n"},
        {{{"drop_keyword", {"PRIMARY", "INSTRUME"}}}, true, 0, ""},
        {{{"set_keyword", {"PRIMARY", "INSTRUME", "VARNO2"}}}, false, 999, "getFitsF: Data not supported\n"},
        {{{"set_keyword", {"PRIMARY", "INSTRUME", "VARNO2"}}}, true, 0, ""},
        {{{"set_keyword", {"PRIMARY", "TELESCOP", "Arecibo"}}},
         false,
         0,
         "getTelNr: Unknown telescope: arecibo\n"},
    };
    int n = 0;
    for (const auto &c : cases) {
        auto s = scenario();
        s.scan = ++n;
        s.defects = c.defects;
        karven_uid.mcuid1 = c.privileged ? "observer" : "";
        Kind k;
        const std::string path = write(s);
        const std::string out = capture([&] { k = detect(path); });
        EXPECT_EQ(k.status, c.status) << n;
        EXPECT_EQ(out, c.text) << n;
        // A refused file is closed and its unit released.
        EXPECT_EQ(mifitsfile(60) != nullptr, c.status == 0) << n;
        int st = 0;
        mifitsclose(60, st);
    }
    Kind k;
    const std::string out = capture([&] { k = detect(dir_.str() + "/none.fits"); });
    EXPECT_EQ(k.status, 104);
    EXPECT_TRUE(contains(out, "FITSIO Error Status = 104: could not open the named file")) << out;
}

TEST_F(RawHeader, PrimaryHeaderOfAFocusMap) {
    auto s = scenario(10.73);
    s.purpose = "focus";
    s.comments = "focus Y 2 4";
    open(s);
    karven_tdhea.purpose = "old purpose";
    karven_focus.nrfmap = 7;
    int status = 0;
    karven_verbose.verboselevel = 10;
    const std::string out = capture([&] { mcreaombfitshp(status); });
    ASSERT_EQ(status, 0) << out;
    const auto &h = karven_tdhea;
    EXPECT_EQ(karven_telescopes.nrtel, 2);
    EXPECT_EQ(karven_telescopes.telname, "KRT 40m");
    EXPECT_DOUBLE_EQ(h.ombfver, 10.73);
    EXPECT_EQ(h.obstype, "ONTHEFLYMAP");
    EXPECT_EQ(h.nrobstype, 9);
    EXPECT_EQ(h.obsproc, "fMap");
    EXPECT_EQ(karven_focus.focdir, "y");
    EXPECT_EQ(karven_focus.nrfmap, 2);
    EXPECT_EQ(karven_focus.nfmaps, 4);
    EXPECT_EQ(karven_focus.nrfmapo, 7);
    EXPECT_EQ(h.purposeo, "old purpose");
    EXPECT_EQ(h.purposecomm, "focus Y 2 4");
    EXPECT_EQ(h.sourcen, "SYNTH");
    EXPECT_EQ(h.dateobs, "2016-04-22T12:00:00.000");
    EXPECT_EQ(h.datestr, "20160422");
    EXPECT_EQ(karven_utpar.uthour, 12);
    EXPECT_EQ(h.daqvnr, 1); // no DAQVE before 10.77: assumed
    EXPECT_EQ(karven_tova.tvq2run, 8);
    EXPECT_EQ(karven_subspar.nsubscans, 5);
    EXPECT_EQ(karven_subspar.nosubscans, 5);
    EXPECT_EQ(karven_febe.nrps, 4);
    EXPECT_EQ(karven_febe.backend, "TOVA2");
    EXPECT_TRUE(h.tovadata);
    EXPECT_EQ(karven_febe.nrrec, 12);
    EXPECT_DOUBLE_EQ(karven_coord.mjdobs, 57500.5);
    EXPECT_DOUBLE_EQ(karven_coord.jdobs, 2457501.0);
    EXPECT_DOUBLE_EQ(karven_coord.xprocd, 83.633);
    EXPECT_TRUE(contains(out, "reaOMBfitsHP: tvqCryoRrun  0 TVQ2run  8 assume DAQ version  1 source SYNTH\n"))
        << out;
    EXPECT_TRUE(contains(out, "reaombfitshp: obsType ONTHEFLYMAP obsProc fMap nrObsType   9\n")) << out;
    EXPECT_TRUE(contains(out, "febe: backend TOVA2\n")) << out;
}

TEST_F(RawHeader, PrimaryHeaderVersionsAndDaq) {
    // 10.77: DAQVE and TOVARUN read; 10.0: neither, nor PURPOSE.
    auto s = scenario(10.77);
    s.daqve = 2;
    s.tovarun = 31;
    open(s);
    int status = 0;
    std::string out = capture([&] { mcreaombfitshp(status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(karven_tdhea.daqvnr, 2);
    EXPECT_EQ(karven_tova.tvqcryorrun, 31);
    EXPECT_EQ(karven_tova.tvq2run, 19);
    EXPECT_EQ(karven_tdhea.purpose, "none");
    EXPECT_EQ(karven_tdhea.nrobstype, 4);
    EXPECT_TRUE(contains(out, "reaOMBfitsHP: tvqCryoRrun 31 TVQ2run 19 DAQ  2 source SYNTH\n")) << out;

    mifitsunits_reset_for_tests();
    s = scenario(10.0);
    s.scan = 2;
    s.defects = {{"set_keyword", {"PRIMARY", "PURPOSE", "focus"}}};
    open(s);
    karven_tdhea.purpose = "focus";
    status = 0;
    out = capture([&] { mcreaombfitshp(status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(karven_tdhea.purpose, "none"); // not read before 10.73
    EXPECT_EQ(karven_tdhea.purposeo, "focus");
    EXPECT_EQ(karven_tdhea.nrobstype, 4);

    // Before 10.73 the focus-scan table is asked, for the first privileged user only.
    s.backend_token = "X";
    s.date_obs = "2016-03-11T20:00:00.000";
    s.scan = 100;
    for (bool priv : {false, true}) {
        mifitsunits_reset_for_tests();
        open(s);
        karven_defs.fnin = s.file_name();
        karven_defs.lfnin = static_cast<std::int32_t>(s.file_name().size());
        karven_uid.mcuid1 = priv ? "observer" : "";
        karven_focus.nrfmap = 0;
        status = 0;
        out = capture([&] { mcreaombfitshp(status); });
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(karven_tdhea.purpose, priv ? "focus" : "none");
        EXPECT_EQ(karven_tdhea.purposecomm, priv ? "focus y 2 4" : "none");
        EXPECT_EQ(karven_focus.nrfmap, priv ? 2 : 0);
        EXPECT_EQ(karven_tdhea.nrobstype, priv ? 9 : 4);
    }
}

TEST_F(RawHeader, PrimaryHeaderRefusals) {
    each_case(
        {
            {{}, 2, "reaOMBfitsHP: OMBFITS version <10.0 not supported\n", 9.99},
            {{{"set_keyword", {"PRIMARY", "N_OBS", "0"}}}, 5, "reaOMBfitsHP: Don't accept N_OBS =    0 !\n"},
            {{{"set_keyword", {"PRIMARY", "N_OBSP", "-3"}}},
             6,
             "reaOMBfitsHP: Don't accept N_OBSP =   -3 !\n"},
            {{{"set_keyword", {"PRIMARY", "TELESCOP", "APEX 12m"}}},
             1,
             "reaOMBfitsHP: Don't know the format of APEX 12m         data\n"},
            {{{"drop_keyword", {"PRIMARY", "OBJECT"}}},
             202,
             "reaOMBfitsHP: FATAL ! Keyword OBJECT not found in Primary Header\n"},
            {{{"drop_keyword", {"PRIMARY", "DAQVE"}}},
             202,
             "reaOMBfitsHP: FATAL ! Keyword DAQVE not found in Primary Header\n"},
            {{{"drop_keyword", {"PRIMARY", "NUSEFEED"}}},
             202,
             "reaOMBfitsHP: WARNING - keyword NUSEFEED not found in Primary Header\n"},
            {{{"set_keyword", {"PRIMARY", "PURPOSE", "focus"}}, {"drop_keyword", {"PRIMARY", "COMMENTS"}}},
             202,
             "reaOMBfitsHP: FATAL ! Keyword COMMENTS not found in Primary Header\n",
             10.73},
            {{{"set_keyword", {"PRIMARY", "PURPOSE", "focus"}},
              {"set_keyword", {"PRIMARY", "COMMENTS", "focal"}}},
             7,
             "reaOMBfitsHP: COMMENTS is not focus\n",
             10.73},
            {{{"set_keyword", {"PRIMARY", "PURPOSE", "focus"}},
              {"set_keyword", {"PRIMARY", "COMMENTS", "focus w 1 5"}}},
             8,
             "reaOMBfitsHP: FATAL ! Unknown focus dir. w\n",
             10.73},
            {{{"set_keyword", {"PRIMARY", "PURPOSE", "focus"}},
              {"set_keyword", {"PRIMARY", "COMMENTS", "focus z a 5"}}},
             9,
             "reaOMBfitsHP: FATAL ! Focus map number and count must be digits: focus z a 5\n",
             10.73},
            {{{"set_keyword", {"PRIMARY", "PURPOSE", "focus"}},
              {"set_keyword", {"PRIMARY", "COMMENTS", "focus z"}}},
             9,
             "reaOMBfitsHP: FATAL ! Focus map number and count must be digits: focus z\n",
             10.73},
        },
        [&](const rawscan::Scenario &s, std::size_t) { open(s); },
        [](int &status) { mcreaombfitshp(status); });
    // A missing PURPOSE: "none" for both texts, and a map is a map.
    mifitsunits_reset_for_tests();
    auto s = scenario(10.73);
    s.scan = 99;
    s.defects = {{"drop_keyword", {"PRIMARY", "PURPOSE"}},
                 {"drop_keyword", {"PRIMARY", "PROJID"}},
                 {"drop_keyword", {"PRIMARY", "LST"}}};
    open(s);
    int status = 0;
    const std::string out = capture([&] { mcreaombfitshp(status); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(contains(out, "reaOMBfitsHP: Keyword PURPOSE not found in Primary Header !\n")) << out;
    EXPECT_TRUE(contains(out, "reaOMBfitsHP: WARNING - keyword PROJID not found in Primary Header\n")) << out;
    EXPECT_TRUE(contains(out, "reaOMBfitsHP: WARNING - keyword LST not found in Primary Header\n")) << out;
    EXPECT_EQ(karven_tdhea.purposecomm, "none");
    EXPECT_EQ(karven_tdhea.nrobstype, 4);
}

TEST_F(RawHeader, FocusCommentLayouts) {
    const struct {
        const char *comments;
        const char *axis;
        int index, count;
    } rows[] = {{"focus z 2 5", "z", 2, 5},
                {"focusy3", "y", 3, 5},
                {"focusz1", "z", 1, 5},
                {"focus X 1 3", "x", 1, 3}};
    int n = 0;
    for (const auto &r : rows) {
        mifitsunits_reset_for_tests();
        auto s = scenario(10.73);
        s.scan = ++n;
        s.purpose = "focus";
        s.comments = r.comments;
        open(s);
        int status = 0;
        capture([&] { mcreaombfitshp(status); });
        EXPECT_EQ(status, 0) << r.comments;
        EXPECT_EQ(karven_focus.focdir, r.axis) << r.comments;
        EXPECT_EQ(karven_focus.nrfmap, r.index) << r.comments;
        EXPECT_EQ(karven_focus.nfmaps, r.count) << r.comments;
    }
    // "Focus" is not the focus purpose: the comment is kept, not parsed.
    mifitsunits_reset_for_tests();
    auto s = scenario(10.73);
    s.scan = 50;
    s.purpose = "Focus";
    s.comments = "anything";
    open(s);
    karven_focus.nrfmap = 3;
    int status = 0;
    capture([&] { mcreaombfitshp(status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(karven_tdhea.purposecomm, "anything");
    EXPECT_EQ(karven_focus.nrfmap, 3);
    EXPECT_EQ(karven_tdhea.nrobstype, 4);
}

TEST_F(RawHeader, ObservationKinds) {
    struct Row {
        const char *obstype, *source, *purpose;
        int number;
        const char *upper;
    };
    const Row rows[] = {{"onTheFlyMap", "X", "none", 4, "ONTHEFLYMAP"},
                        {"onTheFlyMap", "X", "focus", 9, "ONTHEFLYMAP"},
                        {"tipping", "X", "", 1, "TIPPING"},
                        {"Lissajous", "X", "", 8, "LISSAJOUS"},
                        {"Lissajous", "TIP", "", 1, "LISSAJOUS"},
                        {"MAPPING", "X", "", 4, "MAPPING"},
                        {"DIY", "tipcurve", "", 1, "DIY"},
                        {"pointing", "X", "", 3, "POINTING"},
                        {"onoff", "X", "", 2, "ONOFF"},
                        {"focus", "X", "", 5, "FOCUS"},
                        {"calibrate", "X", "", 6, "CALIBRATE"},
                        {"track", "X", "", 7, "TRACK"},
                        {"raster", "X", "", 4, "RASTER"},
                        {"bolotip", "X", "", 1, "BOLOTIP"}};
    for (const auto &r : rows) {
        karven_text<20> t(r.obstype);
        std::int32_t n = -7;
        miobstype(2, r.source, r.purpose, t, n);
        EXPECT_EQ(n, r.number) << r.obstype;
        EXPECT_EQ(t, r.upper) << r.obstype;
    }
    // An unknown kind is 0 for every user; the main telescope tells of it.
    for (bool priv : {false, true}) {
        karven_uid.mcuid1 = priv ? "observer" : "";
        karven_text<20> t("sightseeing");
        std::int32_t n = 4;
        const std::string out = capture([&] { miobstype(2, "X", "", t, n); });
        EXPECT_EQ(n, 0);
        EXPECT_EQ(out, priv ? "obsType: WARNING - Unknown obsType SIGHTSEEING !\n"
                            : "obsType: Unknown obsType SIGHTSEEING !\n");
    }
    karven_text<20> t("sightseeing");
    std::int32_t n = 4;
    EXPECT_EQ(capture([&] { miobstype(7, "X", "", t, n); }), "");
    EXPECT_EQ(n, 0);

    const std::pair<int, const char *> words[] = {{-1, "image"}, {0, "??????"},  {5, "focus"},  {8, "Lis"},
                                                  {9, "fMap"},   {10, "??????"}, {-2, "??????"}};
    for (const auto &[number, word] : words) {
        karven_text<8> w("xxxxxxxx");
        miobsproc(number, w);
        EXPECT_EQ(w, word) << number;
    }
    std::int32_t sys = 5;
    mictype2syst2("RA---TAN", "DEC--TAN", sys);
    EXPECT_EQ(sys, 1);
    mictype2syst2("GLON-CAR", "GLAT-CAR", sys);
    EXPECT_EQ(sys, 0);
    mictype2syst2("ELON", "ELAT", sys);
    EXPECT_EQ(sys, 0);

    // The camera by its INSTRUME: upper-case TOVA only.
    EXPECT_EQ(capture([] { mifebe("tova2"); }), "FeBe: Accept only TOVA2 data\n");
    EXPECT_FALSE(karven_tdhea.tovadata);
    mifebe("TOVA2  ");
    EXPECT_TRUE(karven_tdhea.tovadata);
    EXPECT_EQ(karven_febe.backend, "TOVA2");
}

TEST_F(RawHeader, ScanHeaderAndSysoffTable) {
    auto s = scenario();
    s.tambient_c = 10.0;
    s.tiptauz = -0.02;
    s.recon = 3;
    s.sysoff = {{"Nasmyth", 3.0, 4.0}, {"horizontalTrue", 1.0, 1.0}, {"projection", 36.0, -72.0}};
    // An extension before OMBF-scan is passed over.
    s.defects = {{"extra_hdu", {"2", "OTHER"}}};
    open(s);
    int status = 0;
    capture([&] { mcreaombfitshp(status); });
    ASSERT_EQ(status, 0);
    karven_febe.nronrpcor = 2;
    int hdu = 0;
    karven_verbose.verboselevel = 9;
    const std::string out = capture([&] { mcreaombfitshs(hdu, status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(hdu, 3);
    const auto &w = karven_weatherpar;
    EXPECT_NEAR(w.tambientk, 283.15, 1e-12);
    EXPECT_EQ(w.tiptauz, 0.0);
    EXPECT_DOUBLE_EQ(w.pambienthpa, 750.0);
    EXPECT_DOUBLE_EQ(w.mjdambient, 57500.5);
    EXPECT_DOUBLE_EQ(karven_utpar.ut1utcs, 0.05);
    EXPECT_DOUBLE_EQ(karven_telescopes.teldiamm, 30.0);
    EXPECT_EQ(karven_tdhea.nrscan, 17);
    EXPECT_EQ(karven_tdhea.obsid, "synth");
    EXPECT_EQ(karven_sr.swtchmode, "totalPower");
    EXPECT_NEAR(karven_pointing.rxhorias, 2.0e-5 * 206264.80624709636, 1e-9);
    EXPECT_NEAR(karven_pointing.colstar, 2.0e-6 * 206264.80624709636, 1e-9);
    EXPECT_DOUBLE_EQ(karven_pointing.mjdp4p5corinc, 57499.0);
    EXPECT_DOUBLE_EQ(karven_focus.sfcz, -1.5);
    EXPECT_EQ(karven_febe.nronrp, 2);
    EXPECT_TRUE(contains(out, "reaOMBfitsHS: ON RP #    3 correcting to    2\n")) << out;
    EXPECT_TRUE(contains(out, "reaOMBfitsHSsysOff: Cannot use SYSOFF horizontalTrue\n")) << out;
    EXPECT_NEAR(karven_coord.xoffnasmas, 3.0, 1e-4);
    EXPECT_NEAR(karven_coord.yoffnasmas, 4.0, 1e-4);
    EXPECT_NEAR(karven_coord.xoffprojas, 36.0, 1e-4);
    // The projection offset moves the source position.
    EXPECT_NEAR(karven_coord.xprocd, 83.633 + 0.01, 1e-7);
    EXPECT_NEAR(karven_coord.yprocd, 22.0145 - 0.02, 1e-7);
    EXPECT_EQ(karven_subspar.nrlsubscan, 5);
    EXPECT_TRUE(contains(out, "reaombfitshs: UT1UTC  0.05000 seconds\n")) << out;
}

TEST_F(RawHeader, ScanHeaderRefusalsAndWarnings) {
    each_case(
        {
            {{{"set_keyword", {"OMBF-scan", "UT1UTC", "0.0"}}}, 1, "reaOMBfitsHS: Don't have UT1UTC !\n"},
            {{{"set_keyword", {"OMBF-scan", "TELSIZE", "30.1"}}},
             1,
             "reaOMBfitsHS: Don't accept the KRT 40m diameter  30.10\n"},
            {{{"set_keyword", {"OMBF-scan", "TELSIZE", "30.05"}}}, 0, ""},
            {{{"set_keyword", {"OMBF-scan", "SWTCHMOD", "wobblerSwitching"}}},
             1,
             "reaOMBfitsHS: FATAL ! SWTCHMOD=wobblerSwitching not supported for TOVA2 !\n"},
            {{{"drop_keyword", {"OMBF-scan", "P7COR"}}}, 202, "reaOMBfitsHS: Keyword P7COR not found !\n"},
            {{{"drop_keyword", {"OMBF-scan", "EQUINOX"}}},
             202,
             "reaOMBfitsHS: Keyword Equinox not found !\n"},
            {{{"drop_keyword", {"OMBF-scan", "TELSIZE"}}}, 1, "reaOMBfitsHS: Keyword TELSIZE not found !\n"},
            {{{"rename_column", {"OMBF-scan", "SYSOFF", "SYSTEM"}}},
             1,
             "reaOMBfitsHS: Unknown keyword SYSTEM in table OMBF-scan !\n"},
            {{{"set_cell", {"OMBF-scan", "SYSOFF", "1", "equatorial"}}},
             4,
             "reaOMBfitsHSsysOff: Cannot use SYSOFF equatorial\n"},
            // A date of the corrections that does not convert is refused at once.
            {{{"set_keyword", {"OMBF-scan", "DATE-INC", "2016-13-40T00:00:00"}}},
             2,
             "reaOMBfitsHS: FATAL ! Can't convert DATE-INC = 2016-13-40T00:00:00\n"},
            // Weather dates that do not convert are warned of, and the read goes on.
            {{{"set_keyword", {"OMBF-scan", "DATE-WEA", "yesterday"}}},
             0,
             "reaOMBfitsHS: WARNING - Can't convert DATE-WEA = yesterday\n"},
            {{{"drop_keyword", {"OMBF-scan", "TAMBIENT"}}, {"drop_keyword", {"OMBF-scan", "POLEX"}}},
             0,
             "reaOMBfitsHS: WARNING - Keyword TAMBIENT not found !\n"},
            {{{"drop_keyword", {"OMBF-scan", "DATE-WEA"}}},
             0,
             "reaOMBfitsHS: WARNING - Keyword DATE-WEA not found\n"},
            {{{"set_keyword", {"OMBF-scan", "SITELONG", "-3.3987"}}}, 0, "reaOMBfitsHS: have telLong"},
        },
        [&](const rawscan::Scenario &s, std::size_t) {
            karven_telescopes.teldiamm = 30.0;
            karven_telescopes.tellond = -3.3987563888888889;
            open(s);
            int status = 0;
            capture([&] { mcreaombfitshp(status); });
            ASSERT_EQ(status, 0);
        },
        [](int &status) {
            int hdu = 0;
            mcreaombfitshs(hdu, status);
        },
        [](std::size_t k) {
            if (k == 11) { // no TAMBIENT: 273.15 K; no POLEX: 0
                EXPECT_DOUBLE_EQ(karven_weatherpar.tambientk, 273.15);
            }
        });
    EXPECT_NEAR(karven_telescopes.tellond, -3.3987, 1e-12); // the file's site
}

TEST_F(RawHeader, EquinoxForms) {
    // 2000.0 is an epoch, a value of the observation's MJD is an MJD, 0 the epoch of the observation.
    for (double equinox : {2000.0, 57500.5, 0.0}) {
        mifitsunits_reset_for_tests();
        auto s = scenario();
        s.scan = static_cast<int>(equinox) + 1;
        s.equinox = equinox;
        open(s);
        int status = 0, hdu = 0;
        capture([&] { mcreaombfitshp(status); });
        karven_coord.epocho = 2016.3;
        karven_coord.jdc = 0.0;
        const std::string out = capture([&] { mcreaombfitshs(hdu, status); });
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(contains(out, "not available in this build")) << out;
        if (equinox == 57500.5) {
            EXPECT_DOUBLE_EQ(karven_coord.jdc, 2457501.0);
            EXPECT_NEAR(karven_coord.epochc, 2000.0 + (2457501.0 - 2451545.0) / 365.242198781, 1e-12);
        } else {
            EXPECT_DOUBLE_EQ(karven_coord.epochc, equinox == 0.0 ? 2016.3 : 2000.0);
            EXPECT_NEAR(karven_coord.jdc, equinox == 0.0 ? 2451545.0 + 16.3 * 365.242198781 : 2451545.0, 1e-8);
        }
    }
}
