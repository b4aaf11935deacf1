// HELP TASK (the task lists of the packages) and HELP GO (the help of a GO
// procedure), run as typed.
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "interpreter/help/help_command.h"
#include "system/logname.h"
#include "test_support.h"

namespace {
class HelpFormsTest : public CoreTest {
protected:
    karven_test::TempDir dir_;
    void SetUp() override {
        CoreTest::SetUp();
        zib_interactions.help_mode = 1;
        std::filesystem::create_directories(dir_ / "tasks");
        ASSERT_EQ(zib_setlog("ZUN_TASK:", (dir_ / "tasks").string() + "/"), 1);
        ASSERT_EQ(zib_setlog("MACRO#DIR:", dir_.str() + "/"), 1);
        karven_test::write_file(dir_ / "tasks" / "beta-task-list.hlp", "1 beta\n  BETA_TASK one\n1 other\n  not shown\n");
        karven_test::write_file(dir_ / "tasks" / "alpha-task-list.hlp", "1 alpha\n  ALPHA_TASK two\n");
        karven_test::write_file(dir_ / "tasks" / "notes.hlp", "1 notes\n  not a task list\n");
        karven_test::write_file(dir_ / "p_reduce.pro", "say reducing\n");
        karven_test::write_file(dir_ / "p_reduce.hlp", "1 REDUCE\n  Reduces the data.\n2 /FAST\n  Faster.\n");
        karven_test::write_file(dir_ / "p_bare.pro", "say bare\n");
        karven_test::write_file(dir_ / "p_orphan.hlp", "1 ORPHAN\n  Help without a procedure.\n");
    }
    std::string help(const std::string &text, bool &error) {
        EXPECT_TRUE(parse(text)) << text;
        error = false;
        karven_test::CaptureStdout cap;
        zib_help(line_, error);
        return cap.take();
    }
};
}  // namespace

TEST_F(HelpFormsTest, TaskListsEveryPackageInNameOrderOrTheOneAsked) {
    bool error = false;
    std::string out = help("HELP TASK", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(out, "alpha\n  ALPHA_TASK two\nbeta\n  BETA_TASK one\n");
    out = help("HELP task be", error);  // TASK in any case; the package abbreviated
    EXPECT_FALSE(error);
    EXPECT_EQ(out, "beta\n  BETA_TASK one\n");
    out = help("HELP TASK gamma", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.find("TASK"), std::string::npos) << out;
    // TASK is not abbreviated: TAS is an ordinary topic.
    out = help("HELP TAS", error);
    EXPECT_NE(out.find("No such command or task TAS"), std::string::npos) << out;
}

TEST_F(HelpFormsTest, GoShowsTheHelpOfAKnownProcedureOnly) {
    struct row {
        const char *line;
        bool error;
        const char *out_has;
    } rows[] = {
        {"HELP GO reduce", false, "  Reduces the data."},
        {"HELP GO reduce /FAST", false, "  Faster."},
        {"HELP GO bare", true, "E-HELP,  No help for procedure GO bare"},
        {"HELP GO absent", true, "E-HELP,  No such procedure GO absent"},
        {"HELP GO orphan", true, "E-HELP,  No such procedure GO orphan"},
    };
    for (const row &r : rows) {
        bool error = false;
        const std::string out = help(r.line, error);
        EXPECT_EQ(error, r.error) << r.line;
        EXPECT_NE(out.find(r.out_has), std::string::npos) << r.line << "\n" << out;
    }
}
