// Dispatch and execution from code.
#include "core_fixture.h"
#include "interpreter/core/dispatch.h"

TEST_F(CoreTest, ExecuteCommandFromCode) {
    add_language("TST", {" DO", "/FAST"});
    bool error = false;
    exec_command("  do   1  /f", error);
    EXPECT_FALSE(error);
    ASSERT_EQ(core_runs::lines.size(), 1u);
    EXPECT_EQ(core_runs::lines[0], "TST\\DO 1 /FAST");
    // EXECUTE hands a single string to exec_command.
    exec_command("execute \"do 2\"", error);
    EXPECT_FALSE(error);
    ASSERT_EQ(core_runs::lines.size(), 2u);
    EXPECT_EQ(core_runs::lines[1], "TST\\DO 2");
}

TEST_F(CoreTest, ExecuteAndRunZibErrors) {
    struct Case {
        const char *line, *message;
    } cases[] = {
        {"execute a b", "E-EXECUTE,  Trailing arguments. Command expects a single string."},
        {"for i 1 to 3", "E-ZIB,  Command FOR is invalid in this context"},
        {"import x", "E-IMPORT,  Command is only available when using shared libraries"},
        {"nosuch", "E-ZIB,  Error interpreting line:"},
    };
    for (const Case &c : cases) {
        karven_test::CaptureStdout cap;
        bool error = false;
        exec_command(c.line, error);
        const std::string out = cap.take();
        EXPECT_TRUE(error) << c.line;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.line << "\n" << out;
    }
}

TEST_F(CoreTest, GuiCommandsNeedWindows) {
    zib_interactions.zib_window = false;
    bool error = false;
    std::string line = "GUI\\GO";
    karven_test::CaptureStdout cap;
    run_gui(line, "GO", error);
    EXPECT_TRUE(error);
    EXPECT_NE(cap.take().find("E-GUI,  Command 'GO' invalid in this context"), std::string::npos);
}

TEST_F(CoreTest, LibrAcceptsVariableCommandsOnly) {
    karven_test::CaptureStdout cap;
    bool error = false;
    zib_libr("SAY hello", error);
    EXPECT_TRUE(error);
    EXPECT_NE(cap.take().find("E-ZIB,  Command 'SAY' not supported in this context"), std::string::npos);
}

namespace {
void nested_run(const std::string &, std::string_view, bool &error) { exec_command("tst\\inner", error); }
}  // namespace

TEST_F(CoreTest, NestingIsTracedInDebugMode) {
    add_language("TST", {" INNER"});
    zib_begin("OUT", "", 1, {" OUTER"}, "1", nested_run, nullptr);
    zib_runs.debug_mode = true;
    bool error = false;
    exec_command("outer", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(zib_runs.zib_icall, 0);
    ASSERT_EQ(core_runs::commands.size(), 1u);
    EXPECT_EQ(zib_runs.zib_stack[1], "OUTER");
    EXPECT_EQ(zib_runs.zib_stack[2], "INNER");
}
