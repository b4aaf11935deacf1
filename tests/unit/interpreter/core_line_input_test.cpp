// Line input from the keyboard level (standard input) and the prompt layer.
#include <cstdio>

#include "core_fixture.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/prompt.h"

namespace {
class InputTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        zib_interactions.inter_state = false;
        zib_interactions.edit_mode = false;
    }
    void feed(const std::string &text) {
        karven_test::write_file(dir_ / "stdin", text);
        ASSERT_NE(std::freopen((dir_ / "stdin").c_str(), "r", stdin), nullptr);
    }
    std::string next(bool *error_out = nullptr) {
        std::string line, prompt = "OLVU> ";
        int len = 0, pl = 6;
        bool error = false;
        getcom(line, len, 0, prompt, pl, error);
        if (error_out) *error_out = error;
        return line.substr(0, static_cast<std::size_t>(std::max(len, 0)));
    }
    karven_test::TempDir dir_;
};
}  // namespace

TEST_F(InputTest, SplitsAtSemicolonsOutsideQuotes) {
    feed("say a; say \"b;c\" ;say d\nsay e;\n;\n@proc x\n@ proc\n");
    EXPECT_EQ(next(), "say a");
    EXPECT_EQ(next(), "say \"b;c\"");
    EXPECT_EQ(next(), "say d");
    EXPECT_EQ(next(), "say e");
    EXPECT_EQ(next(), "C");
    EXPECT_EQ(next(), "@ proc x");
    EXPECT_EQ(next(), "@ proc");
    bool error = true;
    EXPECT_EQ(next(&error), "");  // end of input
    EXPECT_FALSE(error);
}

TEST_F(InputTest, ShellLinesContinuationsAndEmptyLines) {
    feed("   $ls -l; x ! y\n\nsay abc -\n    def\nsay x-\n  y\n");
    EXPECT_EQ(next(), "$ls -l; x ! y");
    EXPECT_EQ(next(), "say abc def");
    EXPECT_EQ(next(), "say x y");
}

TEST_F(InputTest, OverlongLineIsRefused) {
    feed(std::string(2048, 'a') + "\nsay ok\n");
    bool error = false;
    karven_test::CaptureStdout cap;
    next(&error);
    EXPECT_TRUE(error);
    EXPECT_NE(cap.take().find("E-GETCOM,  Line too long, buffer overflow"), std::string::npos);
    EXPECT_EQ(next(), "say ok");
}

TEST_F(InputTest, PutcomKeepsThePendingCommands) {
    feed("a1; a2\n");
    EXPECT_EQ(next(), "a1");
    std::string line = "b1; b2";
    int len = static_cast<int>(line.size());
    bool error = false;
    putcom(line, len, error);
    EXPECT_EQ(line.substr(0, static_cast<std::size_t>(len)), "b1");
    EXPECT_EQ(next(), "b2");
    EXPECT_EQ(next(), "a2");
}

TEST_F(InputTest, ProcedureArgumentsReplaceReferences) {
    core_set_macro_arguments(1, "x yy");
    struct Case {
        const char *in, *out;
    } cases[] = {{"say &1&2", "say xyy"}, {"say a &3 b", "say a b"}, {"say &1 &0 &x", "say x &0 &x"}};
    for (const Case &c : cases) {
        std::string line = c.in;
        int len = static_cast<int>(line.size());
        bool error = false;
        replace_macarg(line, len, 1, error);
        EXPECT_EQ(line.substr(0, static_cast<std::size_t>(len)), c.out);
    }
}

TEST_F(InputTest, PromptsAndLevels) {
    qprompt_set("VERYLONGPROMPTNAME");
    std::string p;
    qprompt_get(p);
    EXPECT_EQ(p, "VERYLONGPRO> ");
    qprompt_set("OLVU");
    bldprt(1);
    EXPECT_EQ(zib_interactions.qprompt, "OLVU> ");
    bldprt(2);
    EXPECT_EQ(zib_interactions.qprompt, "OLVU_2> ");
    zib_structures.compil = true;
    bldprt(12);
    EXPECT_EQ(zib_interactions.qprompt, "OLVU_12: ");
    EXPECT_EQ(zib_interactions.lqprompt, 9);
    zib_structures.compil = false;
}

TEST_F(InputTest, CommandLogRows) {
    karven_test::TempDir d;
    zib_log_file = std::fopen((d / "log").c_str(), "w");
    zib_structures.nlire = 1;
    zib_log(std::string(150, 'a'), 150, 0);
    zib_log("not typed", 9, 3);
    std::fclose(zib_log_file);
    zib_log_file = nullptr;
    const std::string want = std::string(67, 'a') + "-\n" + std::string(67, 'a') + "-\n" + std::string(16, 'a') +
                             "      ! 1\n";
    EXPECT_EQ(karven_test::read_file(d / "log"), want);
}

TEST_F(InputTest, QuestionsAtTheEndOfInput) {
    feed("");
    std::string answer;
    karven_test::CaptureStdout cap;
    zib_wpr("Name?", answer);
    EXPECT_EQ(answer, "EXIT");
    int len = 5;
    zib_wprn("Name?", answer, len);
    EXPECT_EQ(len, 0);
    cap.take();
}
