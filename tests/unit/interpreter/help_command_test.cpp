// The help-file reader, its pager, the forms of HELP, the browser help and
// the dialog help.
#include <thread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "interpreter/core/languages.h"
#include "interpreter/help/help_command.h"
#include "interpreter/variables/lock.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/message.h"
#include "test_support.h"

namespace {

std::vector<std::string> shown;
void collect(std::string_view text) {
    if (text.size() == 1 && text[0] == '\0') shown.emplace_back("<NUL>");
    else if (text.size() == 1 && text[0] == '\1') shown.emplace_back("<SOH>");
    else shown.emplace_back(text);
}

struct heard_message {
    int kind;
    std::string text;
};
std::vector<heard_message> heard;
void listen(int, int kind, std::string_view, std::string_view text) { heard.push_back({kind, std::string(text)}); }

const char *const fixture_text =
    "Lines before the first topic are never shown\n"
    "1 FIRST trailing words ignored\n"
    "  First topic text.\n"
    "\n"
    "2 /ALPHA\n"
    "  Alpha text.\n"
    "2 /ALPINE\n"
    "  Alpine text.\n"
    "2 /BETA\n"
    "  Beta text.\n"
    "1 first\n"
    "  lower-case twin\n"
    "1 VARS\n"
    "  Own text.\n"
    "2 GENERAL\n"
    "2 Variables:\n"
    "2 A\n"
    "2 B\n"
    "1 LAST\n"
    "  last text\n"
    "2 TAIL\n"
    "  tail text\n";

class HelpTest : public CoreTest {
protected:
    karven_test::TempDir dir_;
    std::string file_;
    void SetUp() override {
        CoreTest::SetUp();
        shown.clear();
        heard.clear();
        qmessage_set_listener_for_tests(listen);
        file_ = (dir_ / "tst.hlp").string();
        std::string text = fixture_text;
        text += "1 LONG\n";
        for (int i = 1; i <= 14; ++i) text += "2 NAME" + std::to_string(i) + (i == 6 ? "_LONGER_THAN_12" : "") + "\n";
        karven_test::write_file(file_, text);
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        help_set_pager_for_tests(0, nullptr);
        CoreTest::TearDown();
    }
    bool has_message(const std::string &t) const {
        for (const auto &m : heard)
            if (m.text == t) return true;
        return false;
    }
};

TEST_F(HelpTest, WholeTopicShowsTextThenSubtopicCells) {
    EXPECT_TRUE(zibhelp(collect, "FIRST", "", file_, true, false));
    const std::vector<std::string> want = {"<NUL>", "  First topic text.", "", "", "Additional Help Available: ",
                                           std::string(" /ALPHA       /ALPINE      /BETA       ") + "\x1b[0m", "<SOH>"};
    EXPECT_EQ(shown, want);
}

TEST_F(HelpTest, FourteenNamesMakeThreeLinesAndSixthNameIsNotCut) {
    EXPECT_TRUE(zibhelp(collect, "LONG", "", file_, false, false));
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[2].substr(0, 13), " NAME1       ");
    EXPECT_NE(shown[2].find(" NAME6_LONGER_THAN_12"), std::string::npos);  // sixth cell keeps its whole name
    EXPECT_EQ(shown[2].find("\x1b"), std::string::npos);
    EXPECT_EQ(shown[3].find("\x1b"), std::string::npos);
    EXPECT_EQ(shown[4], std::string(" NAME13       NAME14      ") + "\x1b[0m");
}

TEST_F(HelpTest, VariablesHeadingIsBlueAndNamesStartInSecondCell) {
    EXPECT_TRUE(zibhelp(collect, "VARS", "", file_, false, false));
    const std::vector<std::string> want = {
        "  Own text.", "", "Additional Help Available: ", std::string(" GENERAL     ") + "\x1b[0m",
        "\x1b[34m Variables:", std::string(26, ' ') + "A            B" + std::string(12, ' ') + "\x1b[0m", "<SOH>"};
    // names after the heading start at column 14: 13 blanks, then " A"
    std::vector<std::string> got = shown;
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got[4], want[4]);
    EXPECT_EQ(got[5], std::string(13, ' ') + " A            B           " + "\x1b[0m");
    EXPECT_EQ(got[3], want[3]);
}

TEST_F(HelpTest, SubtopicForms) {
    struct row {
        const char *topic, *sub;
        bool found;
        std::vector<std::string> lines;
    };
    const row rows[] = {
        {"FIRST", "/BE", true, {"FIRST /BETA", "  Beta text.", "<SOH>"}},
        {"FIRST", "/be", true, {"FIRST /BETA", "  Beta text.", "<SOH>"}},  // upper-cased copy matches
        {"LAST", "T", true, {"LAST TAIL", "  tail text", "<SOH>"}},        // last topic ends at end of file
        {"first", "", true, {"  lower-case twin", "<SOH>"}},               // case counts in topic names
        {"FIRST", "*", true, {"FIRST /ALPHA", "  Alpha text.", "FIRST /ALPINE", "  Alpine text.", "FIRST /BETA",
                              "  Beta text.", "<SOH>"}},
        {"FIRST", "/GAMMA", false, {"<SOH>"}},
        {"NOPE", "", false, {"<SOH>"}},
    };
    for (const auto &r : rows) {
        shown.clear();
        EXPECT_EQ(zibhelp(collect, r.topic, r.sub, file_, false, false), r.found) << r.topic << " " << r.sub;
        EXPECT_EQ(shown, r.lines) << r.topic << " " << r.sub;
    }
    EXPECT_TRUE(has_message("No such subtopic /GAMMA for HELP FIRST"));
    EXPECT_TRUE(has_message("No help for NOPE"));
}

TEST_F(HelpTest, AmbiguousSubtopicListsCandidatesThenWarns) {
    EXPECT_FALSE(zibhelp(collect, "FIRST", "/AL", file_, false, false));
    EXPECT_TRUE(has_message("Ambiguous subtopic can be:"));
    EXPECT_TRUE(has_message("No such subtopic /AL for HELP FIRST"));
}

TEST_F(HelpTest, QuietMissAndMissingFile) {
    EXPECT_FALSE(zibhelp(collect, "NOPE", "", file_, true, true));
    EXPECT_EQ(shown, (std::vector<std::string>{"<NUL>"}));
    for (const auto &m : heard)
        if (m.kind <= seve.w) ADD_FAILURE() << m.text;
    shown.clear();
    EXPECT_FALSE(zibhelp(collect, "FIRST", "", ".hlp", true, true));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(zibhelp(collect, "FIRST", "", (dir_ / "none.hlp").string(), true, false));
    EXPECT_TRUE(has_message("Error opening " + (dir_ / "none.hlp").string()));
}

int more_calls = 0;
int more_answer = 0;
int fake_more() {
    ++more_calls;
    return more_answer;
}

TEST_F(HelpTest, PagerStopsAtTerminalHeightLessTwo) {
    zib_interactions.help_mode = 2;
    for (int answer : {0, 1}) {
        more_calls = 0;
        more_answer = answer;
        help_set_pager_for_tests(24, fake_more);
        karven_test::CaptureStdout cap;
        puthelp(std::string_view("\0", 1));
        for (int i = 0; i < 50; ++i) puthelp("line   ");
        const std::string out = cap.take();
        int lines = 0;
        for (char c : out) lines += c == '\n';
        if (answer == 0) {
            EXPECT_EQ(lines, 50);
            EXPECT_EQ(more_calls, 2);  // after 22 and 44 lines
        } else {
            EXPECT_EQ(lines, 22);
            EXPECT_EQ(more_calls, 1);
        }
        EXPECT_EQ(out.substr(0, 5), "line\n");  // trailing blanks dropped
    }
    zib_interactions.help_mode = 1;
    help_set_pager_for_tests(24, fake_more);
    more_calls = 0;
    karven_test::CaptureStdout cap;
    puthelp(std::string_view("\0", 1));
    for (int i = 0; i < 30; ++i) puthelp("");
    EXPECT_EQ(cap.take(), [] {
        std::string s;
        for (int i = 0; i < 30; ++i) s += " \n";
        return s;
    }());
    EXPECT_EQ(more_calls, 0);
}

TEST_F(HelpTest, HelpCommandFormsAtThePrompt) {
    zib_interactions.help_mode = 1;
    ASSERT_EQ(zib_setlog("ZUN_HELP_TST", file_), 1);
    zib_begin("TST", "ZUN_HELP_TST", 3, {" FIRST", "/ALPHA", " LAST"}, "1.0", core_runs::run, core_runs::err);
    struct row {
        const char *line;
        bool error;
        const char *out_has;
        const char *message;
    };
    const row rows[] = {
        {"HELP FIRST /BETA", false, "FIRST /BETA\n  Beta text.", nullptr},
        {"HELP LA", false, "  last text", nullptr},
        {"HELP TST\\", false, nullptr, "No help for Language"},
        {"HELP NOSUCH\\", true, nullptr, "No such language NOSUCH\\"},
        {"HELP ZZZQ", true, nullptr, "No such command or task ZZZQ"},
        {"HELP", false, nullptr, "HELP should be available on the following commands:"},
    };
    for (const auto &r : rows) {
        heard.clear();
        ASSERT_TRUE(parse(r.line)) << r.line;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_help(line_, error);
        const std::string out = cap.take();
        EXPECT_EQ(error, r.error) << r.line;
        if (r.out_has) {
            EXPECT_NE(out.find(r.out_has), std::string::npos) << r.line << "\n" << out;
        }
        if (r.message) {
            EXPECT_TRUE(has_message(r.message)) << r.line;
        }
    }
}

TEST_F(HelpTest, GeneralHelpListsEveryLanguageInColumnsOfOneWidth) {
    add_language("TST", {" DO", " A", " BE"});
    std::size_t width = 0;
    const auto &d = zib_dictionaries;
    for (int l = 1; l <= d.nlang; ++l)
        for (int k : d.commands[static_cast<std::size_t>(l)]) width = std::max(width, zib_vocab_name(k).size());
    zib_ambigs_set_columns_for_tests(200);
    ASSERT_TRUE(parse("HELP"));
    bool error = false;
    karven_test::CaptureStdout cap;
    zib_help(line_, error);
    cap.take();
    zib_ambigs_set_columns_for_tests(0);
    EXPECT_FALSE(error);
    // The line after each language's heading: five blanks, then one column
    // of width + 2 per command, whatever the language's own longest word.
    int languages = 0;
    for (std::size_t i = 0; i + 1 < heard.size(); ++i) {
        const std::string &h = heard[i].text;
        if (h.empty() || h.back() != '\\' || h.find(' ') != std::string::npos) continue;
        ++languages;
        const std::string &row = heard[i + 1].text;
        const std::size_t second = row.find_first_not_of(' ', row.find(' ', 5));
        ASSERT_NE(second, std::string::npos) << h << ": " << row;
        EXPECT_EQ(second, 5 + width + 2) << h << ": " << row;
    }
    EXPECT_GE(languages, 2);
    EXPECT_NE(std::find_if(heard.begin(), heard.end(), [](const heard_message &m) {
                  return m.text.rfind("     DO", 0) == 0;
              }),
              heard.end());
}

// The program tells HELP which of its commands are not built yet: the
// general help lists them, a command's help and its language's help say so.
std::vector<std::string> unbuilt_tst(std::string_view language) {
    if (language == "TST") return {"LAST"};
    if (language == "NONE") return {"ONLY"};
    return {};
}

TEST_F(HelpTest, CommandsNotBuiltYetAreNamed) {
    zib_interactions.help_mode = 1;
    ASSERT_EQ(zib_setlog("ZUN_HELP_TST", file_), 1);
    zib_begin("TST", "ZUN_HELP_TST", 3, {" FIRST", "/ALPHA", " LAST"}, "1.0", core_runs::run, core_runs::err);
    zib_begin("NONE", "ZUN_HELP_TST", 1, {" ONLY"}, "1.0", core_runs::run, core_runs::err);
    help_set_unbuilt(unbuilt_tst);
    auto help = [&](const char *text) {
        heard.clear();
        EXPECT_TRUE(parse(text)) << text;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_help(line_, error);
        EXPECT_FALSE(error) << text;
        return cap.take();
    };
    help("HELP");
    EXPECT_TRUE(has_message("Not built yet in this build, TST\\:"));
    EXPECT_TRUE(has_message("Not built yet in this build, every command of:"));
    const std::string last = help("HELP LAST");
    EXPECT_NE(last.find("  last text"), std::string::npos) << last;
    EXPECT_TRUE(has_message("TST\\LAST is not built yet in this build"));
    help("HELP FIRST");
    EXPECT_FALSE(has_message("TST\\FIRST is not built yet in this build"));
    help("HELP TST\\");
    EXPECT_TRUE(has_message("Not built yet in this build, TST\\:"));
    help_set_unbuilt(nullptr);
    help("HELP LAST");
    EXPECT_FALSE(has_message("TST\\LAST is not built yet in this build"));
}

// Into a pipe or a file the pager writes the lines without colour sequences.
TEST_F(HelpTest, PagerDropsColoursWhenNotATerminal) {
    zib_interactions.help_mode = 1;
    help_set_pager_for_tests(24, nullptr);
    karven_test::CaptureStdout cap;
    puthelp(std::string_view("\0", 1));
    puthelp(" /ALPHA       /BETA       \x1b[0m");
    puthelp("\x1b[34m Variables:");
    EXPECT_EQ(cap.take(), " /ALPHA       /BETA\n Variables:\n");
}

// ---- Browser help ----------------------------------------------------------

class HelpHtmlTest : public HelpTest {
protected:
    std::string log_;
    std::string saved_path_;
    void SetUp() override {
        HelpTest::SetUp();
        const auto root = dir_ / "html";
        std::filesystem::create_directories(root);
        karven_test::write_file(root / "node1.html", "<A HREF=\"main.html\">previous</A>\n");
        karven_test::write_file(root / "main.html",
                                "TST Language Internal Help\n<UL>\n"
                                "<LI><A HREF=\"first.html\">FIRST</A>\n"
                                "<LI><A HREF=\"odd.html#x'y\">ODD</A>\n");
        ASSERT_EQ(zib_setlog("ZUN_HTML_TST:", root.string() + "/"), 1);
        log_ = (dir_ / "args.log").string();
        const auto bin = dir_ / "bin";
        std::filesystem::create_directories(bin);
        karven_test::write_file(bin / "netscape",
                                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + log_ +
                                    "\nexit ${FAKE_STATUS:-0}\n");
        ::chmod((bin / "netscape").c_str(), 0755);
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (bin.string() + ":" + saved_path_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", saved_path_.c_str(), 1);
        ::unsetenv("FAKE_STATUS");
        HelpTest::TearDown();
    }
};

TEST_F(HelpHtmlTest, BrowserGetsOneArgumentWithoutShell) {
    ASSERT_EQ(zib_setlog("ZUN_BROWSER", "NETSCAPE"), 1);
    EXPECT_TRUE(html_help("FIRST", "", "TST"));
    const std::string root = (dir_ / "html").string() + "/";
    EXPECT_EQ(karven_test::read_file(log_), "-remote\nopenURL(file://localhost/" + root + "first.html)\n");
    // a quote read from the page is encoded, never passed through
    EXPECT_TRUE(html_help("ODD", "", "TST"));
    EXPECT_EQ(karven_test::read_file(log_), "-remote\nopenURL(file://localhost/" + root + "odd.html#x%27y)\n");
}

TEST_F(HelpHtmlTest, FailuresFallBackToTerminalHelp) {
    ASSERT_EQ(zib_setlog("ZUN_BROWSER", "NETSCAPE"), 1);
    ::setenv("FAKE_STATUS", "3", 1);
    EXPECT_FALSE(html_help("FIRST", "", "TST"));
    EXPECT_TRUE(has_message("Fall back to terminal help"));
    bool failed = false;
    for (const auto &m : heard) failed |= m.text.size() > 7 && m.text.substr(m.text.size() - 7) == " FAILED";
    EXPECT_TRUE(failed);
    heard.clear();
    EXPECT_FALSE(html_help("MISSING", "", "TST"));
    EXPECT_TRUE(has_message("No documentation for MISSING"));
    heard.clear();
    ASSERT_EQ(zib_setlog("ZUN_BROWSER", "LYNX"), 1);
    EXPECT_FALSE(html_help("FIRST", "", "TST"));
    EXPECT_TRUE(has_message("Unrecognized or unsupported browser LYNX"));
    heard.clear();
    EXPECT_FALSE(html_help("FIRST", "", "NOLANG"));
    EXPECT_TRUE(has_message("Did not find translation of ZUN_HTML_NOLANG:"));
    EXPECT_TRUE(has_message("Fall back to terminal help"));
}

// ---- Dialog help -------------------------------------------------------------

TEST_F(HelpTest, DialogHelp) {
    const std::string dlg = (dir_ / "dlg.hlp").string();
    karven_test::write_file(dlg, "intro\n1 My dialog\nAbout it.   \n2 WIDTH\nThe width.\n1 OTHER\nx\n");
    std::string text;
    help_button(dlg, "", text);
    EXPECT_EQ(text, "My dialog:\rAbout it.\r\rVariable WIDTH:\rThe width.\r");
    help_button(dlg, "WIDTH", text);
    EXPECT_EQ(text, "Variable WIDTH:\rThe width.\r");
    help_button(dlg, "HEIGHT", text);
    EXPECT_EQ(text, "Variable HEIGHT:\rHelp is not yet available\r");
    // A global variable shows its type words, as EXAMINE does.
    bool error = false;
    zib_defvariable(zib_type_real, "WIDTH[3,2]", true, error);
    ASSERT_FALSE(error);
    help_button(dlg, "WIDTH", text);
    EXPECT_EQ(text, "Variable WIDTH (REAL[3,2]):\rThe width.\r");
    help_button(dir_.str() + "/none.hlp", "", text);
    EXPECT_EQ(text, "Help file is not yet available: " + dir_.str() + "/none.hlp\r");
    help_button(dlg, "", text, 5);
    EXPECT_EQ(text, "My di");
}

// The window thread reads a variable's type only while the interpreter waits
// for a line; while it works, the help goes without the type.
TEST_F(HelpTest, DialogHelpReadsTheDictionaryOnlyWhileTheInterpreterWaits) {
    const std::string dlg = (dir_ / "dlg.hlp").string();
    karven_test::write_file(dlg, "1 My dialog\n2 WIDTH\nThe width.\n");
    bool error = false;
    zib_dictionary_take();
    zib_defvariable(zib_type_real, "WIDTH", true, error);
    ASSERT_FALSE(error);
    auto from_window_thread = [&] {
        std::string text;
        std::thread([&] { help_button(dlg, "WIDTH", text); }).join();
        return text;
    };
    EXPECT_EQ(from_window_thread(), "Variable WIDTH:\rThe width.\r");
    {
        const zib_dictionary_idle idle;
        EXPECT_FALSE(zib_dictionary_held_here());
        EXPECT_EQ(from_window_thread(), "Variable WIDTH (REAL):\rThe width.\r");
    }
    EXPECT_TRUE(zib_dictionary_held_here());
    std::string text;
    help_button(dlg, "WIDTH", text);
    EXPECT_EQ(text, "Variable WIDTH (REAL):\rThe width.\r");
}

}  // namespace
