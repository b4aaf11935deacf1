// The line editor's command history: browsing, prefix search, the file.
#include <gtest/gtest.h>

#include <sstream>

#include "terminal/history.h"
#include "test_support.h"

using karven_test::read_file;
using karven_test::TempDir;
using karven_test::write_file;

namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override { qkbd_histo_reset_for_tests(); }
    void TearDown() override { qkbd_histo_reset_for_tests(); }
    static void push_all(std::initializer_list<const char *> lines) {
        for (auto l : lines) qkbd_histo_push(l);
    }
    static std::string prev(std::string line) {
        qkbd_histo_prev(line);
        return line;
    }
};

TEST_F(History, PrefixSearchIgnoresCaseAndStepsToOlderMatches) {
    push_all({"PLOT a", "set x", "plait b", "show y"});
    std::string line = "pl";
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "plait b");
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "PLOT a");
    qkbd_histo_prev(line); // none older: the line stays
    EXPECT_EQ(line, "PLOT a");
    qkbd_histo_next(line);
    EXPECT_EQ(line, "plait b");
    qkbd_histo_next(line); // past the newest: the text being typed
    EXPECT_EQ(line, "pl");
}

TEST_F(History, FailedPrefixSearchThenBrowsesEverything) {
    push_all({"one", "two"});
    std::string line = "zz";
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "zz");
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "two");
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "one");
}

TEST_F(History, RepeatedNeighboursShownOnceAndBlankLinesNotStored) {
    push_all({"a", "b", "b", "   ", "", "  c"});
    std::string line;
    EXPECT_EQ(prev(line), "c"); // stored without its leading blanks
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "b");
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "a");
}

TEST_F(History, SwitchedOffIgnoresPushAndBrowsing) {
    qkbd_histo_push("kept");
    qkbd_histo_disable();
    qkbd_histo_push("dropped");
    std::string line = "x";
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "x");
    qkbd_histo_enable();
    line.clear();
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "kept");
}

TEST_F(History, FileKeepsNewestThousandOldestFirst) {
    TempDir dir;
    auto file = (dir / "k.hist").string();
    qkbd_f_histo_set_filename(file);
    for (int i = 1; i <= 1001; ++i) qkbd_histo_push("cmd " + std::to_string(i));
    qkbd_histo_save();
    std::string text = read_file(file);
    std::istringstream in(text);
    std::string first, l, last;
    int n = 0;
    while (std::getline(in, l)) {
        if (n++ == 0) first = l;
        last = l;
    }
    EXPECT_EQ(n, 1000);
    EXPECT_EQ(first, "cmd 2");
    EXPECT_EQ(last, "cmd 1001");

    // Read back at the next start: the newest entry comes first.
    qkbd_histo_reset_for_tests();
    qkbd_f_histo_set_filename(file);
    qkbd_histo_load();
    EXPECT_EQ(prev(""), "cmd 1001");
}

TEST_F(History, OversizedFileLoadsItsFirstThousandAndOneLines) {
    TempDir dir;
    auto file = (dir / "big.hist").string();
    std::string text;
    for (int i = 1; i <= 1500; ++i) text += "line " + std::to_string(i) + "\n\n";
    write_file(file, text);
    qkbd_f_histo_set_filename(file);
    qkbd_histo_load();
    qkbd_histo_save();
    std::string saved = read_file(file);
    std::string expected;
    for (int i = 2; i <= 1001; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(saved, expected);
}

TEST_F(History, LongFileLineLosesNoCharacter) {
    TempDir dir;
    auto file = (dir / "long.hist").string();
    std::string big(2047, 'a');
    big += std::string(2047, 'b') + "cd";
    write_file(file, "first\n" + big + "\n");
    qkbd_f_histo_set_filename(file);
    qkbd_histo_load();
    std::string line;
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "cd");
    qkbd_histo_prev(line);
    EXPECT_EQ(line, std::string(2047, 'b'));
    qkbd_histo_prev(line);
    EXPECT_EQ(line, std::string(2047, 'a'));
    qkbd_histo_prev(line);
    EXPECT_EQ(line, "first");
}

TEST_F(History, MissingOrUnwritableFileIsIgnored) {
    qkbd_f_histo_set_filename("/nonexistent-dir/x/k.hist");
    qkbd_histo_load();
    qkbd_histo_push("a");
    qkbd_histo_save();
    EXPECT_EQ(prev(""), "a");
}

} // namespace
