// IF blocks, free-syntax assignments and procedures run through the loop.
#include <fstream>
#include <vector>

#include "core_fixture.h"
#include "interpreter/control/begin_areas.h"
#include "interpreter/control/if_blocks.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/master/master.h"
#include "interpreter/variables/dictionary.h"
#include "system/lun.h"

namespace {
class ControlTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        qmaster_reset_for_tests();
        qpack_reset_for_tests();
        add_language("TST", {" DO", " EXIT"});
        zib_set_default_extension(".tst");
    }
    std::string proc(const std::string &name, const std::string &text) {
        const std::string file = (dir_ / (name + ".tst")).string();
        std::ofstream(file) << text;
        return file;
    }
    // Runs a procedure from code; returns the messages printed.
    std::string run(const std::string &name, const std::string &args = "") {
        karven_test::CaptureStdout cap;
        exec_program("@ \"" + (dir_ / name).string() + "\" " + args);
        return cap.take();
    }
    karven_test::TempDir dir_;
};
}  // namespace

TEST_F(ControlTest, AssignmentsBecomeLetOnlyForExistingVariables) {
    bool error = false;
    zib_defvariable(zib_type_inte, "A", true, error);
    zib_defvariable(zib_type_inte, "DO", true, error);
    ASSERT_FALSE(error);
    struct Case {
        const char *line, *expected;
        bool error;
    } cases[] = {
        {"A = 3", "ZIB\\LET A = 3", false},
        {"A[2] = 3", "ZIB\\LET A[2] = 3", false},
        {"A=3", "A=3", false},
        {"B = 3", "B = 3", false},          // no such variable
        {"TST\\A = 3", "TST\\A = 3", false},  // a language prefix is never an assignment
        {"DO = 1", "DO = 1", true},           // named like a command of an enabled language
    };
    for (const Case &c : cases) {
        std::string line = c.line;
        int len = static_cast<int>(line.size());
        bool freelet = false, err = false;
        karven_test::CaptureStdout cap;
        setlet(line, len, freelet, err);
        const std::string out = cap.take();
        EXPECT_EQ(line.substr(0, static_cast<std::size_t>(len)), c.expected) << c.line;
        EXPECT_EQ(err, c.error) << c.line;
        if (c.error) {
            EXPECT_NE(out.find("E-INTER,  DO is ambiguous: command or variable ?"), std::string::npos);
        }
    }
}

TEST_F(ControlTest, NestedBlocksInAFalseBranchAreSkippedWhole) {
    proc("p", "if &1.eq.1 then\n do one\n if .true. then\n  do inner\n end if\n"
              "else if &1.eq.2 then\n do two\n if .false. then\n  do no\n else\n  do yes\n end if\n"
              "else\n do other &2\nend if\nif &1.eq.3 do oneline\ndo end&1\n");
    for (int n = 1; n <= 3; ++n) {
        core_runs::lines.clear();
        EXPECT_EQ(run("p", std::to_string(n) + " x"), "");
        std::vector<std::string> want;
        if (n == 1) want = {"TST\\DO one", "TST\\DO inner", "TST\\DO end1"};
        if (n == 2) want = {"TST\\DO two", "TST\\DO yes", "TST\\DO end2"};
        if (n == 3) want = {"TST\\DO other x", "TST\\DO oneline", "TST\\DO end3"};
        EXPECT_EQ(core_runs::lines, want) << n;
        EXPECT_EQ(zib_structures.if_current, 0);
        EXPECT_EQ(zib_structures.nmacro, 0);
    }
}

TEST_F(ControlTest, BlockErrors) {
    struct Case {
        const char *text, *message;
    } cases[] = {
        {"if .true. then\nelse\nelse\nend if\n", "E-ELSE,  Duplicate ELSE statements in IF-ENDIF block"},
        {"if .true. then\nelse\nelse if .true. then\nend if\n", "E-ELSE,  ELSE IF statement cannot follow ELSE"},
        {"if .true. then\nelse if .false.\nend if\n", "E-ELSEIF,  Invalid IF statement for an ELSEIF"},
        {"if .true. then more\n", "E-IF,  Trailing arguments after THEN"},
        {"if .true. then\nelse junk\nend if\n", "E-ELSE,  Invalid argument JUNK"},
        {"if .true. then\nbegin procedure x\nend if\n", "E-ZIB,  Command BEGIN is invalid in this context"},
        {"if .true. then\ndo 1\n", "E-ZIB,  Incorrect nesting of IF blocks"},
        {"@ nosuch\n", "E-MACRO,  No such procedure nosuch"},
    };
    int k = 0;
    for (const Case &c : cases) {
        const std::string name = "e" + std::to_string(k++);
        proc(name, c.text);
        const std::string out = run(name);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.text << "\n" << out;
        EXPECT_EQ(zib_structures.if_current, 0) << c.text;
        EXPECT_FALSE(zib_structures.zib_quiet) << c.text;
        EXPECT_EQ(zib_structures.nmacro, 0) << c.text;
    }
}

TEST_F(ControlTest, TooManyIfBlocks) {
    std::string text;
    for (int i = 0; i < 256; ++i) text += "if .true. then\n";
    proc("deep", text);
    EXPECT_NE(run("deep").find("E-IF,  Too many IF blocks"), std::string::npos);
    EXPECT_EQ(zib_structures.if_current, 0);
}

TEST_F(ControlTest, ProceduresTakeArgumentsRefuseRecursionAndReturn) {
    proc("outer", "do o &1&2\n@ \"" + (dir_ / "inner").string() + "\" &2\ndo back\n");
    proc("inner", "do i &1 &3 z\nreturn\ndo never\n@ \"" + (dir_ / "outer").string() + "\"\n");
    const std::string out = run("outer", "x yy");
    EXPECT_EQ(core_runs::lines, (std::vector<std::string>{"TST\\DO o xyy", "TST\\DO i yy z", "TST\\DO back"}));
    EXPECT_EQ(out, "");
    proc("self", "do s\n@ \"" + (dir_ / "self").string() + "\"\n");
    core_runs::lines.clear();
    EXPECT_NE(run("self").find("E-MACRO,  Recursive call to macro " + (dir_ / "self.tst").string()), std::string::npos);
    EXPECT_EQ(core_runs::lines.size(), 1u);
    EXPECT_EQ(zib_structures.nmacro, 0);
    EXPECT_EQ(zib_structures.nlire, 0);
}

TEST_F(ControlTest, ProVariablesDescribeTheCurrentProcedure) {
    proc("pv", "say 'pro%narg' 'pro%arg[2]' 'pro%name'\n");
    std::string args;
    for (int i = 1; i <= 34; ++i) args += " a" + std::to_string(i);
    const std::string out = run("pv", args);
    EXPECT_NE(out.find("W-MACRO,  Too many macro arguments. Only 32 will be used"), std::string::npos) << out;
    EXPECT_NE(out.find("32 a2 " + (dir_ / "pv.tst").string()), std::string::npos) << out;
    EXPECT_FALSE(zib_varexist("PRO"));
}

TEST_F(ControlTest, AProcedureThatDoesNotOpenGivesTheIoStatusText) {
    // A definition whose file went away: found, but not readable.
    zib_procdefs.proc_name.push_back("gone");
    zib_procdefs.proc_file.push_back((dir_ / "gone.tst").string());
    zib_procdefs.nproc = 1;
    karven_test::CaptureStdout cap;
    exec_program("@ gone");
    const std::string out = cap.take();
    EXPECT_NE(out.find("E-MACRO,  Unable to open macro " + (dir_ / "gone.tst").string() + "\n" +
                       "E-MACRO,            File not found\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(zib_structures.nmacro, 0);
    EXPECT_EQ(zib_structures.nlire, 0);
}

TEST_F(ControlTest, ProceduresReadOnUnitsOfThePoolAndGiveThemBack) {
    // Units for temporary files and for the first eight procedures are taken
    // at the start; deeper procedures take one each and give it back.
    ASSERT_NE(zib_structures.luntem, 0);
    for (int n = 1; n <= 8; ++n) EXPECT_GE(zib_structures.lunmac[static_cast<std::size_t>(n)], zib_lun_first) << n;
    auto free_units = [] {
        std::vector<int> taken;
        int unit = 0;
        karven_test::CaptureStdout quiet;
        while (zib_getlun(unit) == 1) taken.push_back(unit);
        for (int u : taken) zib_frelun(u);
        return taken.size();
    };
    const std::size_t before = free_units();
    // p1 calls p2 ... p41: the 41st is refused, the others end normally.
    for (int i = 1; i <= 41; ++i)
        proc("p" + std::to_string(i), "do " + std::to_string(i) + "\n" +
                                          (i < 41 ? "@ \"" + (dir_ / ("p" + std::to_string(i + 1))).string() + "\"\n"
                                                  : std::string()));
    const std::string out = run("p1");
    EXPECT_NE(out.find("E-MACRO,  Parameter MLUN is dimensioned too small"), std::string::npos) << out;
    EXPECT_EQ(core_runs::lines.size(), 40u);
    EXPECT_EQ(zib_structures.nmacro, 0);
    EXPECT_EQ(free_units(), before);
}

TEST_F(ControlTest, PythonAnswersThatItIsNotBuiltAndTheProcedureGoesOn) {
    proc("py", "python\ndo after\n");
    const std::string out = run("py");
    EXPECT_EQ(out, "E-PYTHON,  ZIB not compiled with Python binding\n");
    EXPECT_EQ(core_runs::lines, (std::vector<std::string>{"TST\\DO after"}));
}
