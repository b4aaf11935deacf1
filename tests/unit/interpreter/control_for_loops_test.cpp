// FOR loops recorded into the loop buffer and run from it.
#include <fstream>

#include "core_fixture.h"
#include "interpreter/control/errors.h"
#include "interpreter/control/for_loops.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/master/master.h"
#include "interpreter/variables/dictionary.h"

namespace {

// DO records its arguments as read, with the values of 'name' references.
std::vector<std::string> done;
void run_do(const std::string &line, std::string_view, bool &error) {
    std::string text = "DO";
    for (int k = 1; k <= zib_narg(0); ++k) {
        std::string a;
        int n = 0;
        zib_ch(line, 0, k, a, n, true, error);
        text += " " + a.substr(0, static_cast<std::size_t>(std::max(n, 0)));
    }
    done.push_back(text);
}
bool no_error() { return false; }

class ForTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        qmaster_reset_for_tests();
        qpack_reset_for_tests();
        zib_begin("TST", "", 1, {" DO"}, "1.0", run_do, no_error);
        zib_set_default_extension(".tst");
        zib_errors.nerr[0] = -1;  // errors go on: no pause reads standard input
        zib_errors.errcom[0] = "ZIB\\CONTINUE";
    }
    // Runs the text as a procedure; returns the messages printed.
    std::string run(const std::string &text) {
        const std::string name = "p" + std::to_string(count_++);
        std::ofstream((dir_ / (name + ".tst")).string()) << text;
        done.clear();
        karven_test::CaptureStdout cap;
        exec_program("@ \"" + (dir_ / name).string() + "\"");
        return cap.take();
    }
    void expect_clean(const std::string &what) {
        EXPECT_EQ(zib_loops.loolen, 0) << what;
        EXPECT_EQ(zib_loops.bulend, 1) << what;
        EXPECT_EQ(zib_loops.cloop, 0) << what;
        EXPECT_EQ(zib_loops.aloop, 0) << what;
        EXPECT_FALSE(zib_structures.compil) << what;
        EXPECT_EQ(zib_structures.nlire, 0) << what;
        EXPECT_EQ(zib_structures.if_current, 0) << what;
        EXPECT_FALSE(zib_varexist("I")) << what;
        EXPECT_FALSE(zib_varexist("J")) << what;
    }
    karven_test::TempDir dir_;
    int count_ = 0;
};
using lines = std::vector<std::string>;
}  // namespace

TEST_F(ForTest, ListsNestedLoopsBreakWhileAndIn) {
    bool error = false;
    zib_defvariable(zib_type_real, "R[5]", true, error);
    zib_defvariable(zib_type_inte, "K", true, error);
    ASSERT_FALSE(error);
    zib_varkey key;
    key.set("R");
    float *r = static_cast<float *>(zib_vardict.dicvar[static_cast<std::size_t>(zib_findvar(key))].desc.addr);
    for (int k = 0; k < 5; ++k) r[k] = static_cast<float>(10 * (k + 1));
    struct Case {
        const char *text;
        lines want;
    } cases[] = {
        {"for i 1 to 3\n do 'i'\nnext\ndo after\n", {"DO 1", "DO 2", "DO 3", "DO after"}},
        {"for i 5 to 1 by -2 7\n do 'i'\nnext i\n", {"DO 5", "DO 3", "DO 1", "DO 7"}},
        {"for i 1 to 2\n for j 1 to 2\n  do 'i' 'j'\n next j\n do end 'i'\nnext i\n",
         {"DO 1 1", "DO 1 2", "DO end 1", "DO 2 1", "DO 2 2", "DO end 2"}},
        // BREAK inside an IF block ends the loop and the block with it.
        {"for i 1 to 9\n if i.eq.3 then\n  break\n end if\n do 'i'\nnext\ndo out\n",
         {"DO 1", "DO 2", "DO out"}},
        // A loop inside a taken IF branch: the lines after it still run.
        {"if .true. then\n for i 1 to 2\n  do 'i'\n next\n do still\nend if\n", {"DO 1", "DO 2", "DO still"}},
        {"for /while .false.\n do never\nnext\ndo out\n", {"DO out"}},
        {"let k 0\nfor /while k.lt.3\n do 'k'\n let k k+1\nnext\n", {"DO 0", "DO 1", "DO 2"}},
        {"for i /in r\n do 'i'\nnext\n", {"DO 10", "DO 20", "DO 30", "DO 40", "DO 50"}},
        {"for i /in k\n do 'i'\nnext\n", {"DO 3"}},
        // RETURN and EXIT (from code) end the loops of the procedure first.
        {"for i 1 to 3\n do 'i'\n if i.eq.2 then\n  return\n end if\nnext\ndo never\n", {"DO 1", "DO 2"}},
        {"for i 1 to 3\n for j 1 to 3\n  do 'j'\n  exit\n next\nnext\ndo never\n", {"DO 1"}},
        // The inner loop starts again each time its FOR is read.
        {"for i 1 to 2\n for j /in k\n  do 'i' 'j'\n next\nnext\n", {"DO 1 3", "DO 2 3"}},
    };
    for (const Case &c : cases) {
        const std::string out = run(c.text);
        EXPECT_EQ(out, "") << c.text;
        EXPECT_EQ(done, c.want) << c.text;
        expect_clean(c.text);
    }
}

TEST_F(ForTest, ErrorsAreReportedAndLeaveNothingBehind) {
    bool error = false;
    zib_defvariable(zib_type_inte, "K", true, error);
    zib_defvariable(zib_type_real, "M[2,2]", true, error);
    ASSERT_FALSE(error);
    struct Case {
        const char *text, *message;
        lines want;
    } cases[] = {
        {"for i 1 to 2\n do x\nnext j\nnext\n", "E-FOR,  Wrong loop variable J expected I",
         {"DO x", "DO x"}},
        {"for /while .false.\nnext w\nnext\n", "E-FOR,  No variable for FOR /WHILE loops", {}},
        {"for i\nnext\ndo after\n", "E-FOR,  No variable or list", {"DO after"}},
        {"define integer q\nfor q 1 to 2\nnext\n", "E-VARIABLE,  Variable Q already exists", {}},
        {"for i /in m\nnext\n", "E-VARIABLE,  Variable M must be scalar or rank 1", {}},
        {"for i /in nosuch\nnext\n", "E-VARIABLE,  Variable NOSUCH does not exists", {}},
        {"for i 1 to 2\n for i 1 to 2\n next\nnext\n", "E-VARIABLE,  Variable I already exists", {}},
        {"for i 1 to 2\n do x\n", "E-ZIB,  Incorrect nesting of loops and macros", {}},
        {"for i 1 to 2\n if .true. then\n next\n end if\nnext\n", "E-NEXT,  Invalid nesting of loops and IF", {}},
        // A NEXT that a false IF skips: the buffer ends first.
        {"if .true. then\n for i 1 to 2\nend if\n if .false. then\n next\nend if\ndo after\n",
         "E-ZIB,  Invalid nesting of loop 1 and IF blocks", {"DO after"}},
    };
    for (const Case &c : cases) {
        const std::string out = run(c.text);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.text << "\n" << out;
        EXPECT_EQ(done, c.want) << c.text;
        EXPECT_TRUE(zib_varexist("K")) << c.text;
        expect_clean(c.text);
    }
}

TEST_F(ForTest, QuitAbandonsTheLoopBeingRecorded) {
    // The inner loop K goes with its FOR line; J keeps its number, M takes the next.
    std::string out = run("for i 1 to 2\n for j 1 to 2\n  do 'i' 'j'\n next\n for k 1 to 2\n quit\n"
                          " for m 7 to 7\n  do 'm'\n next\nnext\n");
    EXPECT_EQ(out, "I-FOR,  Loop  3 compilation aborted\n");
    EXPECT_EQ(done, (lines{"DO 1 1", "DO 1 2", "DO 7", "DO 2 1", "DO 2 2", "DO 7"}));
    expect_clean("inner");
    EXPECT_FALSE(zib_varexist("K"));
    // The outermost loop: nothing is left recorded.
    out = run("for i 1 to 2\n do 'i'\nquit\ndo after\n");
    EXPECT_EQ(out, "I-FOR,  Loop  1 compilation aborted\n");
    EXPECT_EQ(done, (lines{"DO after"}));
    expect_clean("outer");
}

TEST_F(ForTest, ALoopStartedByALineFromCodeIsForgotten) {
    karven_test::CaptureStdout cap;
    exec_program("for i 1 to 2");
    EXPECT_NE(cap.take().find("E-ZIB,  Incorrect nesting of loops and macros"), std::string::npos);
    expect_clean("from code");
}

TEST_F(ForTest, A128thLoopIsRefused) {
    zib_loops.aloop = zib_max_loops;
    const std::string out = run("for i 1 to 2\nnext\n");
    EXPECT_NE(out.find("E-FOR,  Only 127 levels of FOR - NEXT loops"), std::string::npos) << out;
    EXPECT_FALSE(zib_varexist("I"));
}

TEST_F(ForTest, LoopBufferOverflowKeepsTheBuffer) {
    bool error = false;
    karven_test::CaptureStdout cap;
    const std::string line(200, 'x');
    int stored = 0;
    while (!error) {
        insloo(line, 200, error);
        if (!error) ++stored;
    }
    EXPECT_NE(cap.take().find("E-FOR,  Loop buffer overflow"), std::string::npos);
    EXPECT_EQ(zib_loops.loolen, stored);
    EXPECT_EQ(zib_loops.bulend, 1 + stored * 53);  // 3 + (200 + 3) / 4 words a line
    EXPECT_GE(zib_loops.bulend + 50, zib_loop_words - 3);
    // A whole loop that does not fit is refused while it is recorded.
    core_for_reset_for_tests();
    std::string text = "for i 1 to 2\n";
    for (int k = 0; k < 400; ++k) text += " do " + std::string(200, 'y') + "\n";
    text += "next\n";
    const std::string out = run(text);
    EXPECT_NE(out.find("E-FOR,  Loop buffer overflow"), std::string::npos);
    expect_clean("overflow");
}

TEST_F(ForTest, VerifyModeReportsEachStep) {
    zib_structures.lverif = true;
    const std::string out = run("for i 2 to 3\nnext\n");
    EXPECT_NE(out.find("I-FOR,  Loop 1 is running with index   2.0000000000000000"), std::string::npos) << out;
    EXPECT_NE(out.find("I-FOR,  Loop  1 has finished"), std::string::npos) << out;
    bool error = false;
    zib_defvariable(zib_type_inte, "K[2]", true, error);
    zib_defvariable(12, "S", true, error);  // CHARACTER*12
    ASSERT_FALSE(error);
    const std::string in = run("let k[2] 7\nlet s \"a b\"\nfor x /in k\nnext\nfor c /in s\nnext\n");
    EXPECT_NE(in.find("I-FOR,  Loop 1 is running with argument [0]\n"), std::string::npos) << in;
    EXPECT_NE(in.find("I-FOR,  Loop 1 is running with argument [7]\n"), std::string::npos) << in;
    EXPECT_NE(in.find("I-FOR,  Loop 1 is running with argument \"a b\"\n"), std::string::npos) << in;
}
