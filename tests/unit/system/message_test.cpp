#include "system_env.h"

#include "system/os.h"

#include <thread>

using namespace karven_test;

namespace {

int two_packages() { return 2; }
bool package_names(int id, std::string &name) {
    if (id == 1) name = "zib";
    else if (id == 2) name = "kurvo";
    else return false;
    return true;
}

class MessageTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        qmessage_set_registry_hooks(two_packages, package_names);
    }
    std::string mesfile() { return (home / ".karven" / "log" / "run.mes").string(); }
    void open_mesfile() {
        bool error = false;
        qmessage_open("run", error);
        ASSERT_FALSE(error);
    }
    std::string close_and_read() {
        bool error = false;
        qmessage_close(error);
        EXPECT_FALSE(error);
        return read_file(mesfile());
    }
    // The two filter texts printed for one rule record (as fatal messages,
    // which every rule of these tests lets through to the screen).
    std::string filters(int id) {
        CaptureStdout out;
        bool error = false;
        qmessage_print_id(id, seve.f, error);
        EXPECT_FALSE(error);
        auto lines = lines_of(out.take());
        EXPECT_EQ(lines.size(), 2u);
        std::string all;
        for (auto &l : lines) all += l.substr(l.size() - 9) + "|";
        return all;
    }
};

} // namespace

TEST_F(MessageTest, ScreenAndFileLayouts) {
    open_mesfile();
    CaptureStdout out;
    zun_message(seve.i, "load", "Reading   ");
    zun_message(seve.r, "load", "Result text");
    zun_message(seve.d, "load", "Debug only in file");
    qmessage_write(1, seve.w, "parse", "Package warning");
    EXPECT_EQ(out.take(), "I-LOAD,  Reading\n"
                          "Result text\n"
                          "W-ZIB>PARSE,  Package warning\n");
    EXPECT_EQ(close_and_read(), " global : I-LOAD,  Reading\n"
                                " global : R-LOAD,  Result text\n"
                                " global : D-LOAD,  Debug only in file\n"
                                " zib    : W-ZIB>PARSE,  Package warning\n");
}

TEST_F(MessageTest, PackageRulesWhenGlobalRulesAreOff) {
    qmessage_use_gbl_rules(false);
    bool error = false;
    qmessage_parse_and_set(2, "s-i", error);
    ASSERT_FALSE(error);
    CaptureStdout out;
    qmessage_write(1, seve.i, "go", "shown");
    qmessage_write(2, seve.i, "go", "hidden");
    qmessage_write(2, seve.e, "go", "error shown");
    EXPECT_EQ(out.take(), "I-GO,  shown\nE-GO,  error shown\n");
}

TEST_F(MessageTest, UnknownKindWarnsThenWritesAsUnclassified) {
    for (int kind : {0, 10}) {
        CaptureStdout out;
        zun_message(kind, "r", "text");
        EXPECT_EQ(out.take(), "W-QMESSAGE,  Unknown message kind " + std::to_string(kind) + "\nU-R,  text\n");
    }
}

TEST_F(MessageTest, LongRoutineNamesAreCut) {
    CaptureStdout out;
    zun_message(seve.e, std::string(40, 'a'), "x");
    // 32 characters of routine, prefix cut at 30: the final comma is lost.
    EXPECT_EQ(out.take(), "E-" + std::string(28, 'A') + "  x\n");
}

TEST_F(MessageTest, UnknownPackageReportsUnderGlobalName) {
    open_mesfile();
    CaptureStdout out;
    qmessage_write(7, seve.e, "r", "from nowhere");
    EXPECT_EQ(out.take(), "E-R,  from nowhere\n");
    EXPECT_EQ(close_and_read(), " global : E-R,  from nowhere\n");
}

TEST_F(MessageTest, RuleTexts) {
    struct rule_case {
        const char *rule;
        const char *expected; // screen|file|
        const char *message;  // "" when accepted
    };
    const rule_case cases[] = {
        {"s=fe", "FE-------|FEWRID--U|", ""},
        {"a=FEWRIDTCU", "FEWRIDTCU|FEWRIDTCU|", ""},
        {"L+D", "FEWRI---U|FEWRID--U|", ""},
        {"l-d", "FEWRI---U|FEWRI---U|", ""},
        {"-D", "FEWRI---U|FEWRID--U|", ""},
        {"T", "FEWRI-T-U|FEWRID--U|", ""},
        {"a+tt", "FEWRI-T-U|FEWRIDT-U|", ""},
        {"S", "FEWRI---U|FEWRID--U|", ""},
        {"L-", "FEWRI---U|FEWRID--U|", ""},
        {"s=f e", "F--------|FEWRID--U|", ""},
        {"s=FEWRIDTCUFEWRIDTCU", "FEWRIDTCU|FEWRID--U|", ""},
        {"=", "FEWRI---U|FEWRID--U|", "E-MESSAGE,  Erasing all flags with = operator is forbidden\n"
                                     "E-MESSAGE,  Use - operator and explicitely remove them\n"},
        {"S=", "FEWRI---U|FEWRID--U|", "E-MESSAGE,  Erasing all flags with = operator is forbidden\n"
                                      "E-MESSAGE,  Use - operator and explicitely remove them\n"},
        {"sx", "FEWRI---U|FEWRID--U|", "E-MESSAGE,  Malformed message filter rule near 'X'\n"},
        {"s=fx", "FEWRI---U|FEWRID--U|", "E-MESSAGE,  Malformed message filter rule near 'X'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        qmessage_reset_for_tests();
        bool error = false;
        std::string said;
        {
            CaptureStdout out;
            qmessage_parse_and_set(0, c.rule, error);
            said = out.take();
        }
        EXPECT_EQ(error, *c.message != '\0');
        EXPECT_EQ(said, c.message);
        EXPECT_EQ(filters(0), c.expected);
    }
}

TEST_F(MessageTest, RulesOfPackagesAndIds) {
    bool error = false;
    qmessage_parse_and_set_all("s+d", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(filters(0), "FEWRI---U|FEWRID--U|");
    EXPECT_EQ(filters(1), "FEWRID--U|FEWRID--U|");
    EXPECT_EQ(filters(2), "FEWRID--U|FEWRID--U|");
    // Id 0 changes even while the global rules are not in force.
    qmessage_use_gbl_rules(false);
    qmessage_parse_and_set(0, "s-w", error);
    EXPECT_EQ(filters(0), "FE-RI---U|FEWRID--U|");
    CaptureStdout out;
    qmessage_parse_and_set(3, "s+d", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "E-MESSAGE,  Unknown package id #3\n");
}

TEST_F(MessageTest, PrintedRecords) {
    CaptureStdout out;
    bool error = false;
    qmessage_print_active(seve.r, error);
    qmessage_use_gbl_rules(false);
    qmessage_print_active(seve.r, error);
    qmessage_print("KURVO", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(out.take(), "global     on-screen  active   filter: FEWRI---U\n"
                          "global     to-mesfile active   filter: FEWRID--U\n"
                          "zib        on-screen  active   filter: FEWRI---U\n"
                          "zib        to-mesfile active   filter: FEWRID--U\n"
                          "kurvo      on-screen  active   filter: FEWRI---U\n"
                          "kurvo      to-mesfile active   filter: FEWRID--U\n"
                          "I-MESSAGE,  kurvo      on-screen  active   filter: FEWRI---U\n"
                          "I-MESSAGE,  kurvo      to-mesfile active   filter: FEWRID--U\n");
    CaptureStdout out2;
    qmessage_print("nothing", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out2.take(), "E-PACK,  Unknown package name 'nothing'\n");
}

TEST_F(MessageTest, TranslateKinds) {
    struct kind_case { const char *text; int kind; bool error; };
    for (auto c : {kind_case{"w", 3, false}, kind_case{"warning", 3, false}, kind_case{"U", 9, false},
                   kind_case{"F", 1, false}, kind_case{"x", 0, true}, kind_case{"", 0, true}}) {
        SCOPED_TRACE(c.text);
        int kind = 0;
        bool error = false;
        CaptureStdout out;
        qmessage_translate(c.text, kind, error);
        std::string said = out.take();
        EXPECT_EQ(error, c.error);
        if (c.error) EXPECT_EQ(said, std::string("E-MESSAGE,  Unknown message kind '") + c.text + "'\n");
        else EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(MessageTest, SwitchesChangeTheGlobalRecordForGood) {
    qmessage_verbose();
    qmessage_quiet();
    EXPECT_EQ(filters(0), "FE-------|FEWRIDTCU|");
    qmessage_standard();
    EXPECT_FALSE(qmessage_gbl_rules_in_force());
    CaptureStdout out;
    qmessage_debug_swap();
    qmessage_debug_swap();
    // The first report is made under the quiet rules, which hide results.
    EXPECT_EQ(out.take(), "Turning OFF messages debug mode\n");
    EXPECT_EQ(filters(0), "FEWRIDTCU|FEWRIDTCU|");
    EXPECT_FALSE(qmessage_gbl_rules_in_force());
}

TEST_F(MessageTest, GlobalRulesAndDateSwitchesReportOnlyChanges) {
    bool error = false;
    qmessage_parse_and_set(0, "s+d", error);
    CaptureStdout out;
    qmessage_use_gbl_rules(true);
    qmessage_use_gbl_rules(false);
    qmessage_use_gbl_rules(true);
    qmessage_log_date(true);
    qmessage_log_date(true);
    qmessage_log_date(false);
    EXPECT_EQ(out.take(), "D-QMESSAGE,  Turned OFF global filtering rules\n"
                          "D-QMESSAGE,  Turned ON global filtering rules\n"
                          "D-QMESSAGE,  Turned ON printing date-time in logfile\n"
                          "D-QMESSAGE,  Turned OFF printing date-time in logfile\n");
}

TEST_F(MessageTest, DatedFileLines) {
    qmessage_log_date(true);
    open_mesfile();
    zun_message(seve.w, "r", "dated");
    std::string line = close_and_read();
    // 17-DEC-2026 19:05:12 global : W-R,  dated
    ASSERT_GE(line.size(), 21u);
    EXPECT_EQ(line.substr(20), " global : W-R,  dated\n");
    EXPECT_EQ(line[2], '-');
    for (char c : line.substr(3, 3)) EXPECT_TRUE(c >= 'A' && c <= 'Z');
}

TEST_F(MessageTest, MessageFileOnlyEntry) {
    open_mesfile();
    CaptureStdout out;
    qmessage_write_in_mesfile(1, seve.i, std::string(30, 'b'), "file only");
    qmessage_write_in_mesfile(1, 12, "r", "unclassified");
    qmessage_write_in_mesfile(1, seve.t, "r", "trace is off");
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(close_and_read(), " zib    : I-" + std::string(25, 'B') + ",  file only\n"
                                " zib    : U-R,  unclassified\n");
}

TEST_F(MessageTest, MessageFileLifecycle) {
    write_file(mesfile(), "old run\n");
    bool error = false;
    qmessage_init("run", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(read_file(mesfile() + "~"), "old run\n");
    {
        CaptureStdout out;
        qmessage_open("other", error);
        EXPECT_TRUE(error);
        EXPECT_EQ(out.take(), "F-MESSAGE_INIT,  Message file is already opened\n");
    }
    error = false;
    {
        CaptureStdout out;
        qmessage_init("second", error);
        EXPECT_EQ(out.take(), "W-QMESSAGE>INIT,  Closing and reopening message file under name second\n");
    }
    EXPECT_FALSE(error);
    EXPECT_EQ(read_file(mesfile()), "VORLAN Version: v1.0 (karven)\n"
                                    " global : W-QMESSAGE>INIT,  Closing and reopening message file under name second\n");
    zun_message(seve.i, "r", "in second");
    qmessage_close(error);
    EXPECT_FALSE(error);
    EXPECT_EQ(qmessage_mesfile_unit(), 0);
    EXPECT_EQ(read_file(home / ".karven" / "log" / "second.mes"),
              "VORLAN Version: v1.0 (karven)\n global : I-R,  in second\n");
    // Closing again does nothing; appending keeps what is there.
    qmessage_close(error);
    qmessage_log_append(true);
    qmessage_open("second", error);
    zun_message(seve.i, "r", "appended");
    qmessage_close(error);
    EXPECT_FALSE(error);
    EXPECT_EQ(read_file(home / ".karven" / "log" / "second.mes"),
              "VORLAN Version: v1.0 (karven)\n global : I-R,  in second\n global : I-R,  appended\n");
}

TEST_F(MessageTest, OpenFailureIsReportedOnStandardOutput) {
    bool error = false;
    CaptureStdout out;
    qmessage_open(home.str() + "/missing/dir/run.mes", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "F-MESSAGE_INIT,  Error opening message file " + home.str() +
                              "/missing/dir/run.mes\nF-MESSAGE_INIT,  File not found\n");
    EXPECT_EQ(qmessage_mesfile_unit(), 0);
}

TEST_F(MessageTest, ConcurrentWritersKeepLinesWhole) {
    open_mesfile();
    bool error = false;
    qmessage_parse_and_set(0, "s-i", error);
    qmessage_parse_and_set(0, "l-d", error);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) zun_message(seve.i, "thread", "message " + std::to_string(t));
        });
    // Meanwhile the main thread opens and closes files of its own.
    for (int i = 0; i < 100; ++i) {
        int lun = 0;
        ASSERT_EQ(zib_getlun(lun), 1);
        ASSERT_EQ(zib_open(lun, (home / "side.txt").string(), "UNKNOWN", false), 0);
        zib_write_record(lun, "side");
        zib_close(lun);
        zib_frelun(lun);
    }
    for (auto &t : threads) t.join();
    auto lines = lines_of(close_and_read());
    ASSERT_EQ(lines.size(), 1600u);
    for (const auto &l : lines) {
        ASSERT_EQ(l.size(), 30u);
        EXPECT_EQ(l.substr(0, 29), " global : I-THREAD,  message ");
    }
}

TEST_F(MessageTest, ListenerSeesMessagesBeforeTheRules) {
    static std::vector<std::string> seen;
    seen.clear();
    qmessage_set_listener_for_tests([](int id, int kind, std::string_view routine, std::string_view text) {
        seen.push_back(std::to_string(id) + ":" + std::to_string(kind) + ":" + std::string(routine) + ":" +
                       std::string(text));
    });
    zun_message(seve.t, "r", "hidden trace");
    qmessage_set_listener_for_tests(nullptr);
    zun_message(seve.t, "r", "not seen");
    EXPECT_EQ(seen, (std::vector<std::string>{"0:7:r:hidden trace"}));
}

TEST_F(MessageTest, ZunoutAndPrintfEntries) {
    CaptureStdout out;
    zunout("plain   ");
    qsys_c_message(seve.e, "cfile", "Open error on %s", "x.dat");
    qsys_message_set_id(0);
    EXPECT_EQ(out.take(), "plain\nE-CFILE,  Open error on x.dat\n");
}
