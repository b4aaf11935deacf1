// SELECT on the input list (criteria, reports, refusals, the position box), the selection of
// data positions, EXCLUDE BLANK, DROP, APPEND, INITIALIZE and LIST.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "karven/buffers/list_variables.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/data/select.h"
#include "karven/core/data/ts_buffers.h"
#include "karven/core/handlers.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_lun.h"
#include "karven/core/rec_status.h"
#include "karven/analysis/rec_rmspar.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_tdhea.h"
#include "data_fixture.h"
#include "system/lun.h"

namespace {

struct SelectTest : DataTest {
    std::string run(const std::string &words, void (*handler)(const std::string &, int &), int &error) {
        parse(words);
        error = 0;
        return output([&] { handler(line_, error); });
    }
    std::string select(const std::string &words, int &error) { return run("SELECT " + words, miselinlist, error); }
    void five() {
        append({.file = "mars-1.fits", .source = "MARS", .projid = "PRJ-0102", .procedure = "otf", .lambda = "1.20",
                .lense = "ABCDEFGHIJ", .jd = 2455000.5, .elevation = 10, .beamsep = 30, .rms = 0.4, .humidity = 40,
                .nrps = 117, .ny = 3});
        append({.file = "mars2-2019.fits", .source = "MARS2", .projid = "AB", .procedure = "o-o", .lambda = "K",
                .jd = 2455001.5, .elevation = 20, .beamsep = 45, .rms = 0.5, .humidity = 50, .nrps = 100, .ny = 4});
        append({.file = "venus.fits", .source = "VENUS", .procedure = "skydip", .lambda = "2.0", .jd = 2455002,
                .elevation = 30, .beamsep = 60, .rms = 0.6, .nrps = 64, .ny = 5});
        append({.file = "marsx.fits", .source = "MARSX", .procedure = "poi", .lambda = "J", .jd = 2455003,
                .elevation = 40, .beamsep = 90, .nrps = 117, .nx = 12, .ny = 6});
        append({.file = "ngc.fits", .source = "NGC1068", .projid = "PRJ-9", .lambda = "xyz", .jd = 2455004,
                .elevation = 50, .rotation = 15, .system = 0, .nrps = 200, .ny = 7});
    }
};

}  // namespace

TEST_F(SelectTest, CriteriaKeepTheirEntriesInOrder) {
    struct {
        const char *words;
        std::vector<std::string> kept;
        const char *report;
    } rows[] = {
        {"BEAM 30 60", {"mars-1.fits", "mars2-2019.fits", "venus.fits"},
         "selInList:    3 OBJECTS with BEAM SEPARATION from      30.0000 to\n            60.0000 selected\n"},
        {"BEAM 45", {"mars2-2019.fits"},
         "selInList:    1 OBJECTS with BEAM SEPARATION from      45.0000 to\n            45.0000 selected\n"},
        {"MARS*", {"mars-1.fits", "mars2-2019.fits", "marsx.fits"},
         "selInList:    3 OBJECTS with NAME(s) MARS*,  selected\n"},
        {"MARS MARS*", {"mars-1.fits", "mars2-2019.fits", "marsx.fits"},
         "selInList:    3 OBJECTS with NAME(s) MARS , MARS*,  selected\n"},
        {"MARS", {"mars-1.fits"}, "selInList:    1 OBJECTS with NAME(s) MARS ,  selected\n"},
        {"*", {"mars-1.fits", "mars2-2019.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "selInList:    5 OBJECTS with NAME(s) *,  selected\n"},
        {"W3OH ELEVATION 10 20", {"mars-1.fits", "mars2-2019.fits"},
         "selInList:    2 OBJECTS with ELEVATIONs from 10.0000 to 20.0000 selected\n"},
        {"NO MARS VENUS", {"mars2-2019.fits", "marsx.fits", "ngc.fits"},
         "selInList:    3 OBJECTS EXCEPT MARS , VENUS ,  selected\n"},
        {"NAMES 2019", {"mars2-2019.fits"}, "selInList:    1 OBJECTS with file NAME(s) 2019,  selected\n"},
        {"PROJID PRJ", {"mars-1.fits", "ngc.fits"}, "selInList:    2 OBJECTS with PROJID(s) PRJ,  selected\n"},
        {"TYPE OO SCAN", {"mars2-2019.fits", "marsx.fits"}, "selInList:    2 OBJECTS with TYPE(s) o-o, poi,  selected\n"},
        {"SUBSCANS EVEN", {"mars2-2019.fits", "marsx.fits"}, "selInList:    2 OBJECTS with EVEN SUBSCANS selected\n"},
        {"SUBSCANS 4 5", {"mars2-2019.fits", "venus.fits"},
         "selInList:    2 OBJECTS with SUBSCANS from    4 to    5 selected\n"},
        {"ROTATION", {"ngc.fits"}, "selInList:    1 OBJECTS with ROTATIONs selected\n"},
        {"MJD 55000 55001", {"mars-1.fits", "mars2-2019.fits"},
         "selInList:    2 OBJECTS with MJD from 55000.0000 to 55001.0000 selected\n"},
        {"LAMBDA K", {"mars2-2019.fits"}, "selInList:    1 OBJECTS with LAMBDA K selected\n"},
        {"LAMBDA J", {"mars-1.fits", "marsx.fits"}, "selInList:    2 OBJECTS with LAMBDA J selected\n"},
        {"LAMBDA 1.2", {"mars-1.fits"}, "selInList:    1 OBJECTS with LAMBDA from  1.20000     to  1.20000\n           selected\n"},
        {"RMS < 0.5", {"mars-1.fits", "marsx.fits", "ngc.fits"},
         "selInList:    3 OBJECTS with RMS <   5.0000000E-01 selected\n"},
        {"SYSTEM GAL", {"ngc.fits"}, "selInList:    1 OBJECTS with SYSTEM GAL selected\n"},
        {"HA 2 LST 0", {"mars-1.fits", "mars2-2019.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "selInList:    5 OBJECTS within HA  2.000 from LST 0.000 selected\n"},
        {"HUMIDITY 0.1 0.1", {}, "selInList: No OBJECTS with HUMIDITY from     0.1000 to     0.1000 selected\n"},
    };
    for (const auto &r : rows) {
        karven_obslist.nobsin = 0;
        five();
        int error = 0;
        EXPECT_EQ(select(r.words, error), r.report) << r.words;
        EXPECT_EQ(files(), r.kept.empty() ? files() : r.kept) << r.words;
        EXPECT_EQ(error, r.kept.empty() ? 8 : 0) << r.words;
    }
}

TEST_F(SelectTest, NothingKeptLeavesTheListWithoutItsVariables) {
    five();
    int error = 0;
    midefvarol(error);
    EXPECT_EQ(select("BEAM 60 30", error),
              "selInList: No OBJECTS with BEAM SEPARATION from      60.0000 to\n            30.0000 selected\n");
    EXPECT_EQ(error, 8);
    EXPECT_EQ(karven_obslist.nobsin, 5);
    EXPECT_FALSE(variable_exists("olNrps"));
    // Kept entries: the variables follow the shorter list.
    EXPECT_EQ(select("NRPS 117", error), "selInList:    2 OBJECTS with NRPs from  117 to  117 selected\n");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(karven_obslist.olsourname[1], "MARSX");
    EXPECT_TRUE(variable_exists("olNrps"));
}

TEST_F(SelectTest, RefusalsChangeNothing) {
    five();
    std::string ten;
    for (int k = 0; k < 10; ++k) ten += " N" + std::to_string(k);
    struct {
        std::string words;
        const char *report;
        int code;
    } rows[] = {
        {ten.substr(1), "selInList: Only 9 OBJECT NAMEs possible\n", 5},
        {"BEAM 30 60 /RANGE 1 2", "selInList: Option RANGE is invalid in this context\n", 1},
        {"SUBSCANS FOO", "selInList: Don't understand: FOO\n", 1},
        {"LAMBDA K 2", "selInList: Only one LAMBDA NAME possible\n", 2},
        {"RMS LT 0.5", "selInList: Don't understand: LT\n", 1},
        {"SYSTEM G", "selInList: Unknown SYSTEM G\n", 1},
        {"HA 2", "selInList: LST not defined\n", 3},
        {"ONRP", "selInList: Number of RPs not defined\n", 3},
        {"TYPE", "selInList: Type NAME not defined\n", 4},
        {"INSIDE 10 20 30", nullptr, 999},
    };
    int error = 0;
    midefvarol(error);
    for (const auto &r : rows) {
        const std::string out = select(r.words, error);
        if (r.report != nullptr) {
            EXPECT_EQ(out, r.report) << r.words;
        }
        EXPECT_EQ(error, r.code) << r.words;
        EXPECT_EQ(karven_obslist.nobsin, 5) << r.words;
        EXPECT_TRUE(variable_exists("olNrps")) << r.words;
    }
}

TEST_F(SelectTest, ALambdaStopKeepsTheListAndItsVariables) {
    five();
    karven_obslist.ollambdastr[3] = "";
    int error = 0;
    const std::string out = select("LAMBDA 1 3", error);
    EXPECT_EQ(out, "selInList: Status =    5\n");
    EXPECT_EQ(error, 5);
    EXPECT_EQ(karven_obslist.nobsin, 5);
    EXPECT_EQ(files()[0], "mars-1.fits");
    EXPECT_TRUE(variable_exists("olNrps"));
}

TEST_F(SelectTest, ABoxKeepsItsBorderAndTheSkydips) {
    five();
    auto &l = karven_obslist;
    // Galactic data about (10, 0): offsets of 60" and 61" in x.
    karven_defs.irdat = 1;
    karven_coord.isyst2 = 0;
    karven_coord.xprocd = 10, karven_coord.yprocd = 0, karven_coord.paprocd = 0;
    const double pos[5][2] = {{10 + 59.999 / 3600, 0}, {10 + 61.0 / 3600, 0}, {50, 50}, {10, -30.0 / 3600}, {10, 0}};
    for (std::size_t j = 0; j < 5; ++j) l.olxposcd[j] = pos[j][0], l.olyposcd[j] = pos[j][1], l.olisyst2[j] = 0;
    int error = 0;
    select("INSIDE 60", error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"mars-1.fits", "venus.fits", "marsx.fits", "ngc.fits"}));
    l.nobsin = 0;
    five();
    for (std::size_t j = 0; j < 5; ++j) l.olxposcd[j] = pos[j][0], l.olyposcd[j] = pos[j][1];
    const std::string out = select("OUTSIDE 60", error);
    EXPECT_EQ(files(), (std::vector<std::string>{"mars2-2019.fits", "venus.fits"}));
    EXPECT_EQ(out, "selInList:    2 OBJECTS with POSITIONS outside  10   1  0.00 to   9  59  0.00\n"
                   "           in X and   0  -1  0.00 to   0   1  0.00 in Y selected\n");
    EXPECT_EQ(select("INSIDE -60 30", error), std::string("selInList: inside\n") + " selInList: iArg           1 nArg           3\n"
              "selInList: not polygon\n selInList: iArg           2 nArg           3\n"
              " selInList: for x2 iOpt           0 iArg           3 nArg           3\nselInList: RANGE in X < 0 ?!\n");
    EXPECT_EQ(error, 6);
    karven_coord.yprocd = 95;
    select("OUTSIDE 60", error);
    EXPECT_EQ(error, 5);
}

TEST_F(SelectTest, DataPositionsAreCompactedInPlace) {
    std::vector<double> x{100, 1, 2, 3, 4, 5}, y{100, 0, 9, 0, 9, 0};
    std::int32_t e = 6;
    int error = 0;
    const std::string out = output([&] { miselposrange(x, y, 1, e, 0, 10, 0, 1, error); });
    EXPECT_EQ(e, 4);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(std::vector<double>(x.begin(), x.begin() + 4), (std::vector<double>{100, 1, 3, 5}));
    EXPECT_EQ(out.substr(0, 40), "selPos:           3 positions selected w");
    e = 4;
    output([&] { miselposrange(x, y, 1, e, 50, 60, 0, 1, error); });
    EXPECT_EQ(e, 1);
    EXPECT_EQ(error, 1);
    // No polygon: nothing is inside, everything outside; no error either way.
    error = 0;
    e = 4;
    std::vector<double> x2{1, 2, 3, 4}, y2{1, 2, 3, 4};
    EXPECT_EQ(output([&] { miselposp(x2, y2, 0, e, true, error); }), "selPosP: No positions selected inside the polygon\n");
    EXPECT_EQ(e, 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(output([&] { miselposp(x2, y2, 0, e, true, error); }), "selPosP: Don't have any data\n");
    EXPECT_EQ(error, 1);
}

TEST_F(SelectTest, SelectCommandDispatchAndTail) {
    int error = 0;
    EXPECT_EQ(run("SELECT", mioptnselect, error), "optnSelect: Don't know what to select\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(run("SELECT XY BOX", mioptnselect, error), "optnSelect: Can't select XY BOX\n");
    EXPECT_EQ(run("SELECT SP 3", mioptnselect, error), "optnSelect: Don't have any SPECTRA !\n");
    five();
    karven_coord.unitfact = 0;
    run("SELECT BEAM 30 45", mioptnselect, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(karven_obslist.nobsin, 2);
    EXPECT_EQ(karven_coord.unitfact, 1.0);
}

TEST_F(SelectTest, ExcludeBlankCompactsPositionsWithTheirSignals) {
    auto &t = karven_dasts;
    auto &d = karven_defs;
    const double b = d.blankv;
    int error = 0;
    mialloctss8(0, 5, error);
    for (auto q : {&karven_ts_x8, &karven_ts_y8, &karven_ts_st8})
        karven_ts_allocate(*q, "t", 0, "", false, 0, 5, error);
    ASSERT_EQ(error, 0);
    const double s[5] = {1, b, 3, b, 5};
    for (std::size_t i = 0; i < 5; ++i) t.tss8[i] = s[i], t.tsx8[i] = 10.0 + i, t.tsy8[i] = 20.0 + i, t.tsst8[i] = i;
    t.nxy = t.nxyrp = t.nxyt = 5;
    karven_dasrg.nz = 1;
    karven_febe.nurps = 1;
    d.irg = 0;
    run("EXCLUDE BLANKS", mioptnexcl, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t.nxyt, 3);
    EXPECT_EQ((std::vector<double>{t.tsx8[0], t.tsx8[1], t.tsx8[2]}), (std::vector<double>{10, 12, 14}));
    EXPECT_EQ((std::vector<double>{t.tsy8[0], t.tsy8[1], t.tsy8[2]}), (std::vector<double>{20, 22, 24}));
    EXPECT_EQ(t.tsst8[2], 4);
    EXPECT_EQ(run("EXCLUDE", mioptnexcl, error), "optnExcl: Don't know how to EXCLUDE\n");
}

TEST_F(SelectTest, ExcludeBlankOfGriddedDataHandsTheValuesToTheTimeSeries) {
    auto &rg = karven_dasrg;
    auto &d = karven_defs;
    karven_allocate(rg.dasrgs8, 100);
    rg.rgs8 = std::span<double>(rg.dasrgs8.data(), 100);
    for (int i = 0; i < 100; ++i) rg.rgs8[static_cast<std::size_t>(i)] = i % 15 == 0 ? d.blankv : i;
    rg.dimrg = 100, rg.npt = 100, rg.nx = rg.ny = 10;
    d.irg = 1;
    d.lhead = 0;
    int error = 0;
    run("EXCLUDE BLANK", mioptnexcl, error);
    EXPECT_EQ(error, 0);
    const auto &t = karven_dasts;
    EXPECT_EQ(t.nxy, 93);
    EXPECT_EQ(t.nxyt, 93);
    EXPECT_EQ(t.dims, 100);
    EXPECT_EQ(rg.dimrg, 0);
    EXPECT_EQ(d.irg, 0);
    ASSERT_EQ(t.tss8.size(), 100u);
    EXPECT_EQ(t.tss8[0], 1);
    EXPECT_EQ(t.tss8[92], 99);
}

TEST_F(SelectTest, DropAppendAndInitialize) {
    parse("DROP");
    bool e = false;
    EXPECT_EQ(output([&] { mioptndrop(line_, e); }), "optnDrop: DROP WHAT ?\n");
    EXPECT_TRUE(e);
    EXPECT_EQ(karven_status.stat, -1);
    parse("DROP RPWEIGHTS");
    e = false;
    EXPECT_EQ(output([&] { mioptndrop(line_, e); }), "optnDrop: Don't understand: DROP RPWEIGHTS\n");
    karven_defs.irg = 1;
    parse("DROP GRID");
    e = false;
    mioptndrop(line_, e);
    EXPECT_FALSE(e);
    EXPECT_EQ(karven_defs.irg, 0);
    EXPECT_EQ(karven_reaopt.nrfin, 1);

    int status = 0;
    karven_defs.irdat = -1;
    EXPECT_EQ(run("APPEND PHOT", miappend, status), "append: Read or create the data first\n");
    karven_defs.irdat = 1;
    EXPECT_EQ(run("APPEND PHOT", miappend, status), "append: OPEN the column file first\n");
    EXPECT_EQ(status, 1);
    const auto file = std::filesystem::temp_directory_path() / ("karven_append_" + std::to_string(::getpid()));
    ASSERT_EQ(zib_open(karven_lun.luncol, file.string(), "UNKNOWN", false), 0);
    karven_defs.fnin = "m51.fits";
    karven_defs.lfnin = 8;
    karven_tdhea.hpbwx = karven_tdhea.hpbwy = 10;
    karven_coord.xinc = karven_coord.yinc = 2;
    karven_rmspar.drms = 0.25;
    run("APPEND PHOT", miappend, status);
    run("APPEND DAOFID", miappend, status);
    EXPECT_EQ(status, 0);
    karven_defs.fnin = "a;rm -rf x.fits";
    karven_defs.lfnin = 15;
    EXPECT_EQ(run("APPEND PHOT", miappend, status),
              "append: Can't use this file name in a command line: a;rm -rf x.fits\n");
    zib_close_one(karven_lun.luncol);
    std::ifstream in(file);
    std::string l1, l2, l3;
    std::getline(in, l1), std::getline(in, l2);
    EXPECT_EQ(l1, "phot m51.fits m51.coo.1 m51.mag.1 ");
    EXPECT_EQ(l2, "daofind m51.fits m51.coo.1 fwhmpsf=5.000E+00 sigma=2.500E-01");
    EXPECT_FALSE(std::getline(in, l3));
    std::filesystem::remove(file);

    five();
    karven_obslist.olndcrps[2] = 1;
    karven_obslist.olsktau[2] = 0.5;
    EXPECT_EQ(run("INITIALIZE INLIST", miinit, status), "init: INPUT LIST initialized\n");
    EXPECT_EQ(karven_obslist.nobsin, 0);
    EXPECT_EQ(karven_obslist.olsktau[2], 0);
    EXPECT_EQ(karven_obslist.olskratio[2][0], static_cast<float>(karven_defs.blankv));
    EXPECT_EQ(run("INITIALIZE X", miinit, status), "init: X not defined\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(run("INITIALIZE FOO", miinit, status), "init: Can't InitIALIZE FOO\n");
    EXPECT_EQ(run("INITIALIZE GFITS HEADER", miinit, status), "");
    EXPECT_EQ(status, 0);
}

TEST_F(SelectTest, ListPrintsPagesAndSpecialLists) {
    int status = 0;
    EXPECT_EQ(run("LIST", miprlist, status), "prList: Input LIST is empty\n");
    append({.file = "okea40m-xyz-20100101s12-omb.fits", .source = "ABCDEFGHIJKL", .procedure = "otf", .lambda = "1.2",
            .date = "20100101", .jd = 2455197.5, .lst = 7200, .elevation = 45});
    append({.file = "ab.fits", .source = "SKY", .procedure = "skydip", .jd = 2455198.5, .lst = 0, .ndc = 1});
    karven_obslist.olsktauerr[1] = 0.1f;
    karven_obslist.olsktau[1] = 0.5f;
    karven_obslist.olskratio[1][0] = 1.5f;
    EXPECT_EQ(run("LIST IN", miprlist, status),
              "prList: List of INPUT observations, page 1\n"
              "    1 ABCDEFGHIJK1.2    20100101 55197.0000  2.0000 45.00 o xyz-20100101s12-omb.fits\n"
              "    2 SKY        ------ -------- 55198.0000  0.0000 0.500 +/- 0.100 at 1.500\n"
              "  #  object     lambda   date      MJD       LST    elev obsp   file\n");
    EXPECT_EQ(run("LIST 4", miprlist, status),
              "prList: List of INPUT observations, page 4\n"
              "    2 SKY        ------ -------- 55198.0000  0.0000 0.500 +/- 0.100 at 1.500\n"
              " #  object    #   #    centre position         ofsets  cent. pos. from offs.\n"
              "list        seq. exp.                        (\")  (\")\n");
    EXPECT_EQ(run("LIST RMS PROJID", miprlist, status).substr(0, 21), "prList: List of RMS:\n");
    EXPECT_EQ(run("LIST 5", miprlist, status), "prList: Only pages 1 to 4 possible\n");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(run("LIST OUT 2", miprlist, status), "prList: No arguments allowed for OUTPUT LIST\n");
    EXPECT_EQ(status, 999);
    EXPECT_EQ(run("LIST FOO", miprlist, status), "prList: Can't list FOO\n");
}
