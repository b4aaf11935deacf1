// BEGIN areas (procedure definitions, help texts, data files), their
// clean-up, PARSE inside procedures, ZIB EXPAND and ZIB EXTENSION.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core_fixture.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/control/begin_areas.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/system_services.h"
#include "interpreter/master/master.h"
#include "interpreter/variables/dictionary.h"

namespace fs = std::filesystem;

namespace {
void zib_line(std::string_view line, bool &error) { zibset(line, 0, error); }

class BeginTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        qmaster_reset_for_tests();
        qpack_reset_for_tests();
        zibcmd_reset_for_tests();
        add_language("TST", {" DO", " DONE"});
        zib_set_default_extension(".tst");
        old_cwd_ = fs::current_path();
        fs::current_path(dir_.path());
        fs::create_directory(procdir());
        core_setlog("ZUN_PROC:", procdir().string() + "/");
        zib_procdefs_set_dir();
    }
    void TearDown() override {
        core_begin_reset_for_tests();
        fs::current_path(old_cwd_);
        CoreTest::TearDown();
    }
    fs::path procdir() const { return dir_ / "procdir"; }
    void proc(const std::string &name, const std::string &text) { karven_test::write_file(dir_ / (name + ".tst"), text); }
    std::string run(const std::string &line) {
        karven_test::CaptureStdout cap;
        exec_program(line);
        return cap.take();
    }
    // Runs one command line of ZIB\ directly; returns the error flag.
    bool direct(const std::string &text, void (*routine)(std::string_view, bool &), std::string *out = nullptr) {
        EXPECT_TRUE(parse(text)) << last_output_;
        bool error = false;
        karven_test::CaptureStdout cap;
        routine(line_, error);
        const std::string o = cap.take();
        if (out) *out = o;
        return error;
    }
    karven_test::TempDir dir_;
    fs::path old_cwd_;
};
}  // namespace

TEST_F(BeginTest, ADefinitionIsRecordedAsWrittenAndFoundBeforeFiles) {
    proc("inner", "do from the disk\n");
    proc("outer", "begin procedure inner\ndo &1 one\nend procedure\n@ inner x\n");
    run("@ outer");
    ASSERT_EQ(core_runs::lines.size(), 1u);
    EXPECT_EQ(core_runs::lines[0], "TST\\DO x one");
    EXPECT_EQ(karven_test::read_file(procdir() / "inner.tst"), "do &1 one\n");
    EXPECT_FALSE(zib_structures.proced);

    // Defined again under the same name: the new text runs.
    proc("again", "begin procedure inner\ndo two\nend procedure inner\n@ inner\n");
    core_runs::lines.clear();
    run("@ again");
    ASSERT_EQ(core_runs::lines.size(), 1u);
    EXPECT_EQ(core_runs::lines[0], "TST\\DO two");
    EXPECT_EQ(zib_procdefs.nproc, 1);
}

TEST_F(BeginTest, EndWithAnotherNameKeepsTheDefinitionOpen) {
    std::string out;
    ASSERT_FALSE(direct("BEGIN PROCEDURE p1", begin_area));
    EXPECT_TRUE(zib_structures.proced);
    EXPECT_TRUE(zib_structures.zib_quiet);
    std::string line = "end procedure p2";
    int length = static_cast<int>(line.size());
    bool error = false;
    {
        karven_test::CaptureStdout cap;
        zib_proced(line, length, false, error);
        out = cap.take();
    }
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-END,  Mismatched BEGIN / END PROCEDURE pair"), std::string::npos) << out;
    EXPECT_NE(out.find("E-END,  Expected \"p1\", typed \"p2\""), std::string::npos) << out;
    EXPECT_TRUE(zib_structures.proced);
    for (std::string l : {"do inside", "end if", "end", "end procedure"}) {
        int n = static_cast<int>(l.size());
        error = false;
        zib_proced(l, n, false, error);
        EXPECT_FALSE(error) << l;
    }
    EXPECT_FALSE(zib_structures.proced);
    EXPECT_FALSE(zib_structures.zib_quiet);
    EXPECT_EQ(karven_test::read_file(procdir() / "p1.tst"), "do inside\nend if\nend\n");
    // A nested BEGIN and a stray END are refused while recording.
    ASSERT_FALSE(direct("BEGIN PROCEDURE p3", begin_area));
    for (std::string l : {"begin data x", "end data"}) {
        int n = static_cast<int>(l.size());
        error = false;
        karven_test::CaptureStdout cap;
        zib_proced(l, n, false, error);
        EXPECT_TRUE(error) << l;
    }
    EXPECT_TRUE(direct("END PROCEDURE", close_procedure) == false);
    EXPECT_TRUE(direct("END PROCEDURE", close_procedure, &out));
    EXPECT_NE(out.find("Missing BEGIN command"), std::string::npos);
}

TEST_F(BeginTest, OnlyPlainNamesBecomeFilesOfTheProcedureDirectory) {
    zib_structures.lire = 1;  // BEGIN HELP wants a procedure level; the name is checked first
    for (const char *name : {"../up", "a/b", "\"a\\b\"", ".hidden", "ZUN_PROC:x", "x..y", "\"/tmp/abs\""}) {
        for (const char *kind : {"PROCEDURE", "HELP"}) {
            std::string out;
            EXPECT_TRUE(direct(std::string("BEGIN ") + kind + " " + name, begin_area, &out)) << kind << " " << name;
            EXPECT_NE(out.find("Invalid name"), std::string::npos) << out;
            EXPECT_FALSE(zib_structures.proced);
        }
    }
    EXPECT_EQ(zib_procdefs.nproc, 0);
    EXPECT_TRUE(fs::is_empty(procdir()));
    EXPECT_FALSE(fs::exists(dir_ / "up.tst"));
}

TEST_F(BeginTest, HelpAndDataAreasCopyTheFollowingLines) {
    karven_test::write_file(dir_ / "values.dat", "old\n");
    proc("areas",
         "begin help myproc\nText of help.\n  indented   \nEND HELP\n"
         "begin data values\n1 2 3\n\n4 5 6\nend data\ndo after\n");
    const std::string out = run("@ areas");
    EXPECT_EQ(karven_test::read_file(procdir() / "myproc.hlp"), "1 MYPROC\nText of help.\n  indented\n");
    EXPECT_EQ(karven_test::read_file(dir_ / "values.dat"), "1 2 3\n\n4 5 6\n");
    EXPECT_EQ(karven_test::read_file(dir_ / "values.dat~"), "old\n");
    ASSERT_EQ(core_runs::lines.size(), 1u) << out;
    EXPECT_EQ(core_runs::lines[0], "TST\\DO after");
}

TEST_F(BeginTest, AreasOutOfPlace) {
    // The procedure ends before END HELP.
    proc("cut", "begin help cut\nsome text\n");
    std::string out = run("@ cut");
    EXPECT_NE(out.find("E-BEGIN,  Missing END HELP keyword"), std::string::npos) << out;
    EXPECT_EQ(karven_test::read_file(procdir() / "cut.hlp"), "1 CUT\nsome text\n");
    // No procedure level: no help area; a line from code: no data area, no file.
    out = run("begin help x");
    EXPECT_NE(out.find("E-BEGIN,  Command only valid within macros"), std::string::npos) << out;
    out = run("begin data nothing");
    EXPECT_NE(out.find("E-BEGIN,  Command invalid in this context"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir_ / "nothing.dat"));
}

TEST_F(BeginTest, CleanUpDeletesTheDefinitionsAndTheDirectoryOnly) {
    proc("defs", "begin procedure a1\ndo 1\nend procedure\nbegin help h1\nx\nend help\n");
    run("@ defs");
    karven_test::write_file(procdir() / "stray.txt", "made by someone else\n");
    fs::create_directory(procdir() / "sub");
    karven_test::write_file(procdir() / "sub" / "kept.txt", "x\n");
    karven_test::write_file(dir_ / "a1.tst", "a file of the same name outside\n");
    {
        karven_test::CaptureStdout cap;
        end_procedure();
        const std::string out = cap.take();
        EXPECT_NE(out.find("W-PROCEDURE,  Error removing directory: " + procdir().string()), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(procdir() / "a1.tst"));
    EXPECT_FALSE(fs::exists(procdir() / "h1.hlp"));
    EXPECT_FALSE(fs::exists(procdir() / "stray.txt"));
    EXPECT_TRUE(fs::exists(procdir() / "sub" / "kept.txt"));  // nothing below the directory itself
    EXPECT_TRUE(fs::exists(dir_ / "a1.tst"));
    EXPECT_EQ(zib_procdefs.nproc, 0);
    fs::remove_all(procdir() / "sub");
    end_procedure();
    EXPECT_FALSE(fs::exists(procdir()));
}

TEST_F(BeginTest, CleanUpLeavesAMovedProcedureDirectoryAlone) {
    core_setlog("ZUN_PROC:", dir_.str() + "/");
    karven_test::CaptureStdout cap;
    end_procedure();
    const std::string out = cap.take();
    EXPECT_NE(out.find("E-PROCEDURE,  Unexpected change of ZUN_PROC:"), std::string::npos) << out;
    EXPECT_NE(out.find("E-PROCEDURE,  Found    " + dir_.str()), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(procdir()));
    EXPECT_TRUE(fs::exists(dir_ / "procdir"));
}

TEST_F(BeginTest, ParseChecksTheProcedureArguments) {
    proc("pp", "parse 1 2 /A 1\nsay 'pro%parse%command%narg' 'pro%parse%a%narg'\n");
    proc("pq", "parse 1 2 /A 1 /B\n");
    proc("pa", "parse /A 1 /B 0\nsay 'pro%parse%a%arg[1]' 'pro%parse%b%narg'\n");
    struct row {
        const char *call;
        const char *expected;
    } rows[] = {
        {"@ pp x", "1 -1"},
        {"@ pp x y /a z", "2 1"},
        {"@ pp x y w", "E-PARSE,  Command takes at most 2 argument(s)"},
        {"@ pp x /a", "E-PARSE,  Option /A takes at least 1 argument(s)"},
        {"@ pp", "E-PARSE,  Command takes at least 1 argument(s)"},
        {"@ pq x /a", "E-PARSE,  Option /A takes exactly 1 argument(s)"},
        {"@ pa /a value", "value -1"},
        {"@ pa /a v /b", "v 0"},
        {"@ pa /b /a", "E-PARSE,  Option /A takes exactly 1 argument(s)"},
    };
    for (const row &r : rows) EXPECT_NE(run(r.call).find(r.expected), std::string::npos) << r.call;
    EXPECT_FALSE(zib_varexist("PRO"));

    proc("bad1", "parse 1 2 3\n");
    proc("bad2", "parse 2 1\n");
    proc("bad3", "parse /A -1\n");
    proc("bad4", "parse /ALPHA /BETA\n");
    EXPECT_NE(run("@ bad1").find("E-PARSE,  Invalid option declaration. Syntax is:"), std::string::npos);
    const std::string order = "E-PARSE,  Invalid option declaration, should have 0 <= Nargmin <= Nargmax";
    EXPECT_NE(run("@ bad2").find(order), std::string::npos);
    EXPECT_NE(run("@ bad3").find(order), std::string::npos);
    const std::string out = run("@ bad4 /gamma");
    EXPECT_NE(out.find("E-PARSE"), std::string::npos) << out;
    EXPECT_NE(run("zib\\parse 1").find("E-PARSE,  Command only valid within macros"), std::string::npos);
}

TEST_F(BeginTest, ExpandWritesCommandsInFull) {
    karven_test::write_file(dir_ / "short.pro", "do 1 2\n\n! a comment\n   dON now\nzib\\say hi\nnosuch x\nd ambiguous\n");
    std::string out;
    ASSERT_FALSE(direct("ZIB EXPAND short long", zib_line, &out)) << out;
    EXPECT_EQ(karven_test::read_file(dir_ / "long.pro"),
              "tst\\do 1 2\n!\n! a comment\n   tst\\done now\nzib\\say hi\nnosuch x\nd ambiguous\n");
    EXPECT_NE(out.find("E-ZIB_EXPAND,  nosuch x"), std::string::npos) << out;
    EXPECT_NE(out.find("E-ZIB_EXPAND,  d ambiguous"), std::string::npos) << out;
    EXPECT_TRUE(direct("ZIB EXPAND", zib_line, &out));
    EXPECT_NE(out.find("E-ZIB_EXPAND,  Input macro name mandatory"), std::string::npos);
    EXPECT_TRUE(direct("ZIB EXPAND short", zib_line, &out));
    EXPECT_NE(out.find("E-ZIB_EXPAND,  Output macro name mandatory"), std::string::npos);
    EXPECT_TRUE(direct("ZIB EXPAND missing out2", zib_line, &out));
    EXPECT_NE(out.find("E-ZIB_EXPAND,  "), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir_ / "out2.pro"));
}

TEST_F(BeginTest, ExtensionPutsTheGivenOnesInFront) {
    auto list = [] {
        std::string s;
        for (int i = 0; !zib_extension(i).empty(); ++i) s += zib_extension(i) + " ";
        return s;
    };
    ASSERT_EQ(list(), ".tst .pro ");
    std::string out;
    ASSERT_FALSE(direct("ZIB EXTENSION zib olvu", zib_line, &out));
    EXPECT_EQ(list(), ".zib .olvu .tst .pro ");
    EXPECT_EQ(zib_canonical_line, "ZIB\\ZIB EXTENSION .zib .olvu");
    ASSERT_FALSE(direct("ZIB EXTENSION .olvu", zib_line));
    EXPECT_EQ(list(), ".olvu .zib .tst .pro ");
    ASSERT_FALSE(direct("ZIB EXTENSION", zib_line, &out));
    EXPECT_NE(out.find("I-ZIB,  Default macro extensions: .olvu .zib .tst .pro"), std::string::npos) << out;
    EXPECT_TRUE(zib_canonical_line.empty());
    // ZIB%EXTENSION has one 12-character entry per extension.
    proc("ext", "say 'zib%extension[4]' 'zib%extension[1]'\n");
    out = run("@ ext");
    EXPECT_NE(out.find(".pro .olvu"), std::string::npos) << out;
    EXPECT_NE(run("zib\\say 'zib%extension[5]'").find("E-"), std::string::npos);
}

TEST_F(BeginTest, StepModeShowsEachProcedureLineAndAnnouncesEntryAndExit) {
    // Answers come from standard input; an empty one lets the line go on.
    const int saved = dup(0);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    close(null);
    proc("stp", "do 1\ndo 2\n");
    zib_structures.zib_stepin = 1;
    std::string out = run("@ stp a b");
    EXPECT_NE(out.find("---- Executing @ " + std::string("./stp.tst") + "\n----2 arguments\n----a b\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find(" do 1 ? "), std::string::npos) << out;
    EXPECT_NE(out.find(" do 2 ? "), std::string::npos) << out;
    EXPECT_NE(out.find("---- Leaving @ " + std::string("./stp.tst")), std::string::npos) << out;
    EXPECT_EQ(out.find("Continue ? "), std::string::npos) << out;
    EXPECT_EQ(core_runs::lines.size(), 2u);
    zib_structures.zib_stepin = -1;  // at entry and exit only
    out = run("@ stp");
    EXPECT_NE(out.find("Continue ? "), std::string::npos) << out;
    EXPECT_EQ(out.find(" do 1 ? "), std::string::npos) << out;
    zib_structures.zib_stepin = 1;
    zib_structures.lverif = true;  // verify mode: the echoed line asks, padded to 50 columns
    out = run("@ stp");
    EXPECT_EQ(out.find("---- Executing"), std::string::npos) << out;
    const std::size_t at = out.find("do 1");
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t start = out.rfind('\n', at) + 1;
    EXPECT_EQ(out.substr(start + 1, 53), std::string(zib_interactions.qprompt.substr(0, zib_interactions.lqprompt)) + "do 1" +
                                          std::string(46 - zib_interactions.lqprompt, ' ') + " ? ")
        << out;
    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
}

TEST_F(BeginTest, DataAtTheKeyboardStopsWhenTheInputEnds) {
    karven_test::write_file(dir_ / "typed.txt", "first\n\nlast\n");
    const int saved = dup(0);
    const int in = open((dir_ / "typed.txt").c_str(), O_RDONLY);
    dup2(in, 0);
    close(in);
    zib_structures.lire = 0;
    std::string out;
    const bool error = direct("BEGIN DATA kbd", begin_area, &out);
    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-BEGIN,  Missing END DATA keyword"), std::string::npos) << out;
    EXPECT_EQ(karven_test::read_file(dir_ / "kbd.dat"), "first\n\nlast\n");
}
