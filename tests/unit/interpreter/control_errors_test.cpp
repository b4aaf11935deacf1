// ON ERROR actions, the location and traceback of an error, pause levels,
// the ^C check and the end of a non-interactive run.
#include <cstdio>
#include <fstream>

#include "core_fixture.h"
#include "interpreter/control/errors.h"
#include "interpreter/control/for_loops.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/master/master.h"
#include "system/interrupt.h"

namespace {

// DO and FAIL record their arguments as read (with the values of 'name'
// references); FAIL then fails.
void run_tst(const std::string &line, std::string_view command, bool &error) {
    std::string text = "TST\\" + std::string(command);
    for (int k = 1; k <= zib_narg(0); ++k) {
        std::string a;
        int n = 0;
        zib_ch(line, 0, k, a, n, true, error);
        text += " " + a.substr(0, static_cast<std::size_t>(std::max(n, 0)));
    }
    core_runs::lines.push_back(text);
    error = command == "FAIL";
}
bool no_error() { return false; }

class ErrorTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        qmaster_reset_for_tests();
        qpack_reset_for_tests();
        zib_begin("TST", "", 2, {" DO", " FAIL"}, "1.0", run_tst, no_error);
        zib_set_default_extension(".tst");
    }
    void TearDown() override {
        std::freopen("/dev/null", "r", stdin);
        CoreTest::TearDown();
    }
    std::string proc(const std::string &name, const std::string &text) {
        const std::string file = (dir_ / (name + ".tst")).string();
        std::ofstream(file) << text;
        return file;
    }
    // Runs one line from code with the given standard input; returns what was printed.
    std::string run(const std::string &line, const std::string &input = "") {
        std::ofstream((dir_ / "stdin").string()) << input;
        std::freopen((dir_ / "stdin").c_str(), "r", stdin);
        core_runs::lines.clear();
        karven_test::CaptureStdout cap;
        exec_program(line);
        return cap.take();
    }
    std::string at(const std::string &name) { return "@ \"" + (dir_ / name).string() + "\""; }
    karven_test::TempDir dir_;
};
using lines = std::vector<std::string>;

bool has(const std::string &out, const std::string &text) { return out.find(text) != std::string::npos; }

}  // namespace

TEST_F(ErrorTest, OnErrorSetsTheActionOfTheCurrentLevel) {
    struct Case {
        const char *line;
        int code;
        const char *action, *report;
    } cases[] = {
        {"ON ERROR CONTINUE", -1, "ZIB\\CONTINUE", "I-ZIB,  Interactive: ON ERROR CONTINUE"},
        {"ON ERROR QUIT", -2, "ZIB\\RETURN ERROR FROM  0", "I-ZIB,  Interactive: ON ERROR QUIT"},
        {"ON ERROR RETURN", -3, "ZIB\\RETURN", "I-ZIB,  Interactive: ON ERROR RETURN"},
        {"ON ERROR TST\\DO it now", 13, "TST\\DO it now", "I-ZIB,  Interactive: ON ERROR TST\\DO it now"},
        {"ON ERROR \"DO it\"", 9, "TST\\DO it", "I-ZIB,  Interactive: ON ERROR TST\\DO it"},
        {"ON ERROR PAUSE", 0, "ZIB\\PAUSE", "I-ZIB,  Interactive: ON ERROR PAUSE"},
        {"ON ERROR", 0, "", "I-ZIB,  Interactive: ON ERROR PAUSE"},
    };
    for (const Case &c : cases) {
        run(c.line);
        EXPECT_EQ(zib_errors.nerr[0], c.code) << c.line;
        EXPECT_EQ(zib_errors.errcom[0], c.action) << c.line;
        karven_test::CaptureStdout cap;
        zib_error_command();
        EXPECT_EQ(cap.take(), std::string(c.report) + "\n") << c.line;
    }
    // An action that does not parse is refused and the previous one stays.
    run("ON ERROR CONTINUE");
    const std::string out = run("ON ERROR NOSUCH thing");
    EXPECT_EQ(zib_errors.nerr[0], -1) << out;
}

TEST_F(ErrorTest, ProceduresStartWithTheKeyboardActionAndKeepTheirOwn) {
    run("ON ERROR CONTINUE");
    proc("inner", "zib\\zib error\non error return\nzib\\zib error\n");
    const std::string out = run(at("inner"));
    EXPECT_TRUE(has(out, "I-ZIB,  Interactive: ON ERROR CONTINUE\nI-ZIB,  Level  1: ON ERROR CONTINUE\n")) << out;
    EXPECT_TRUE(has(out, "I-ZIB,  Level  1: ON ERROR RETURN\n")) << out;
    EXPECT_EQ(zib_errors.nerr[0], -1);
    EXPECT_EQ(zib_errors.nerr[1], 0);  // dropped at the end of the procedure
}

TEST_F(ErrorTest, ContinueReportsWhereAndWhoCalledThenGoesOn) {
    run("ON ERROR CONTINUE");
    proc("inner", "do a\nfail b\ndo c\n");
    const std::string outer = proc("outer", "do start\n" + at("inner") + "\ndo end\n");
    const std::string out = run(at("outer"));
    EXPECT_EQ(core_runs::lines, (lines{"TST\\DO start", "TST\\DO a", "TST\\FAIL b", "TST\\DO c", "TST\\DO end"}));
    const std::string inner = (dir_ / "inner.tst").string();
    EXPECT_EQ(out, "I-ERROR,  Occured in " + inner + " at Line    2\nI-ERROR,  Called by " + outer +
                       " at Line    2\n");
    EXPECT_EQ(zib_structures.nlire, 0);
    EXPECT_FALSE(zib_vars.error);  // the last command succeeded
    // A procedure started at a pause names the pause among its callers.
    const std::string paused = proc("paused", "pause\ndo after\n");
    const std::string out2 = run(at("paused"), at("inner") + "\ncontinue\n");
    EXPECT_TRUE(has(out2, "I-ERROR,  Occured in " + inner + " at Line    2\nI-ERROR,  Called by Pause\n"
                          "I-ERROR,  Called by " + paused + " at Line    1\n")) << out2;
    EXPECT_EQ(core_runs::lines, (lines{"TST\\DO a", "TST\\FAIL b", "TST\\DO c", "TST\\DO after"}));
}

TEST_F(ErrorTest, ErrorsInLoopsNameTheLoopAndItsIndex) {
    run("ON ERROR CONTINUE");
    proc("loops", "for i 1 to 2\n for j 5 to 5\n  fail 'i'\n next\nnext\n");
    const std::string out = run(at("loops"));
    const std::string file = (dir_ / "loops.tst").string();
    EXPECT_TRUE(has(out, "I-ERROR,  Occured in Loop  2 (#  5.000    ) at Line    1\n"
                         "I-ERROR,  Occured in Loop  1 (#  2.000    ) at Line    2\n"
                         "I-ERROR,  Called by " + file + " at Line    5\n"))
        << out;
    EXPECT_EQ(core_runs::lines, (lines{"TST\\FAIL 1", "TST\\FAIL 2"}));
    EXPECT_EQ(zib_loops.loolen, 0);
}

TEST_F(ErrorTest, QuitPassesTheErrorUpAndReturnLeavesWithoutIt) {
    // The inner procedure quits; its caller returns, so code goes on without error.
    proc("inner", "on error quit\nfail x\ndo never\n");
    proc("outer", "on error return\n" + at("inner") + "\ndo never\n");
    std::string out = run(at("outer"));
    EXPECT_EQ(core_runs::lines, (lines{"TST\\FAIL x"}));
    EXPECT_EQ(zib_structures.nlire, 0);
    EXPECT_FALSE(has(out, "recovery")) << out;
    // RETURN ERROR leaves with the error: the caller's action applies to it.
    run("ON ERROR CONTINUE");
    proc("fails", "return error\ndo never\n");
    const std::string caller = proc("caller", at("fails") + "\ndo after\n");
    out = run(at("caller"));
    EXPECT_EQ(core_runs::lines, (lines{"TST\\DO after"}));
    EXPECT_TRUE(has(out, "I-ERROR,  Occured in " + caller + " at Line    1")) << out;
    run("ON ERROR");
    // A user command runs in place of the failing line.
    proc("user", "on error do recovered\nfail y\ndo next\n");
    out = run(at("user"));
    EXPECT_EQ(core_runs::lines, (lines{"TST\\FAIL y", "TST\\DO recovered", "TST\\DO next"}));
    // A user command that fails in turn opens a pause level.
    proc("again", "on error fail again\nfail y\ndo after\n");
    out = run(at("again"), "continue\n");
    EXPECT_EQ(core_runs::lines, (lines{"TST\\FAIL y", "TST\\FAIL again", "TST\\DO after"}));
    EXPECT_TRUE(has(out, "I-ERROR,  Occured in Error recovery mode\n")) << out;
    // A quit action at the keyboard level has nothing to leave: no endless retry.
    run("ON ERROR QUIT");
    out = run("fail z");
    EXPECT_EQ(core_runs::lines, (lines{"TST\\FAIL z"}));
    EXPECT_EQ(zib_structures.nlire, 0);
}

TEST_F(ErrorTest, PauseOpensALevelWhereTheUserCanWorkAndContinue) {
    proc("p", "do a\nfail b\ndo c\n");
    const std::string out = run(at("p"), "do typed\ncontinue\n");
    EXPECT_EQ(core_runs::lines, (lines{"TST\\DO a", "TST\\FAIL b", "TST\\DO typed", "TST\\DO c"}));
    EXPECT_TRUE(has(out, "Occured in " + (dir_ / "p.tst").string() + " at Line    2")) << out;
    EXPECT_TRUE(has(out, "ZIB_3> ")) << out;  // code, procedure, pause
    EXPECT_EQ(zib_structures.nlire, 0);
}

TEST_F(ErrorTest, QuitAtAPauseLeavesTheProcedureAndRunsNoMore) {
    proc("p", "pause \"look\"\ndo after\n");
    proc("q", "do before\n" + at("p") + "\ndo q-after\n");
    std::string out = run(at("q"), "quit all\n");
    EXPECT_TRUE(has(out, "ZIB_3> PAUSE  look\n")) << out;
    EXPECT_EQ(core_runs::lines, (lines{"TST\\DO before"}));
    EXPECT_EQ(zib_structures.nlire, 0);
    // QUIT at a pause right above a line from code returns to the code with the error.
    out = run("pause", "quit\n");
    EXPECT_TRUE(has(out, "I-QUIT,  Quitting with error  T")) << out;
    EXPECT_EQ(zib_structures.nlire, 0);
    // NEXT typed at a pause inside a loop goes on with the loop.
    proc("l", "for i 1 to 3\n do 'i'\n if i.eq.1 then\n  pause\n end if\nnext\n");
    out = run(at("l"), "next\n");
    EXPECT_EQ(core_runs::lines, (lines{"TST\\DO 1", "TST\\DO 2", "TST\\DO 3"}));
    EXPECT_EQ(zib_loops.loolen, 0);
    EXPECT_EQ(zib_structures.nlire, 0);
}

TEST_F(ErrorTest, ControlCOpensAPauseOnlyAboveTheKeyboard) {
    zib_structures.nlire = 1;
    zib_structures.mlire[1] = 0;
    set_ctrlc();
    bool error = true;
    karven_test::CaptureStdout cap;
    ctrlc_check(error);
    EXPECT_EQ(cap.take(), "I-PAUSE,  Generated by pressing ^C\nW-PAUSE,  Error returned by aborted command ignored\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(zib_structures.nlire, 1);
    zib_structures.mlire[1] = 3;  // a procedure
    set_ctrlc();
    karven_test::CaptureStdout again;
    ctrlc_check(error);
    EXPECT_EQ(zib_structures.nlire, 2);
    EXPECT_EQ(zib_structures.mlire[2], 0);
    EXPECT_EQ(again.take(), "I-PAUSE,  Generated by pressing ^C\n");
    ctrlc_check(error);  // the flag was cleared
    EXPECT_EQ(zib_structures.nlire, 2);
}

TEST(ErrorDeathTest, ANonInteractiveRunEndsWhenItWouldPause) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zib_core_reset_for_tests();
            zib_begin("TST", "", 2, {" DO", " FAIL"}, "1.0", run_tst, no_error);
            zib_interactions.inter_state = false;
            exec_program("fail now");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            zib_core_reset_for_tests();
            zib_begin("TST", "", 2, {" DO", " FAIL"}, "1.0", run_tst, no_error);
            zib_interactions.inter_state = false;
            exec_program("ZIB\\ON ERROR CONTINUE");
            exec_program("fail now");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
