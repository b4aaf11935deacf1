// EXCLUDE: the criteria on the entries' fields, names and positions, the compaction of the
// list, the reports and refusals, and the removal of blanked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "karven/buffers/list_variables.h"
#include "karven/core/data/exclude.h"
#include "data_fixture.h"

namespace {

struct ExcludeTest : DataTest {
    // Runs EXCLUDE with the words; returns its lines.
    std::string exclude(const std::string &words, int &error) {
        parse("EXCLUDE " + words);
        karven_defs.narg = zib_narg(0);
        karven_defs.iarg = 1;
        error = 0;
        return output([&] { miexclinlist(line_, error); });
    }
    // Five entries of several sources, procedures, sizes and dates.
    void five() {
        append({.file = "mars-1.fits", .source = "MARS", .projid = "PRJ-0102", .procedure = "otf", .lambda = "1.20",
                .lense = "ABCDEFGHIJ", .jd = 2455000.5, .elevation = 10, .humidity = 40, .nrps = 117, .ny = 3});
        append({.file = "mars2-2019.fits", .source = "MARS2", .projid = "AB", .procedure = "o-o", .lambda = "K",
                .jd = 2455001.5, .elevation = 20, .humidity = 50, .nrps = 100, .ny = 4});
        append({.file = "venus.fits", .source = "VENUS", .procedure = "skydip", .lambda = "2.0", .jd = 2455002,
                .elevation = 30, .nrps = 64, .ny = 5});
        append({.file = "marsx.fits", .source = "MARSX", .procedure = "poi", .lambda = "J", .jd = 2455003,
                .elevation = 40, .nrps = 117, .nx = 12, .ny = 6});
        append({.file = "ngc.fits", .source = "NGC1068", .projid = "PRJ-9", .lambda = "xyz", .jd = 2455004,
                .elevation = 50, .rotation = 15, .nrps = 200, .ny = 7});
    }
};

}  // namespace

TEST_F(ExcludeTest, FieldCriteriaRemoveTheirEntries) {
    struct {
        const char *words;
        std::vector<std::string> kept;
        const char *report;
    } rows[] = {
        {"NRPS 117", {"mars2-2019.fits", "venus.fits", "ngc.fits"},
         "exclInList:    2 OBJECTS with NRPs outside  117 to  117 excluded\n"},
        {"NRPS 100 117", {"venus.fits", "ngc.fits"}, "exclInList:    3 OBJECTS with NRPs outside  100 to  117 excluded\n"},
        {"MARS*", {"venus.fits", "ngc.fits"}, "exclInList:    3 OBJECTS with NAME(s) MARS*,  excluded\n"},
        {"MARS", {"mars2-2019.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with NAME(s) MARS ,  excluded\n"},
        {"NGC1068 MARSX", {"mars-1.fits", "mars2-2019.fits", "venus.fits"},
         "exclInList:    2 OBJECTS with NAME(s) NGC1068 , MARSX ,  excluded\n"},
        {"NGC1068 ELEVATION 10 20", {"venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    2 OBJECTS with ELEVATIONs outside 10.0000 to 20.0000 excluded\n"},
        {"NO MARS VENUS", {"mars-1.fits", "venus.fits"}, "exclInList:    3 OBJECTS EXCEPT MARS , VENUS ,  excluded\n"},
        {"NAMES 2019", {"mars-1.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with file NAME(s) 2019,  excluded\n"},
        {"FILES mars*", {"venus.fits", "ngc.fits"}, "exclInList:    3 FILES with NAME(s) mars*,  excluded\n"},
        {"PROJID PRJ", {"mars2-2019.fits", "venus.fits", "marsx.fits"},
         "exclInList:    2 OBJECTS with PROJID(s) PRJ,  excluded\n"},
        {"TYPE OO SCAN", {"mars-1.fits", "venus.fits", "ngc.fits"},
         "exclInList:    2 OBJECTS with TYPE(s) o-o, poi,  excluded\n"},
        {"SUBSCANS odd", {"mars2-2019.fits", "marsx.fits"}, "exclInList:    3 OBJECTS with ODD SUBSCANS excluded\n"},
        {"SUBSCANS 4 5", {"mars-1.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    2 OBJECTS with SUBSCANS outside    4 to    5 excluded\n"},
        {"DUMPS 12", {"mars-1.fits", "mars2-2019.fits", "venus.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with dumpsPerSubscan outside   12 to   12 excluded\n"},
        {"ROTATION", {"mars-1.fits", "mars2-2019.fits", "venus.fits", "marsx.fits"},
         "exclInList:    1 OBJECTS with ROTATIONs excluded\n"},
        {"HUMIDITY 45 60", {"mars-1.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with HUMIDITY outside    45.0000 to    60.0000 excluded\n"},
        {"MJD 55000 55001", {"venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    2 OBJECTS with MJD outside 55000.0000 to 55001.0000 excluded\n"},
        {"JD 2455003", {"mars-1.fits", "mars2-2019.fits", "venus.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with Julian Date outside 2455003.0000 to\n       2455003.0000 excluded\n"},
        {"LENSE ABCDEFGHIJKL", {"mars2-2019.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with LENSE ABCDEFGHI excluded\n"},
        {"LAMBDA K", {"mars-1.fits", "venus.fits", "marsx.fits", "ngc.fits"},
         "exclInList:    1 OBJECTS with LAMBDA K excluded\n"},
        {"LAMBDA J", {"mars2-2019.fits", "venus.fits", "ngc.fits"}, "exclInList:    2 OBJECTS with LAMBDA J excluded\n"},
        {"LAMBDA 1 1.5", {"venus.fits"},
         "exclInList:    4 OBJECTS with LAMBDA outside  1.00000     to  1.50000\n           excluded\n"},
    };
    for (const auto &r : rows) {
        karven_obslist.nobsin = 0;
        five();
        int error = 0;
        EXPECT_EQ(exclude(r.words, error), r.report) << r.words;
        EXPECT_EQ(error, 0) << r.words;
        EXPECT_EQ(files(), r.kept) << r.words;
        EXPECT_EQ(karven_obslist.nobsin, static_cast<int>(r.kept.size())) << r.words;
    }
}

TEST_F(ExcludeTest, KeptEntriesMoveWholeAndTheVariablesFollow) {
    five();
    int error = 0;
    midefvarol(error);
    exclude("NRPS 117", error);
    auto &l = karven_obslist;
    EXPECT_EQ(l.olnrobj[0], 2);
    EXPECT_EQ(l.olsourname[1], "VENUS");
    EXPECT_EQ(l.olprojid[2], "PRJ-9");
    EXPECT_TRUE(l.varoldefined);
    zib_vardesc d;
    bool failed = false;
    zib_variable_getdesc("TEST", "olNrps", false, d, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(d.dims[0], 3);
}

TEST_F(ExcludeTest, ACriterionThatWouldRemoveEveryEntryIsRefused) {
    struct {
        const char *words, *report;
        int code;
    } rows[] = {
        {"NRPS 0 999", "exclInList: No OBJECTS with NRPs outside    0 to  999 excluded\n", 8},
        {"NO PLUTO", "exclInList: No OBJECTS EXCEPT PLUTO ,  excluded\n", 7},
        {"ELEVATION 0 90", "exclInList: No OBJECTS with ELEVATIONs outside  0.0000 to 90.0000 excluded\n", 8},
        {"LAMBDA 0 100", "exclInList: No OBJECTS with LAMBDA outside  0.00000     to  100.000\n           excluded\n", 10},
        {"LENSE -", "exclInList: No OBJECTS with LENSE - excluded\n", 11},
        {"BEAMSEP 0", "exclInList: No OBJECTS with BEAM SEPARATION outside       0.0000 to\n             0.0000 excluded\n", 8},
    };
    for (const auto &r : rows) {
        karven_obslist.nobsin = 0;
        five();
        karven_obslist.ollensestr[0] = "-";
        for (int j = 1; j < 5; ++j) karven_obslist.ollensestr[static_cast<std::size_t>(j)] = "-x";
        int error = 0;
        midefvarol(error);
        EXPECT_EQ(exclude(r.words, error), r.report) << r.words;
        EXPECT_EQ(error, r.code) << r.words;
        EXPECT_EQ(karven_obslist.nobsin, 5) << r.words;
        EXPECT_TRUE(karven_obslist.varoldefined) << r.words;
        midelvarol();
    }
    // An empty list: every criterion refuses.
    karven_obslist.nobsin = 0;
    int error = 0;
    EXPECT_EQ(exclude("MARS", error), "exclInList: No OBJECTS with NAME(s) MARS ,  excluded\n");
    EXPECT_EQ(error, 7);
}

TEST_F(ExcludeTest, ParsingRefusalsChangeNothing) {
    five();
    karven_coord.xprocd = karven_coord.yprocd = karven_coord.paprocd = 0;
    std::string ten;
    for (int k = 0; k < 10; ++k) ten += " N" + std::to_string(k);
    struct {
        std::string words;
        const char *report;
        int code;
    } rows[] = {
        {"BEAUTIFUL", "exclInList: BEAM SEPARATION not defined\n", 1},
        {"ONRP", "exclInList: Number of RPs not defined\n", 3},
        {"NRPS", "exclInList: Number of RPs not defined\n", 1},
        {"FILES", "exclInList: File NAME not defined\n", 4},
        {"FILES" + ten, "exclInList: Only 9 File NAMEs possible\n", 4},
        {"NO" + ten, "exclInList: Only 9 EXCLUDING NAMEs possible\n", 4},
        {ten.substr(1), "exclInList: Only 9 OBJECT NAMEs possible\n", 5},
        {"LAMBDA J K", "exclInList: Only one LAMBDA NAME possible\n", 2},
        {"LAMBDA", "exclInList: LAMBDA not defined\n", 1},
        {"SUBSCANS FOO", "exclInList: Don't understand: FOO\n", 1},
        {"HA", "exclInList: HA RANGE not defined\n", 3},
        {"HA 2", "exclInList: LST not defined\n", 3},
        {"HA 2 XX 3", "exclInList: Don't understand: XX\n", 4},
        {"RMS", "exclInList: Exclude RMS < or > ?\n", 1},
        {"RMS = 0.05", "exclInList: Don't understand: =\n", 1},
        {"RMS < 0.05 QUICK", "exclInList: Don't understand: QUICK\n", 1},
        {"OUTSIDE", "exclInList: Box EXTENT not defined\n", 3},
        {"INSIDE 0", "exclInList: Box EXTENT =   0.00000000000000      ?\n", 4},
        {"INSIDE -60 30", "exclInList: RANGE in X < 0 ?!\n", 6},
        {"OUTSIDE -60 -30", "exclInList: RANGE in X < 0 ?!\nexclInList: RANGE in Y < 0 ?!\n", 7},
        {"NRPS abc", nullptr, 999},
    };
    for (const auto &r : rows) {
        int error = 0;
        const std::string out = exclude(r.words, error);
        if (r.report != nullptr) {
            EXPECT_EQ(out, r.report) << r.words;
        }
        EXPECT_EQ(error, r.code) << r.words;
        EXPECT_EQ(karven_obslist.nobsin, 5) << r.words;
    }
    // A box about a centre that is not set.
    karven_coord.xprocd = karven_defs.blankv;
    int code = 0;
    EXPECT_EQ(exclude("INSIDE 60", code), "exclInList: Centre POSITION not defined\n");
    EXPECT_EQ(code, 5);
    // HALO and NONAME are object names; none is in the list.
    int error = 0;
    EXPECT_EQ(exclude("HALO NONAME", error), "exclInList:    0 OBJECTS with NAME(s) HALO , NONAME ,  excluded\n");
    EXPECT_EQ(error, 0);
}

TEST_F(ExcludeTest, ALambdaTextWithoutAWordStopsThePassWithTheListAsItWas) {
    five();
    karven_obslist.ollambdastr[3] = "";
    int error = 0;
    const std::string out = exclude("LAMBDA 1 1.5", error);
    EXPECT_EQ(out, "exclInList: Status =    5\n");
    EXPECT_EQ(error, 5);
    EXPECT_EQ(karven_obslist.nobsin, 5);
    EXPECT_EQ(files()[0], "mars-1.fits");
}

TEST_F(ExcludeTest, ARealFieldThatIsNotANumberIsInEveryRange) {
    five();
    karven_obslist.olelev[4] = std::numeric_limits<double>::quiet_NaN();
    int error = 0;
    exclude("ELEVATION 10 10", error);
    EXPECT_EQ(files(), (std::vector<std::string>{"mars2-2019.fits", "venus.fits", "marsx.fits"}));
}

TEST_F(ExcludeTest, HourAngleRemovesTheEntriesWithinItAndKeepsSkydips) {
    // Sources at R.A. 170, 200, 359 degrees; a skydip at 180.
    append({.file = "a", .x = 170});
    append({.file = "b", .x = 200});
    append({.file = "c", .x = 359});
    append({.file = "sky", .procedure = "skydip", .x = 180});
    int error = 0;
    EXPECT_EQ(exclude("HA 2 LST 12", error),
              "exclInList:    2 OBJECTS within HA  2.000 outside LST12.000 excluded\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"c", "sky"}));
    // 359 degrees and an LST of 0 h differ by 359 degrees, not 1.
    EXPECT_EQ(exclude("HA 1 ST 0", error), "exclInList:    0 OBJECTS within HA  1.000 outside LST 0.000 excluded\n");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"c", "sky"}));
    // Only skydips left: every other entry would go.
    EXPECT_EQ(exclude("HA 24 ST 0", error), "exclInList:    1 OBJECTS within HA 24.000 outside LST 0.000 excluded\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"sky"}));
}

TEST_F(ExcludeTest, BlankedValuesAreRemoved) {
    const double b = -99999999.5;
    std::vector<double> v{1, 2, 3, b, 4, b, std::numeric_limits<double>::quiet_NaN(), 5};
    std::int32_t n = 5;
    int error = 0;
    miexclblanks(v, 3, n, b, b, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(v[0], 1);  // the header stays
    EXPECT_EQ(v[3], 4);
    EXPECT_EQ(v[4], 5);
    std::vector<double> all{b, b};
    n = 2;
    EXPECT_EQ(output([&] { miexclblanks(all, 0, n, b, b, error); }), "exclBlanks: No data !\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(n, 0);
    n = 0;
    error = 0;
    EXPECT_EQ(output([&] { miexclblanks(all, 0, n, b, b, error); }), "exclBlanks: No data !\n");
    EXPECT_EQ(error, 1);
}
