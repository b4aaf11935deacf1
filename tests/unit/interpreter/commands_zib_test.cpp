// The ZIB settings command, SAY's array writers and the SAY output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "system/interrupt.h"
#include "system/lun.h"
#include "system/message.h"
#include "test_support.h"

namespace {

struct heard_message {
    int kind;
    std::string routine;
    std::string text;
};
std::vector<heard_message> heard;
void listen(int, int kind, std::string_view routine, std::string_view text) {
    heard.push_back({kind, std::string(routine), std::string(text)});
}

class ZibcmdTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        zibcmd_reset_for_tests();
        zibprecis = -12;
        zibprecis_name = "DOUBLE";
        heard.clear();
        qmessage_set_listener_for_tests(listen);
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        CoreTest::TearDown();
    }

    // Runs one ZIB line; returns the error flag and leaves the line as the command left it.
    bool zib(const std::string &text, std::string *rewritten = nullptr) {
        EXPECT_TRUE(parse(text)) << last_output_;
        bool error = false;
        karven_test::CaptureStdout cap;
        zibset(line_, 0, error);
        if (rewritten) *rewritten = line_;
        return error;
    }
};

TEST_F(ZibcmdTest, SettingsTakeTheirCanonicalLine) {
    struct row {
        const char *typed;
        const char *canonical;
    };
    const row rows[] = {
        {"zib mem on", "ZIB\\ZIB MEMORY       ON "},
        {"zib window off", "ZIB\\ZIB WINDOW OFF"},
        {"zib verify macro step", "ZIB\\ZIB VERIFY MACRO ON"},
        {"zib verify of", "ZIB\\ZIB VERIFY OFF"},
        {"zib edit vi", "ZIB\\ZIB EDIT \"vi\""},
        {"zib help ht", "ZIB\\ZIB HELP HTML    "},
        {"zib precision real", "ZIB\\ZIB PRECISION REAL    "},
        {"zib syntax f", "ZIB\\ZIB SYNTAX FIXED"},
        {"zib syntax fr", "ZIB\\ZIB SYNTAX FREE"},
        {"zib memory", "ZIB\\ZIB memory"},  // showing leaves the line as parsed
    };
    for (const auto &r : rows) {
        std::string line;
        EXPECT_FALSE(zib(r.typed, &line)) << r.typed;
        EXPECT_EQ(line, r.canonical) << r.typed;
    }
    EXPECT_TRUE(zib_interactions.logbuf);
    EXPECT_EQ(zib_structures.zib_stepin, 1);
    EXPECT_EQ(zib_interactions.tt_edit, "vi");
    EXPECT_EQ(zib_interactions.help_mode, 3);
    EXPECT_EQ(zibprecis, -11);
    EXPECT_EQ(zibprecis_name, "REAL");
    EXPECT_EQ(zib_interpreter.lsynt, 2);  // F alone is ambiguous: FREE stays
}

TEST_F(ZibcmdTest, ShowingReportsAtIAndSettingAtD) {
    zib("zib memory");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, seve.i);
    EXPECT_EQ(heard[0].text, "MEMORY       is ON  ");
    heard.clear();
    zib("zib mem off");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, seve.d);
    EXPECT_EQ(heard[0].text, "MEMORY       is OFF ");
    // INTEGER reports at I even after setting.
    heard.clear();
    zib("zib integer long");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, seve.i);
    EXPECT_EQ(zibcmd_settings.zibinteger, -19);
}

TEST_F(ZibcmdTest, WrongSubKeywordsChangeNothing) {
    zib_interactions.logbuf = false;
    EXPECT_TRUE(zib("zib memory maybe"));
    EXPECT_FALSE(zib_interactions.logbuf);
    EXPECT_TRUE(zib("zib precision x"));
    EXPECT_EQ(zibprecis, -12);
    EXPECT_TRUE(zib("zib nosuch"));
    EXPECT_TRUE(zib("zib system maybe"));
    EXPECT_TRUE(zib_vars.systemerror);
    EXPECT_FALSE(zib("zib syntax abcdefghi"));  // a warning only
    EXPECT_EQ(heard.back().kind, seve.d);
    EXPECT_EQ(heard[heard.size() - 2].text, "Invalid syntax ABCDEFGHI");
}

TEST_F(ZibcmdTest, LanguageStatus) {
    add_language("TST", {" CMD"});
    add_language("LIB", {" OTHER"}, true);
    std::string line;
    EXPECT_FALSE(zib("zib tst\\ off", &line));
    EXPECT_EQ(line, "ZIB\\ZIB TST\\ OFF");
    const int tst = zib_language_number("TST");
    EXPECT_TRUE(zib_dictionaries.languages[static_cast<std::size_t>(tst)].disabled);
    EXPECT_TRUE(zib("zib tst\\ maybe"));
    EXPECT_TRUE(zib_dictionaries.languages[static_cast<std::size_t>(tst)].disabled);
    EXPECT_EQ(heard.back().text, "TST\\ language is OFF");
    EXPECT_TRUE(zib("zib lib\\ on"));
    EXPECT_EQ(heard.back().text, "Language LIB\\ is in LIBRARY ONLY");
    EXPECT_FALSE(zib("zib lib\\"));
    EXPECT_EQ(heard.back().kind, seve.i);
    EXPECT_FALSE(zib("zib zib\\ off"));
    EXPECT_EQ(heard.back().text, "Cannot change ZIB\\ language status");
    EXPECT_TRUE(zib("zib nosuch\\"));
    EXPECT_EQ(heard.back().text, "Could not modify status for language NOSUCH\\");
}

TEST_F(ZibcmdTest, PriorityValuesAndLevels) {
    add_language("AAA", {" ONE"});
    add_language("BBB", {" TWO"});
    EXPECT_FALSE(zib("zib priority 0 * 2 aaa -1 bbb"));
    const int a = zib_language_number("AAA"), b = zib_language_number("BBB");
    EXPECT_EQ(zib_dictionaries.languages[static_cast<std::size_t>(a)].priority, 2);
    EXPECT_EQ(zib_dictionaries.languages[static_cast<std::size_t>(b)].priority, -1);
    ASSERT_EQ(zib_dictionaries.nprio, 3);  // 2, then 0, then -1
    EXPECT_EQ(zib_dictionaries.olang[1][1], a);
    EXPECT_EQ(zib_dictionaries.olang[3][1], b);
    EXPECT_EQ(heard.back().kind, seve.d);
    EXPECT_EQ(heard.back().text.substr(0, 21), "Priority Level #  3  ");

    EXPECT_TRUE(zib("zib priority 33 aaa"));
    EXPECT_EQ(heard.back().text, "Invalid priority level");
    EXPECT_EQ(zib_dictionaries.languages[static_cast<std::size_t>(a)].priority, 2);
    EXPECT_TRUE(zib("zib priority 1 aaa nosuch"));
    EXPECT_EQ(heard.back().text, "No such language NOSUCH");
    EXPECT_EQ(zib_dictionaries.languages[static_cast<std::size_t>(a)].priority, 1);  // kept, levels not rebuilt
    EXPECT_EQ(zib_dictionaries.olang[1][1], a);
    EXPECT_EQ(zib_dictionaries.nprio, 3);
}

TEST_F(ZibcmdTest, SystemNoErrorSwitch) {
    EXPECT_FALSE(zib("zib system noerr"));
    EXPECT_FALSE(zib_vars.systemerror);
    EXPECT_EQ(heard.back().text, "ZIB\\SYSTEM, ZIB COPY and ZIB APPEND won't raise errors");
}

TEST_F(ZibcmdTest, ParseSplitsAFileNameIntoCharacterVariables) {
    zib_inivariable_capacity(100);
    static char n[8], e[8], d[16];
    const std::int64_t scalar[zib_maxdims] = {};
    bool error = false;
    zib_def_charn_addr("N", n, 8, 0, scalar, false, error);
    zib_def_charn_addr("E", e, 8, 0, scalar, false, error);
    zib_def_charn_addr("D", d, 16, 0, scalar, false, error);
    ASSERT_FALSE(error);
    EXPECT_FALSE(zib("zib parse \"/data/obs/scan.fits.gz\" n e d"));
    EXPECT_EQ(std::string(n, 8), "scan    ");
    EXPECT_EQ(std::string(e, 8), "fits.gz ");
    EXPECT_EQ(std::string(d, 16), "/data/obs/      ");
    // Only the bare name is asked for: the others stay.
    EXPECT_FALSE(zib("zib parse other_long_name n"));
    EXPECT_EQ(std::string(n, 8), "other_lo");
    EXPECT_EQ(std::string(e, 8), "fits.gz ");
}

TEST_F(ZibcmdTest, WaitEndsOnAnInterruptAndFails) {
    qsys_variables.controlc = true;
    EXPECT_TRUE(zib("zib wait 10"));
    EXPECT_FALSE(zib_ctrlc_status());  // the interrupt was taken
    EXPECT_FALSE(zib("zib wait 0"));
    EXPECT_FALSE(zib("zib wait -1"));
    EXPECT_FALSE(zib("zib delay"));  // no deadline set: at once
}

TEST_F(ZibcmdTest, BeepRingsOneToSixTimes) {
    const struct {
        const char *typed;
        std::size_t bells;
    } rows[] = {{"zib beep", 1}, {"zib beep 0", 1}, {"zib beep 3", 3}, {"zib beep 10", 6}};
    for (const auto &r : rows) {
        ASSERT_TRUE(parse(r.typed));
        bool error = false;
        karven_test::CaptureStdout cap;
        zibset(line_, 0, error);
        EXPECT_EQ(cap.take(), std::string(r.bells, '\a')) << r.typed;
    }
}

TEST_F(ZibcmdTest, SayIntoTheOutputFile) {
    karven_test::TempDir dir;
    const std::string file = (dir.path() / "said").string();
    EXPECT_FALSE(zib("zib output \"" + file + "\""));
    ASSERT_NE(ziblun, 0);
    // The file takes lines of 1,024 columns whatever the terminal.
    const std::string long_word(1000, 'x');
    bool error = false;
    for (const std::string &text : {"say " + long_word + " " + long_word + " end", std::string("say 1 /format I2 /noadvance"),
                                   std::string("say 2 /format I2")}) {
        ASSERT_TRUE(parse(text)) << last_output_;
        zibsay(line_, error);
    }
    EXPECT_FALSE(error);
    EXPECT_FALSE(zib("zib output"));
    EXPECT_EQ(ziblun, 0);
    EXPECT_EQ(karven_test::read_file(file + ".dat"),
              long_word + "\n" + long_word + " end\n 1 2\n");
}

TEST(ZibCpu, TimesTakeTheirUnitByMagnitude) {
    EXPECT_EQ(pr_blk(7200), "     2.00hr ");
    EXPECT_EQ(pr_blk(6000), "   100.00min");
    EXPECT_EQ(pr_blk(600), "    10.00min");
    EXPECT_EQ(pr_blk(100), "   100.00sec");
    EXPECT_EQ(pr_blk(0), "     0.00sec");
}

class SayArrayTest : public ::testing::Test {
protected:
    karven_test::TempDir dir;
    int unit = 0;
    std::string file;
    void SetUp() override {
        ASSERT_EQ(zib_getlun(unit), 1);
        file = (dir.path() / "out.txt").string();
        ASSERT_EQ(zib_open(unit, file, "NEW", false), 0);
    }
    std::string finish() {
        zib_close(unit);
        zib_frelun(unit);
        return karven_test::read_file(file);
    }
};

TEST_F(SayArrayTest, FormattedAndListDirectedWrites) {
    const std::int32_t ints[] = {1, 2, 3, 4, 5};
    const std::int32_t logicals[] = {-1, 0};
    const double reals[] = {1.5, -2.25};
    bool error = false;
    say_array_i4(ints, 5, "(2I3)", unit, error);
    say_array_l4(logicals, 2, "(2L2)", unit, error);
    say_array_r8(reals, 2, "(F6.2)", unit, error);
    say_array_r4(nullptr, 0, "(F6.2)", unit, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(finish(), "  1  2\n  3  4\n  5\n T F\n  1.50\n -2.25\n\n");
}

TEST_F(SayArrayTest, ABadFormatIsReportedWithItsStatus) {
    const std::int64_t longs[] = {7, 8};
    bool error = false;
    karven_test::CaptureStdout cap;
    say_array_i8(longs, 2, "(Q3)", unit, error);
    const std::string out = cap.take();
    EXPECT_TRUE(error);
    EXPECT_EQ(out.substr(0, 5), "(Q3)\n");
    EXPECT_NE(out.find("E-SAY "), std::string::npos);
    EXPECT_EQ(finish(), "");
}

}  // namespace
