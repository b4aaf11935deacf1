// The observation list: appending entries, copying and exchanging them, finding one by file
// name, growth of the arrays, and the list's interpreter variables.
#include <gtest/gtest.h>

#include "interpreter/core/dispatch.h"
#include "karven/buffers/list_variables.h"
#include "data_fixture.h"

namespace {

struct ObsListTest : DataTest {
    karven_obslist_t &l = karven_obslist;
    static std::size_t at(int entry) { return static_cast<std::size_t>(entry - 1); }
};

}  // namespace

TEST_F(ObsListTest, AnEntryTakesTheStagingValues) {
    append({.file = "  data/s1.fits  ", .source = "MARS", .projid = "PRJ-0102", .procedure = "skydipXY",
            .lambda = "", .lense = "", .date = "20131124", .jd = 2456620.5, .lst = 3600, .humidity = 45.5,
            .ndc = 2});
    ASSERT_EQ(l.nobsin, 1);
    EXPECT_EQ(l.olnrobj[0], 1);
    EXPECT_EQ(l.olfnin[0], "data/s1.fits");
    EXPECT_EQ(l.olobsproc[0], "skydip");
    EXPECT_EQ(l.ollambdastr[0], "----------");
    EXPECT_EQ(karven_entryol.lambdastrol, "----------");  // the staging record changes too
    EXPECT_EQ(l.ollensestr[0], "----------");
    EXPECT_EQ(l.oldatestr[0], "20131124");
    EXPECT_EQ(l.oldate[0], 2347);
    EXPECT_EQ(l.oljd[0], 2456620.5);
    EXPECT_EQ(l.olhumidity[0], 45.5f);
    EXPECT_EQ(l.olndcrps[0], 2);
    // Dates: the key is year + 31 (month - 1) + day, or 0 for a date that cannot be read.
    struct {
        const char *date, *text;
        double key;
    } rows[] = {{"2013112", "--------", 0}, {"--------", "--------", 0}, {"20130201", "20130201", 2045},
                {"20140131", "20140131", 2045}, {"2013AB24", "2013AB24", 0}};
    for (const auto &r : rows) {
        append({.date = r.date});
        EXPECT_EQ(l.oldatestr[at(l.nobsin)], r.text) << r.date;
        EXPECT_EQ(l.oldate[at(l.nobsin)], r.key) << r.date;
    }
}

TEST_F(ObsListTest, TheListGrowsToItsCapacityAndNoFurther) {
    // A full list without 400,000 appends: the count alone says where the next entry goes.
    ASSERT_TRUE(karven_obslist_room_in(karven_max_obslist));
    l.nobsin = 9998;
    EXPECT_EQ(output([] { append({}); }), "");
    EXPECT_EQ(output([] { append({}); }), "listEntry: So far loaded 10000 observations\n");
    l.nobsin = 19999;
    EXPECT_EQ(output([] { append({}); }), "listEntry: So far loaded 20000 observations\n");
    l.nobsin = karven_max_obslist - 1;
    EXPECT_EQ(output([] { append({.file = "last.fits"}); }), "listEntry: So far loaded 400000 observations\n");
    EXPECT_EQ(l.nobsin, karven_max_obslist);
    EXPECT_EQ(l.olfnin[at(karven_max_obslist)], "last.fits");
    int error = 0;
    EXPECT_EQ(output([&] { milistentry(false, "more.fits", error); }), "listEntry: inList is full\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(l.nobsin, karven_max_obslist);
    EXPECT_FALSE(karven_obslist_room_in(karven_max_obslist + 1));
}

TEST_F(ObsListTest, NewSlotsHoldTheClearedValues) {
    EXPECT_EQ(l.capacity_in(), 0u);
    append({});
    ASSERT_GE(l.capacity_in(), 1u);
    ASSERT_TRUE(karven_obslist_room_in(10));
    EXPECT_EQ(l.oljd[9], 2399999.5);
    EXPECT_EQ(l.ollst[9], -3600);
    EXPECT_EQ(l.olisyst2[9], -1);
    EXPECT_EQ(l.oltambientk[9], -1000.0f);
    EXPECT_EQ(l.olsourname[9], "------------");
    EXPECT_GE(l.olfnou.size(), 10u);
}

TEST_F(ObsListTest, TheOffListKeepsNamesAndDates) {
    karven_entryol.jdool = 2450000.25;
    int error = 0;
    milistentry(true, "  off1.fits", error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(l.nobsof, 1);
    EXPECT_EQ(l.olfninof[0], "off1.fits");
    EXPECT_EQ(l.oljdof[0], 2450000.25);
    EXPECT_EQ(l.nobsin, 0);
    l.nobsof = karven_max_obslist;
    EXPECT_EQ(output([&] { milistentry(true, "x", error); }), "listEntry: OFF List is full\n");
    EXPECT_EQ(error, 1);
}

TEST_F(ObsListTest, CopiesAndExchangesMoveWholeEntriesButTheirNames) {
    append({.file = "a", .source = "A", .projid = "PRJ-0102", .jd = 1, .ndc = 2});
    append({.file = "b", .source = "B", .projid = "AB", .jd = 2, .ndc = 4});
    for (int k = 0; k < 4; ++k) {
        l.olskratio[0][static_cast<std::size_t>(k)] = 10.0f + static_cast<float>(k);
        l.olskcal[1][static_cast<std::size_t>(k)] = 20.0f + static_cast<float>(k);
    }
    l.olxcposcd[0] = 7;
    miexolentry(1, 2);
    EXPECT_EQ(l.olprojid[0].view(), "AB      ");
    EXPECT_EQ(l.olprojid[1].view(), "PRJ-0102");
    EXPECT_EQ(l.olnrobj[0], 2);
    EXPECT_EQ(l.olsourname[1], "A");
    EXPECT_EQ(l.olxcposcd[1], 7);
    EXPECT_EQ(l.olfnin[0], "a");  // the caller exchanges the names
    // Slot 2 took a's two skydip columns; slot 1 all four of b's.
    EXPECT_EQ(l.olskratio[1][0], 10.0f);
    EXPECT_EQ(l.olskratio[1][1], 11.0f);
    EXPECT_EQ(l.olskcal[0][3], 23.0f);
    miexolentry(2, 2);
    EXPECT_EQ(l.olsourname[1], "A");
    // A copy takes the source's columns 1..olndcrps only.
    l.olskratio[0] = {1, 2, 3, 4};
    l.olskratio[1] = {5, 6, 7, 8};
    mireolentry(1, 2);
    EXPECT_EQ(l.olsourname[0], "A");
    EXPECT_EQ(l.olskratio[0], (karven_skydip_columns{5, 6, 3, 4}));
    EXPECT_EQ(l.olfnin[0], "a");
}

TEST_F(ObsListTest, AnEntryIsFoundByTheEndOfTheGivenName) {
    std::int32_t nrobj = -1;
    int error = 0;
    EXPECT_EQ(output([&] { migetnrobj("scan12.fits", 11, nrobj, 2, error); }), "");
    EXPECT_EQ(nrobj, 0);
    append({.file = "scan12.fits"});
    append({.file = "ascan12.fits"});
    append({.file = "/data/scans/scan12.fits"});
    append({.file = "/more/data/scans/scan12.fits"});
    const std::string name = "/data/scans/scan12.fits";
    const auto lname = static_cast<std::int32_t>(name.size());
    const std::string out = output([&] { migetnrobj(name, lname, nrobj, 1, error); });
    EXPECT_EQ(nrobj, 3);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(out,
              "getNrObj: /data/scans/scan12.fits has #   1 in the input list\n"
              "getNrObj: /data/scans/scan12.fits has #   3 in the input list\n"
              "getNrObj:   2 objects with given name found in the LIST\n");
    output([&] { migetnrobj(name, lname, nrobj, 2, error); });
    EXPECT_EQ(error, 1);
    error = 0;
    // The name ascan12.fits ends with scan12.fits too.
    output([&] { migetnrobj("x/ascan12.fits", 14, nrobj, 2, error); });
    EXPECT_EQ(nrobj, 2);
    EXPECT_EQ(error, 1);
}

TEST_F(ObsListTest, TheVariablesShowTheList) {
    int error = 0;
    midefvarol(error);  // empty list: nothing
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(l.varoldefined);
    EXPECT_FALSE(variable_exists("olElev"));
    for (int k = 1; k <= 3; ++k) append({.file = "f" + std::to_string(k), .elevation = 10.0 * k});
    midefvarol(error);
    ASSERT_EQ(error, 0);
    EXPECT_TRUE(l.varoldefined);
    zib_vardesc d;
    bool failed = false;
    zib_variable_getdesc("TEST", "olFnIn", false, d, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(d.dims[0], 3);
    EXPECT_EQ(d.type, 128);
    {
        karven_test::CaptureStdout quiet;
        exec_string("LET olElev[2] 55", failed);
    }
    EXPECT_FALSE(failed);
    EXPECT_EQ(l.olelev[1], 55);
    // Defined twice: every name is reported, the first definitions stay usable.
    karven_test::CaptureStdout cap;
    midefvarol(error);
    const std::string out = cap.take();
    EXPECT_EQ(error, 1);
    EXPECT_NE(out.find("defVarOL: Can't define the variable olNrObj\n"), std::string::npos);
    EXPECT_NE(out.find("defVarOL: Can't define the variable olHumidity\n"), std::string::npos);
    midelvarol();
    EXPECT_FALSE(l.varoldefined);
    EXPECT_FALSE(variable_exists("olElev"));
    midelvarol();  // nothing defined: nothing happens
}

TEST_F(ObsListTest, GrowthThatMovesTheArraysDefinesTheVariablesAgain) {
    append({.file = "first"});
    int error = 0;
    midefvarol(error);
    ASSERT_TRUE(l.varoldefined);
    const double *before = l.oljd.data();
    ASSERT_TRUE(karven_obslist_room_in(100000));
    EXPECT_NE(l.oljd.data(), before);
    EXPECT_TRUE(l.varoldefined);
    zib_vardesc d;
    bool failed = false;
    zib_variable_getdesc("TEST", "olJD", false, d, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(d.addr, static_cast<void *>(l.oljd.data()));
}

TEST_F(ObsListTest, APermutationAndACompactionMoveEveryField) {
    for (int k = 1; k <= 4; ++k)
        append({.file = "f" + std::to_string(k), .source = "S" + std::to_string(k), .jd = double(k), .ndc = k == 2 ? 1 : 0});
    l.olskpaddle[1] = {9, 9, 9, 9};
    l.olskpaddle[2] = {7, 7, 7, 7};
    const std::vector<std::int32_t> order{3, 1, 4, 2};
    karven_obslist_permute(order);
    EXPECT_EQ(files(), (std::vector<std::string>{"f3", "f1", "f4", "f2"}));
    EXPECT_EQ(l.olnrobj[0], 3);
    EXPECT_EQ(l.olsourname[3], "S2");
    EXPECT_EQ(l.oljd[2], 4);
    // Entry 2's one skydip column went to slot 4; the other columns stay in the slots.
    EXPECT_EQ(l.olskpaddle[3][0], 9.0f);
    EXPECT_EQ(l.olskpaddle[3][1], 0.0f);
    const std::vector<unsigned char> keep{0, 1, 0, 1};
    EXPECT_EQ(karven_obslist_compact(keep), 2);
    EXPECT_EQ(l.olfnin[0], "f1");
    EXPECT_EQ(l.olfnin[1], "f2");
    EXPECT_EQ(l.olnrobj[1], 2);
    EXPECT_EQ(l.olskpaddle[1][0], 9.0f);
}
