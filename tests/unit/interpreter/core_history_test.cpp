// The history stack: the ring of numbered lines, RECALL's search, the TYPE
// layout, the stack file of EDIT and the editor call.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core_fixture.h"
#include "interpreter/core/editor.h"
#include "interpreter/core/history.h"
#include "interpreter/core/state.h"
#include "system/interrupt.h"

namespace {
class HistoryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        init_stack();
    }
    static std::string recall(int &number, bool &error, std::string *messages = nullptr) {
        std::string line = "unchanged";
        int length = 0;
        karven_test::CaptureStdout cap;
        zib_recall(line, length, number, error, 2048);
        const std::string out = cap.take();
        if (messages) *messages = out;
        return line;
    }
    static std::string listing(std::string_view line, std::string_view comment) {
        karven_test::TempDir dir;
        const auto f = dir / "out.txt";
        std::FILE *out = std::fopen(f.c_str(), "w");
        wstack(out, line, comment);
        std::fclose(out);
        return karven_test::read_file(f);
    }
};

void put(std::string_view s) { insert(s, static_cast<int>(s.size())); }
}  // namespace

TEST_F(HistoryTest, TheRingKeeps300LinesAndNumbersFromTheStart) {
    for (int n = 1; n <= 301; ++n) put("say " + std::to_string(n));
    bool error = false;
    int number = 1;
    std::string messages;
    EXPECT_EQ(recall(number, error, &messages), "unchanged");
    EXPECT_TRUE(error);
    EXPECT_NE(messages.find("W-RECALL,  Non existent line in buffer #1"), std::string::npos);
    error = false;
    number = 2;
    EXPECT_EQ(recall(number, error), "say 2");
    number = 999;  // above the newest: the newest, and the number says so
    EXPECT_EQ(recall(number, error), "say 301");
    EXPECT_EQ(number, 301);
    number = 0;
    EXPECT_EQ(recall(number, error), "say 301");
    EXPECT_FALSE(error);
}

TEST_F(HistoryTest, AnEmptyStackLeavesTheLineAlone) {
    bool error = false;
    int number = 0;
    EXPECT_EQ(recall(number, error), "unchanged");
    EXPECT_FALSE(error);
}

TEST_F(HistoryTest, LongLinesShareTheAreaAndKeptLinesStayIntact) {
    // Lines of varied lengths wrap the 10,240-byte area many times; every
    // line still kept must read back exactly as it went in.
    std::vector<std::string> lines;
    for (int n = 1; n <= 400; ++n) {
        const int len = 1 + (n * 397) % 1500;
        lines.push_back(std::string(static_cast<std::size_t>(len), static_cast<char>('a' + n % 26)) + std::to_string(n));
        put(lines.back());
    }
    EXPECT_GT(zib_stack.istart, 400 - 300);  // bytes ran out before the line count did
    int bytes = 0;
    for (int n = zib_stack.istart; n <= zib_stack.iend; ++n) {
        bool error = false;
        int number = n;
        EXPECT_EQ(recall(number, error), lines[static_cast<std::size_t>(n - 1)]) << "line " << n;
        bytes += 4 * ((static_cast<int>(lines[static_cast<std::size_t>(n - 1)].size()) + 3) / 4);
    }
    EXPECT_LE(bytes, zib_stack_bytes);
}

TEST_F(HistoryTest, ANewTextStartingOnTheOldestDropsIt) {
    // Lines of 1,024 bytes: the 10th wraps to 0, so the 11th goes exactly
    // where the oldest kept line (number 2) starts; that line must go.
    for (int n = 1; n <= 11; ++n) put(std::string(1024, static_cast<char>('a' + n)));
    EXPECT_EQ(zib_stack.istart, 3);
    for (int n = 3; n <= 11; ++n) {
        bool error = false;
        int number = n;
        EXPECT_EQ(recall(number, error), std::string(1024, static_cast<char>('a' + n))) << "line " << n;
    }
}

TEST_F(HistoryTest, SearchSkipsTheLanguagePrefixAndIgnoresCase) {
    put("TST\\DO first");
    put("ZIB\\SAY hello");
    put("TST\\DO second");
    bool error = false;
    int number = 0;
    recfin("do", 2, number, error);
    EXPECT_EQ(number, 3);
    recfin("SAY", 3, number, error);
    EXPECT_EQ(number, 2);
    recfin("zib\\say", 7, number, error);  // a backslash in the text: compared from the start
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(error);
    karven_test::CaptureStdout cap;
    recfin("say hello and more", 18, number, error);
    EXPECT_TRUE(error);
    EXPECT_NE(cap.take().find("E-RECALL,  Command line not found"), std::string::npos);
}

TEST_F(HistoryTest, ListingRowsAndCommentColumn) {
    const std::string c = " !     7";
    EXPECT_EQ(listing("say 1", c), "say 1" + std::string(34, ' ') + c + "\n");
    const std::string forty(40, 'x');
    EXPECT_EQ(listing(forty, c), forty + c + "\n");
    const std::string long_line(150, 'y');
    EXPECT_EQ(listing(long_line, c),
              std::string(69, 'y') + "-\n" + std::string(69, 'y') + "-\n" + std::string(12, 'y') + std::string(27, ' ') +
                  c + "\n");
    EXPECT_EQ(listing(std::string(79, 'z'), ""), std::string(77, 'z') + "-\nzz\n");
    EXPECT_EQ(listing(std::string(78, 'z'), ""), std::string(78, 'z') + "\n");
}

TEST_F(HistoryTest, TypeListsTheStackWithNumbers) {
    put("say one");
    put("say two");
    karven_test::CaptureStdout cap;
    type_stack(stdout);
    std::fflush(stdout);
    EXPECT_EQ(cap.take(), "say one" + std::string(32, ' ') + " !     1\nsay two" + std::string(32, ' ') + " !     2\n");
}

TEST_F(HistoryTest, EditWritesAValidProcedureAndPassesItsNameSafely) {
    karven_test::TempDir dir;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    put("say one");
    put(std::string(100, 'q'));
    // The fake editor records the name it was given; "$1" keeps the name one word.
    karven_test::write_file(dir / "ed.sh", "printf '%s' \"$1\" > got.txt\n");
    zib_interactions.tt_edit = "sh ed.sh";
    bool error = false;
    {
        karven_test::CaptureStdout cap;
        edit_stack(error, true);
        const std::string out = cap.take();
        EXPECT_NE(out.find("Writing stack content on stack.pro"), std::string::npos) << out;
        EXPECT_NE(out.find("Using \"sh ed.sh\" editor"), std::string::npos) << out;
    }
    EXPECT_FALSE(error);
    EXPECT_EQ(karven_test::read_file(dir / "stack.pro"), "say one\n" + std::string(77, 'q') + "-\n" + std::string(23, 'q') + "\n");
    EXPECT_EQ(karven_test::read_file(dir / "got.txt"), "stack.pro");

    // A file name that would be a command line for the shell stays a name.
    const std::string nasty = "a b;touch injected";
    {
        karven_test::CaptureStdout cap;
        editor(nasty, error);
    }
    EXPECT_FALSE(error);
    EXPECT_EQ(karven_test::read_file(dir / "got.txt"), nasty);
    EXPECT_FALSE(std::filesystem::exists(dir / "injected"));

    // An editor in the background: the shell does not wait for it.
    std::filesystem::remove(dir / "got.txt");
    zib_interactions.tt_edit = "sh ed.sh &";
    {
        karven_test::CaptureStdout cap;
        editor("bg.txt", error);
    }
    EXPECT_FALSE(error);
    for (int i = 0; i < 200 && karven_test::read_file(dir / "got.txt") != "bg.txt"; ++i) usleep(10000);
    EXPECT_EQ(karven_test::read_file(dir / "got.txt"), "bg.txt");

    // A failing editor sets the error flag; no editor at all is refused.
    zib_interactions.tt_edit = "false";
    {
        karven_test::CaptureStdout cap;
        editor("x", error);
    }
    EXPECT_TRUE(error);
    error = false;
    zib_interactions.tt_edit = " &";
    {
        karven_test::CaptureStdout cap;
        editor("x", error);
    }
    EXPECT_TRUE(error);
    error = false;
    zib_interactions.tt_edit = "";
    karven_test::CaptureStdout cap;
    editor("x", error);
    EXPECT_TRUE(error);
    EXPECT_NE(cap.take().find("E-EDIT,  No editor defined"), std::string::npos);
    std::filesystem::current_path(old);
}

TEST_F(HistoryTest, AProcedureListingStopsAtTheNextTwentiethCommandAfterAnInterrupt) {
    karven_test::TempDir dir;
    std::string text = "say a -\n  continued\n\n";  // a continuation row and an empty line do not count
    for (int n = 1; n <= 50; ++n) text += "say " + std::to_string(n) + "\n";
    karven_test::write_file(dir / "long.pro", text);
    bool error = false;
    set_ctrlc();
    karven_test::CaptureStdout cap;
    type_file((dir / "long.pro").string(), stdout, error);
    std::fflush(stdout);
    const std::string out = cap.take();
    EXPECT_FALSE(error);
    EXPECT_NE(out.find("say a -\n  continued\n\nsay 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("say 18\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("say 19\n"), std::string::npos) << out;  // commands 1 (say a) to 19 were listed
}

TEST_F(HistoryTest, TypeOfAMissingProcedureAndOfAProcedureIntoAFile) {
    std::string out;
    {
        ASSERT_TRUE(parse("TYPE nosuchproc"));
        bool error = false;
        int code = 0;
        karven_test::CaptureStdout cap;
        zib_type(line_, true, code, error);
        out = cap.take();
        EXPECT_TRUE(error);
        EXPECT_EQ(code, 10);
    }
    EXPECT_NE(out.find("E-TYPE,  No such procedure nosuchproc"), std::string::npos) << out;
    ASSERT_TRUE(parse("TYPE some /OUTPUT file"));
    bool error = false;
    int code = 0;
    karven_test::CaptureStdout cap;
    zib_type(line_, true, code, error);
    EXPECT_TRUE(error);
    EXPECT_NE(cap.take().find("E-TYPE,  Forbidden: use ZIB COPY if you want to copy files"), std::string::npos);
}
