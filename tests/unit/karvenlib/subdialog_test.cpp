// The sub-dialog line reader: library commands run in place, program commands come back.
#include <gtest/gtest.h>

#include <cstdio>

#include "interpreter/control/errors.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "karven/core/languages.h"
#include "karven/core/subdialog.h"
#include "karven_fixture.h"

namespace {

struct library_runs {
    static inline std::vector<std::string> commands;
    static void run(const std::string &, std::string_view command, bool &error) {
        commands.emplace_back(command);
        error = command == "FAIL";
    }
    static bool err() { return false; }
};

struct SubDialogTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        zib_interactions.inter_state = false;
        zib_interactions.edit_mode = false;
        zib_errors.nerr[0] = -1;  // ON ERROR CONTINUE: a non-interactive run would end at the first error
        library_runs::commands.clear();
        zib_begin("KURVO1", "", 2, {" TICKSPACE", " FAIL"}, "1", library_runs::run, library_runs::err);
        zib_begin("ORBUL", "", 1, {" DEVICE"}, "1", library_runs::run, library_runs::err);
        zib_begin("TASK", "", 2, {" HELP", " GO"}, "1", library_runs::run, library_runs::err);
        zib_begin("OTHER", "", 1, {" ODD"}, "1", library_runs::run, library_runs::err);
        karven_version.mcversion = "OLVU 12.05.2020, Karven developers";
        load_karven();
        // Inside a command of the running loop, reading from the keyboard level.
        zib_structures.nlire = 1;
        zib_structures.mlire[1] = 0;
        zib_interpreter.lenter = true;
    }
    void feed(const std::string &text) {
        karven_test::write_file(dir_ / "stdin", text);
        ASSERT_NE(std::freopen((dir_ / "stdin").c_str(), "r", stdin), nullptr);
    }
};

} // namespace

TEST_F(SubDialogTest, LibraryCommandsRunInPlaceProgramCommandsComeBack) {
    feed("KURVO1\\TICKSPACE 0\nORBUL\\DEVICE\nTASK\\HELP\nTASK\\GO\nOTHER\\ODD\nSLICE\\XUNIT\n");
    std::string line, language, command = "EDIT";
    bool error = true;
    karven_dev.idev = -1;
    karven_test::CaptureStdout cap;
    migetcmd(line, language, command, error);
    const std::string out = cap.take();
    EXPECT_EQ(language, "SLICE");
    EXPECT_EQ(command, "XUNIT");
    EXPECT_EQ(karven_iocode.ocode, 0);
    EXPECT_EQ(library_runs::commands, (std::vector<std::string>{"TICKSPACE", "DEVICE", "HELP"}));
    EXPECT_EQ(karven_dev.idev, 1);
    EXPECT_NE(out.find("getCmd: ERROR executing EDIT\n"), std::string::npos) << out;
    EXPECT_NE(out.find("getCmd: Command GO is not valid in this context\n"), std::string::npos) << out;
    EXPECT_NE(out.find("getCmd: Unknown language: OTHER\n"), std::string::npos) << out;
}
