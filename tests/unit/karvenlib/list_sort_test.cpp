// The quicksort members with companions and the sorts of the input list (SORT INLIST).
#include <gtest/gtest.h>

#include <vector>

#include "karven/buffers/list_variables.h"
#include "karven/core/data/list_sort.h"
#include "karven/core/data/quicksorts.h"
#include "data_fixture.h"

namespace {

struct ListSortTest : DataTest {
    std::string sort(const std::string &words, int &error) {
        parse("SORT " + words);
        std::int32_t iopt = 0, narg = zib_narg(0), iarg = 1;
        error = 0;
        karven_test::CaptureStdout cap;
        miqsortolist(line_, iopt, narg, iarg, error);
        return cap.take();
    }
};

}  // namespace

TEST(QuickSortMembers, CompanionsFollowTheKeys) {
    // Keys 3, 1, 2 with a, b, c give b, c, a; two or three equal keys come out reversed.
    std::vector<double> key{3, 1, 2}, a{7, 8, 9};
    miqsortxy(a, key, 3);
    EXPECT_EQ(key, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(a, (std::vector<double>{8, 9, 7}));
    std::vector<double> x{1, 1}, y{10, 20}, s{5, 6};
    miqsortxys_x(x, y, s, 2);
    EXPECT_EQ(y, (std::vector<double>{20, 10}));
    std::vector<double> x3{4, 4, 4}, y3{1, 2, 3}, s3{4, 5, 6}, w3{7, 8, 9};
    miqsortxysw_x(x3, y3, s3, w3, 3);
    EXPECT_EQ(y3, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(w3, (std::vector<double>{9, 8, 7}));
    std::vector<double> r{2.5, -1, 0};
    std::vector<std::int32_t> iv{1, 2, 3};
    miqsortr8i4_r8(r, iv, 3);
    EXPECT_EQ(iv, (std::vector<std::int32_t>{2, 3, 1}));
    std::vector<std::int32_t> keys{5, 3, 9, 3, 1};
    miqsort_i(keys, 5);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 3, 3, 5, 9}));
    // Sorted keys without repeats come out unchanged; n below 2 changes nothing.
    std::vector<double> sorted{1, 2, 3, 4}, comp{1, 2, 3, 4};
    miqsortxy(comp, sorted, 4);
    EXPECT_EQ(comp, (std::vector<double>{1, 2, 3, 4}));
    std::vector<double> one{2, 1};
    miqsortxy(one, one, 1);
    EXPECT_EQ(one, (std::vector<double>{2, 1}));
}

TEST(QuickSortMembers, AnOffsetSortsItsRangeOnlyAndReports) {
    std::vector<double> x(20), y(20);
    for (int i = 0; i < 20; ++i) x[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)] = 20 - i;
    karven_test::CaptureStdout cap;
    miqsortxy2_x(x, y, 10, 5);
    EXPECT_EQ(cap.take(), "qsortXY2_X: XY data sorted according to X\n");
    EXPECT_EQ(x[0], 20);
    EXPECT_EQ(x[9], 11);
    EXPECT_EQ(x[10], 6);
    EXPECT_EQ(x[14], 10);
    EXPECT_EQ(y[14], 10);
    EXPECT_EQ(x[15], 5);
    miqsortxy2_x(x, y, 10, 1);
    EXPECT_EQ(cap.take(), "");
}

TEST_F(ListSortTest, TheListIsSortedByItsKeywords) {
    int error = 0;
    EXPECT_EQ(sort("INLIST", error), "qSortOlist: List is empty\n");
    EXPECT_EQ(error, 1);
    append({.file = "only"});
    EXPECT_EQ(sort("INLIST", error), "qSortOlist: Only 1 observation in the list\n");
    EXPECT_EQ(error, 0);
    append({.file = "b", .jd = 3, .hpbwx = 1, .hpbwy = 1, .rms = 0.5});
    append({.file = "c", .jd = 1, .hpbwx = 3, .hpbwy = 3, .rms = 0.1});
    karven_obslist.oljd[0] = 2;
    karven_obslist.olrms[0] = 0.3;
    karven_obslist.olhpbwx[0] = karven_obslist.olhpbwy[0] = 2;
    struct {
        const char *words, *message;
        std::vector<std::string> order;
    } rows[] = {
        {"INLIST", "qSortOlist: List sorted according to Julian Date\n", {"c", "only", "b"}},
        {"INLIST rms", "qSortOlist: List sorted according to RMS\n", {"c", "only", "b"}},
        {"INLIST seeing", "qSortOlist: List sorted according to RESOLUTION\n", {"b", "only", "c"}},
        {"INLIST julian", "qSortOlist: List sorted according to Julian Date\n", {"c", "only", "b"}},
        {"INLIST noise", "qSortOlist: List sorted according to RMS\n", {"c", "only", "b"}},
        {"INLIST HPBW", "qSortOlist: List sorted according to RESOLUTION\n", {"b", "only", "c"}},
        {"INLIST JD", "qSortOlist: List sorted according to Julian Date\n", {"c", "only", "b"}},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(sort(r.words, error), r.message) << r.words;
        EXPECT_EQ(error, 0) << r.words;
        EXPECT_EQ(files(), r.order) << r.words;
    }
    // Every entry keeps its own fields.
    EXPECT_EQ(karven_obslist.olnrobj[0], 3);
    EXPECT_EQ(karven_obslist.olrms[0], 0.1);
    EXPECT_EQ(sort("INLIST xyz", error), "qSortOlist: Can't sort the list according to XYZ\n");
    EXPECT_EQ(error, 3);
    EXPECT_EQ(files(), (std::vector<std::string>{"c", "only", "b"}));
}

TEST_F(ListSortTest, SiderealTimeOrdersEachDay) {
    // After the Julian-date sort the date keys read 2347, 2347, 2348, 2348, 2348.
    append({.file = "d2-late", .date = "20131125", .jd = 5, .lst = 900});
    append({.file = "d1-late", .date = "20131124", .jd = 1, .lst = 800});
    append({.file = "d2-early", .date = "20131125", .jd = 3, .lst = 100});
    append({.file = "d1-early", .date = "20131124", .jd = 2, .lst = 700});
    append({.file = "d2-mid", .date = "20131125", .jd = 4, .lst = 500});
    karven_obslist.olskratio[1] = {1, 2, 3, 4};
    karven_obslist.olndcrps[1] = 4;
    int error = 0;
    EXPECT_EQ(sort("INLIST LST", error), "qSortOlist: List sorted according to LST\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"d1-early", "d1-late", "d2-early", "d2-mid", "d2-late"}));
    EXPECT_EQ(karven_obslist.olskratio[1], (karven_skydip_columns{1, 2, 3, 4}));
    EXPECT_EQ(karven_obslist.olnrobj[1], 2);
}

TEST_F(ListSortTest, TheVariablesFollowTheSortedList) {
    append({.file = "b", .jd = 2});
    append({.file = "a", .jd = 1});
    int error = 0;
    midefvarol(error);
    ASSERT_EQ(error, 0);
    sort("INLIST", error);
    zib_vardesc d;
    bool failed = false;
    zib_variable_getdesc("TEST", "olJD", false, d, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(static_cast<const double *>(d.addr)[0], 1);
}
