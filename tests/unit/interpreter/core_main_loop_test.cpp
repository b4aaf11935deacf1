// The main loop: lines from program code, levels, EXIT.
#include "core_fixture.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/master/master.h"

namespace {
class LoopTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        qmaster_reset_for_tests();
        qpack_reset_for_tests();
        add_language("TST", {" DO", " DONE"});
    }
};
}  // namespace

TEST_F(LoopTest, ProgramLineRunsItsCommandsAndClosesItsLevel) {
    exec_program("do 1; do 2");  // no split at ";" for a line from code: one command with 3 arguments
    ASSERT_EQ(core_runs::lines.size(), 1u);
    EXPECT_EQ(core_runs::lines[0], "TST\\DO 1; do 2");
    EXPECT_EQ(zib_structures.nlire, 0);
    EXPECT_EQ(zib_lire(), -10);
}

TEST_F(LoopTest, ExitInsideAProgramLineReturnsToTheCode) {
    exec_program("exit 4");
    EXPECT_EQ(qmaster_get_exitcode(), 4);
    EXPECT_EQ(zib_structures.nlire, 0);
    EXPECT_FALSE(zib_interpreter.lenter);
}

TEST_F(LoopTest, A128thInputLevelIsRefused) {
    zib_structures.nlire = 127;
    for (int l = 1; l <= 127; ++l) zib_structures.mlire[static_cast<std::size_t>(l)] = 0;
    karven_test::CaptureStdout cap;
    exec_program("do 1");
    EXPECT_NE(cap.take().find("E-ZIB,  Input level too deep"), std::string::npos);
    EXPECT_TRUE(core_runs::lines.empty());
    EXPECT_EQ(zib_structures.nlire, 127);
}

TEST_F(LoopTest, UserCommandExpansionInTheLoopIsCapped) {
    bool error = false;
    karven_test::CaptureStdout cap;
    zib_loadcom("", "SELF", "USER\\SELF more", 1, error);
    exec_program("self");
    EXPECT_NE(cap.take().find("expands too deeply"), std::string::npos);
    EXPECT_EQ(zib_structures.nlire, 0);
}

TEST(LoopDeathTest, ProgrammingErrorsEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zib_core_reset_for_tests(false);
            zib_load("LATE", "", 1, {" X"}, "1");
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            zib_core_reset_for_tests();
            zib_interpreter.lenter = true;
            enter_program();
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(LoopTest, ZibOptAfterTheBuildOnlySetsPromptAndHistory) {
    const int nlang = zib_dictionaries.nlang;
    zib_opt("SUB", "", false);
    EXPECT_EQ(zib_interactions.qprompt, "SUB> ");
    EXPECT_FALSE(zib_interactions.logbuf);
    EXPECT_EQ(zib_dictionaries.nlang, nlang);
}
