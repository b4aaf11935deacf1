// Number token parsers and the file opener.
#include <gtest/gtest.h>

#include "interpreter/variables/program_variables.h"
#include "karven/input/files.h"
#include "karven/input/readval.h"
#include "karven_fixture.h"
#include "system/lun.h"

using ReadvalTest = KarvenTest;

TEST_F(ReadvalTest, NextWord) {
    static double three = 3.0;
    bool e = false;
    zib_def_dble_0d_1i4("THREE", three, 0, 1, false, e);
    struct {
        const char *line;
        int i2;          // last column of the previous word
        int code;
        double value;    // 99 when unchanged
        int i1, new_i2;
        const char *text;
    } rows[] = {
        {"a 12", 1, 0, 12.0, 3, 4, ""},
        {"a '12'", 1, 0, 12.0, 4, 5, ""},
        {"a '12", 1, 0, 1.0, 4, 4, ""},                 // the last character is dropped
        {"a \"12\"", 1, 0, 12.0, 4, 5, ""},
        {"a 2*3+1,x", 1, 0, 7.0, 3, 7, ""},
        {"a three", 1, 0, 3.0, 3, 7, ""},
        {"a 12", 4, 2, 99.0, 3, 4, "getWord: Start at end of line, i2 =   4\nreadVal81: END of line !\n"},
        {"a 12  ", 4, 5, 99.0, 3, 4, ""},
    };
    for (const auto &r : rows) {
        double value = 99.0;
        int i1 = 3, i2 = r.i2, code = 0;
        karven_test::CaptureStdout cap;
        readval81(r.line, i1, i2, value, code);
        EXPECT_EQ(cap.take(), r.text) << r.line;
        EXPECT_EQ(code, r.code) << r.line;
        EXPECT_EQ(value, r.value) << r.line;
        EXPECT_EQ(i1, r.i1) << r.line;
        EXPECT_EQ(i2, r.new_i2) << r.line;
    }
}

TEST_F(ReadvalTest, IntegersRoundAndGivenWordsReportOnRequest) {
    struct { const char *word; std::int32_t value; } rows[] = {
        {"2.5", 3}, {"-2.5", -3}, {"1E3", 1000}, {"0.49999", 0},
    };
    for (const auto &r : rows) {
        std::int32_t value = 99;
        int i1 = 1, i2 = static_cast<int>(std::string_view(r.word).size()), code = 0;
        readival2(r.word, i1, i2, value, true, code);
        EXPECT_EQ(value, r.value) << r.word;
        EXPECT_EQ(code, 0) << r.word;
    }
    // Given word, switch off: no parser lines, code 1, value unchanged.
    double value = 5.0;
    int i1 = 1, i2 = 3, code = 0;
    karven_test::CaptureStdout cap;
    readval82("xyz", i1, i2, value, false, code);
    EXPECT_EQ(cap.take().find("readVal82"), std::string::npos);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(value, 5.0);
    // A good word keeps a code the caller set.
    code = 4;
    readval82("7", i1 = 1, i2 = 1, value, true, code);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(code, 4);
    float f = 0.0f;
    code = 0;
    mireadval41("x 0.1", i1 = 0, i2 = 1, f, code);
    EXPECT_EQ(f, 0.1f);
}

TEST_F(ReadvalTest, FileOpener) {
    int status = 0;
    auto open = [&](int inout, std::string_view name, int first, int last) {
        karven_test::CaptureStdout cap;
        miopfile(10, 1, inout, name, first, last, status);
        return cap.take();
    };
    EXPECT_EQ(open(4, "a.txt", 1, 5), "opFile: Unknown in-out code 4\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(open(1, "xmissing.txt", 2, 12), "opFile: Can't open: missing.txt\n");
    EXPECT_NE(status, 0);
    EXPECT_EQ(zib_unit_stream(10), nullptr);
    karven_test::write_file("there.txt", "one\n");
    EXPECT_EQ(open(2, "there.txt", 1, 9), "opFile: Can't open: there.txt\n        File exists already\n");
    EXPECT_EQ(karven_test::read_file("there.txt"), "one\n");
    EXPECT_EQ(open(1, "there.txt", 1, 9), "");
    EXPECT_EQ(status, 0);
    std::string line;
    EXPECT_EQ(zib_read_record(10, line), 0);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(open(3, "new.txt", 1, 7), "");   // closes the unit first
    EXPECT_EQ(status, 0);
    zib_close_one(10);
}
