// Number token parsers and the file opener; the literal path gives the
// formula evaluator's values.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "interpreter/expressions/text_values.h"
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

namespace {

struct ReadValTest : KarvenTest {
    std::string out;
    template <class F> void run(F f) {
        karven_test::CaptureStdout cap;
        f();
        out = cap.take();
    }
};

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

TEST_F(ReadValTest, LiteralPathGivesTheEvaluatorsValue) {
    const char *words[] = {"12",
                           "-12",
                           "+12",
                           "2.5",
                           "-2.5",
                           ".5",
                           "5.",
                           "1E3",
                           "1e3",
                           "1.5D-3",
                           "-0",
                           "0.1",
                           "-0.3e-2",
                           "7.25d+2",
                           "1e308",
                           "4.9e-324",
                           "123456789012345678901234567890123",
                           "0.30000000000000004441",
                           "99999999999999999999"};
    for (const char *w : words) {
        double literal = -1.0, evaluated = -2.0;
        bool error = false;
        ASSERT_TRUE(mireadliteral(w, literal)) << w;
        zib_math(w, static_cast<int>(std::strlen(w)), evaluated, error);
        ASSERT_FALSE(error) << w;
        EXPECT_EQ(bits(literal), bits(evaluated)) << w;
    }
    double v = 0.0;
    for (const char *w : {"", "E3", "1E", "1.2.3", "12a", "inf", "nan", "1+2", "--1", ".", "+", "1E+"})
        EXPECT_FALSE(mireadliteral(w, v)) << w;
    // At another working precision only integers take the literal path.
    zibprecis = -11;
    EXPECT_FALSE(mireadliteral("0.1", v));
    EXPECT_TRUE(mireadliteral("17", v));
    zibprecis = -12;
}

TEST_F(ReadValTest, NextWordsOfALine) {
    const std::string line = "  12, 2.5;3E2 :'7'  \"8\" x\\-4 ";
    int i1 = 0, i2 = 0, code = 0;
    std::int32_t a = 0;
    double b = 0, c = 0, d = 0;
    float e = 0;
    readival1(line, i1, i2, a, code);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(i1, 3);
    EXPECT_EQ(i2, 4);
    readval81(line, i1, i2, b, code);
    EXPECT_DOUBLE_EQ(b, 2.5);
    readval81(line, i1, i2, c, code);
    EXPECT_DOUBLE_EQ(c, 300.0);
    readval81(line, i1, i2, d, code); // '7': apostrophes dropped
    EXPECT_DOUBLE_EQ(d, 7.0);
    EXPECT_EQ(i1, 17);
    EXPECT_EQ(i2, 17);
    mireadval41(line, i1, i2, e, code); // "8": the word finder gives the columns inside the quotes
    EXPECT_FLOAT_EQ(e, 8.0f);
    EXPECT_EQ(i1, 22);
    EXPECT_EQ(i2, 22);
    EXPECT_EQ(code, 0);
    run([&] { readval81(line, i1, i2, d, code); });
    EXPECT_EQ(code, 1);
    EXPECT_DOUBLE_EQ(d, 7.0); // unchanged
    EXPECT_NE(out.find("readVal81: ERROR ! Expected real(kind=8) number, found:\n"
                       "           x in\n"
                       "  12, 2.5;3E2 :'7'  \"8\" x\\-4\n"
                       "           i1 i2  25  25\n"),
              std::string::npos)
        << out;
    code = 0;
    readval81(line, i1, i2, d, code);
    EXPECT_DOUBLE_EQ(d, -4.0);
    // Only separators follow: 5, silently.
    run([&] { readval81(line, i1, i2, d, code); });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(out, "");
    EXPECT_EQ(i2, 28);
}

TEST_F(ReadValTest, EndOfLineCodes) {
    // The last field ends in the last column: 2 with both messages.
    const std::string full = "1 2";
    int i1 = 0, i2 = 0, code = 0;
    double v = 0;
    readval81(full, i1, i2, v, code);
    readval81(full, i1, i2, v, code);
    EXPECT_DOUBLE_EQ(v, 2.0);
    run([&] { readval81(full, i1, i2, v, code); });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "getWord: Start at end of line, i2 =   3\nreadVal81: END of line !\n");
    std::int32_t n = 0;
    i1 = i2 = 3;
    run([&] { readival1(full, i1, i2, n, code); });
    EXPECT_EQ(out, "getWord: Start at end of line, i2 =   3\nreadIval1: END of line !\n");
    float f = 0;
    run([&] { mireadval41(full, i1, i2, f, code); });
    EXPECT_EQ(out, "getWord: Start at end of line, i2 =   3\nreadVal41: END of line !\n");
    // Empty quotes: 3; an unclosed quote: -1 with the word after it not converted.
    i1 = i2 = 0;
    code = 0;
    v = 9;
    run([&] { readval81(std::string("\"\" 4"), i1, i2, v, code); });
    EXPECT_EQ(code, 3);
    i1 = i2 = 0;
    code = 0;
    run([&] { readval81(std::string("\"4 5"), i1, i2, v, code); });
    EXPECT_EQ(code, -1);
    EXPECT_DOUBLE_EQ(v, 9.0);
}

TEST_F(ReadValTest, IntegersRoundHalvesAwayAndRefuseFiveBytes) {
    struct Row {
        const char *word;
        std::int32_t value;
        int code;
    };
    const Row rows[] = {{"2.5", 3, 0},
                        {"-2.5", -3, 0},
                        {"1E3", 1000, 0},
                        {"0.49999", 0, 0},
                        {"2147483647", 2147483647, 0},
                        {"-2147483648", -2147483647 - 1, 0},
                        {"2147483648", 77, 1},
                        {"3e9", 77, 1},
                        {"-2147483648.6", 77, 1}};
    for (const auto &r : rows) {
        std::string line = r.word;
        int i1 = 1, i2 = static_cast<int>(line.size()), code = 0;
        std::int32_t v = 77;
        run([&] { readival2(line, i1, i2, v, true, code); });
        EXPECT_EQ(v, r.value) << r.word;
        EXPECT_EQ(code, r.code) << r.word;
        if (r.code == 1) {
            EXPECT_EQ(out.rfind("readIval2: ERROR ! Expected integer(kind=4) number, found:\n", 0), 0u)
                << out;
        }
    }
}

TEST_F(ReadValTest, GivenWordsApostrophesVariablesAndFormulas) {
    std::array<double, 1> gain{1.75};
    bool error = false;
    zib_def_dble("GAINRP", gain, 0, std::array<std::int64_t, 0>{}, false, error);
    ASSERT_FALSE(error);
    struct Row {
        const char *line;
        int i1, i2;
        double value;
        int code;
        int j1, j2; // columns afterwards
    };
    const Row rows[] = {
        {"'12'", 1, 4, 12.0, 0, 2, 3}, {"'12", 1, 3, 1.0, 0, 2, 2}, {"x gainRP", 3, 8, 1.75, 0, 3, 8},
        {"2*3+1", 1, 5, 7.0, 0, 1, 5}, {"'", 1, 1, -1.0, 1, 2, 0},  {"nosuchname", 1, 10, -1.0, 1, 1, 10},
    };
    for (const auto &r : rows) {
        int i1 = r.i1, i2 = r.i2, code = 0;
        double v = -1.0;
        run([&] { readval82(r.line, i1, i2, v, true, code); });
        EXPECT_DOUBLE_EQ(v, r.value) << r.line;
        EXPECT_EQ(code, r.code) << r.line;
        EXPECT_EQ(i1, r.j1) << r.line;
        EXPECT_EQ(i2, r.j2) << r.line;
    }
    // Switch off: a bad word is silent; a good word keeps a code given.
    int i1 = 1, i2 = 10, code = 0;
    double v = 5.0;
    run([&] { readval82("nosuchname", i1, i2, v, false, code); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.find("readVal82"), std::string::npos);
    i1 = 1;
    i2 = 2;
    code = 4;
    readval82("42", i1, i2, v, false, code);
    EXPECT_DOUBLE_EQ(v, 42.0);
    EXPECT_EQ(code, 4);
    float f = 0;
    i1 = 1;
    i2 = 3;
    code = 0;
    mireadval42("0.1", i1, i2, f, true, code);
    EXPECT_EQ(f, 0.1f);
}
