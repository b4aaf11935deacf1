// Number test, lower-casing, receiver-pixel lookup, directory joining, word splitter.
#include <gtest/gtest.h>

#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven_fixture.h"

using UtilsTest = KarvenTest;

TEST(Utils, Minumber) {
    struct { const char *word; bool number; } rows[] = {
        {"", true},      {"+", true},     {"-.", true},      {"1.2.3", true},  {"E5", true},
        {"1E", false},   {"1E+", false},  {"1E+5X", true},   {"1EX", false},   {"1 2", false},
        {"1.5D-3", true}, {"2q.1", true}, {"ABC", false},    {"12", true},     {"1e.x", false},
    };
    for (const auto &r : rows) EXPECT_EQ(minumber(r.word), r.number) << '"' << r.word << '"';
}

TEST(Utils, Miuptolow) {
    std::string t = "AbC xYZ  ";
    miuptolow(t);
    EXPECT_EQ(t, "abc xyz  ");
    t = "Z9_[@\xC3\x89";
    miuptolow(t);
    EXPECT_EQ(t, "z9_[@\xC3\x89");
}

TEST_F(UtilsTest, Mifindurp) {
    auto &f = karven_febe;
    f.nrps = 117;
    f.nurps = 3;
    f.nrrps[0] = 5;
    f.nrrps[1] = 9;
    f.nrrps[2] = 12;
    f.nronrp = 20;
    f.nrrefrp = 20;
    struct { int pixel; int result; int error; const char *text; } rows[] = {
        {9, 2, 0, ""},
        {118, 118, 1, "findUrp: RP  118 does not exist\n"},
        {0, 0, 1, "findUrp: RP    0 does not exist\n"},
        {10, 10, 2, "findUrp: Can't find the RP #   10 !\n"},
        {20, 20, 2, "findUrp: Can't find the ON RP !\n"},
    };
    for (const auto &r : rows) {
        int pixel = r.pixel, error = 0;
        karven_test::CaptureStdout cap;
        mifindurp(pixel, error);
        EXPECT_EQ(cap.take(), r.text);
        EXPECT_EQ(pixel, r.result);
        EXPECT_EQ(error, r.error);
    }
    f.nronrp = 21;
    int pixel = 20, error = 0;
    karven_test::CaptureStdout cap;
    mifindurp(pixel, error);
    EXPECT_EQ(cap.take(), "findUrp: Can't find the ref. RP !\n");
}

TEST_F(UtilsTest, Miaddirn) {
    const std::string name = "  scan.fits  ";
    std::string path(15, '#');
    int length = -1, error = 0;
    miaddirn("/data/", 6, name, 3, 11, path, length, error);
    EXPECT_EQ(path, "/data/scan.fits");
    EXPECT_EQ(length, 15);
    EXPECT_EQ(error, 0);
    path = std::string(20, '#');
    miaddirn("/data/", 0, name, 3, 11, path, length, error);
    EXPECT_EQ(path, "scan.fits" + std::string(11, ' '));
    EXPECT_EQ(length, 9);
    // Too long, with a directory and without one: nothing changes.
    for (int dirlen : {6, 0}) {
        path = std::string(dirlen ? 14 : 8, '#');
        const std::string before = path;
        length = -1;
        karven_test::CaptureStdout cap;
        miaddirn("/data/", dirlen, name, 3, 11, path, length, error);
        EXPECT_EQ(cap.take(), std::string("adDirN: The resulting name is too long\n        dir. name:\n") +
                                  (dirlen ? "/data/" : "") + "\n        file name:\nscan.fits\n");
        EXPECT_EQ(error, 1);
        EXPECT_EQ(path, before);
        EXPECT_EQ(length, -1);
        error = 0;
    }
}

TEST_F(UtilsTest, Migetword) {
    struct { const char *line; int last; int first; int new_last; int status; const char *text; } rows[] = {
        {"ab, cd", 0, 1, 2, 0, ""},
        {"ab, cd", 2, 5, 6, 0, ""},
        {"ab, cd", 6, 99, 6, 2, "getWord: Start at end of line, i2 =   6\n"},
        {"x \"a b;c\" y", 1, 4, 8, 0, ""},
        {"\"\" y", 0, 2, 1, 3, "getWord: Only quotas !   i1   2\n"},
        {"  ", 0, 99, 0, 5, ""},
        {"a:\\;\t", 1, 99, 1, 5, ""},
        {"\"ab cd", 0, 2, 3, -1,
         "getWord: Quotas not closed !  i1 last   2   6\n         have: \"ab cd\n"},
        {"\"", 0, 2, 0, 5, "getWord: Quotas not closed !  i1 last   2   1\n         have: \"\n"},
    };
    for (const auto &r : rows) {
        int first = 99, last = r.last, status = 77;
        karven_test::CaptureStdout cap;
        migetword(r.line, first, last, status);
        EXPECT_EQ(cap.take(), r.text) << r.line;
        EXPECT_EQ(first, r.first) << r.line;
        EXPECT_EQ(last, r.new_last) << r.line;
        EXPECT_EQ(status, r.status) << r.line;
    }
}
