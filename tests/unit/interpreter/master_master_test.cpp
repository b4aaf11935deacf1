// Package master: command-line options and the first command line.
#include <gtest/gtest.h>

#include "interpreter/master/master.h"
#include "test_support.h"

namespace {
class MasterTest : public ::testing::Test {
protected:
    void SetUp() override { qmaster_reset_for_tests(); }
    bool parse(std::vector<const char *> args, bool &stop, std::string *out = nullptr) {
        args.insert(args.begin(), "karven");
        bool error = false;
        stop = false;
        karven_test::CaptureStdout cap;
        qmaster_parse_command_line(static_cast<int>(args.size()), args.data(), stop, error);
        const std::string o = cap.take();
        if (out) *out = o;
        return !error;
    }
};
}  // namespace

TEST_F(MasterTest, WordsFromTheFirstNonOptionFormTheCommandLine) {
    bool stop = false;
    EXPECT_TRUE(parse({"-nl", "@init.olvu", "x", "-v"}, stop));
    EXPECT_FALSE(stop);
    EXPECT_EQ(qmaster_get_command_line(), "@init.olvu x -v ");
}

TEST_F(MasterTest, OptionsAndErrors) {
    bool stop = false;
    EXPECT_TRUE(parse({"-v"}, stop));
    EXPECT_TRUE(stop);
    EXPECT_TRUE(parse({"-nw", "-display", "host:1"}, stop));
    EXPECT_TRUE(qmaster_hide_gui());
    std::string out;
    EXPECT_FALSE(parse({"-q", "-nl"}, stop, &out));
    EXPECT_NE(out.find("E-QMASTER_GET_COMMAND_LINE,  unrecognized option -q"), std::string::npos);
}

TEST_F(MasterTest, UnrecognisedOptionEndsWithUsageStatus) {
    const char *argv[] = {"karven", "-q"};
    karven_test::CaptureStdout cap;
    EXPECT_EQ(qmaster_run(nullptr, 2, argv), 2);
    const char *version[] = {"karven", "-v"};
    qmaster_reset_for_tests();
    EXPECT_EQ(qmaster_run(nullptr, 2, version), 0);
    cap.take();
}

TEST_F(MasterTest, DatedLognameOfTheRun) {
    qmaster_set_logname("olvu");
    const std::string d = qmaster_dated_logname();
    ASSERT_EQ(d.size(), std::string("olvu-16dec2026-061622").size());
    EXPECT_EQ(d.substr(0, 5), "olvu-");
    EXPECT_EQ(d[14], '-');
    for (char c : d) EXPECT_TRUE(c == '-' || std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
}

#include <cstdio>
#include <filesystem>

#include "interpreter/core/setup.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/access.h"
#include "system/logname.h"

namespace {
bool clean_fails = false;
void clean_routine(bool &error) {
    if (clean_fails) error = true;
}
void set_test_package(qpack_record &r) {
    r.name = "tpk";
    r.extension = ".tpk";
    r.depend[0] = zib_pack_set;
    r.clean_routine = clean_routine;
}

// A whole session on the given standard input; returns its exit status.
int session(const karven_test::TempDir &d, const std::string &input, std::vector<const char *> args,
            std::string &out) {
    for (const char *n : {"zun_zun:", "zun_log:", "zun_scratch:", "zun_init:", "zun_tmp:", "zun_proc:"})
        zib_setlog(n, d.str() + "/" + std::string(n).substr(4, std::string(n).size() - 5) + "/");
    karven_test::write_file(d / "stdin", input);
    std::freopen((d / "stdin").c_str(), "r", stdin);
    zib_core_reset_for_tests(false);
    qpack_reset_for_tests();
    qmaster_reset_for_tests();
    args.insert(args.begin(), "karven");
    karven_test::CaptureStdout cap;
    const int status = qmaster_run(set_test_package, static_cast<int>(args.size()), args.data());
    out = cap.take();
    return status;
}
}  // namespace

TEST_F(MasterTest, SessionExitStatusesAndRunFiles) {
    karven_test::TempDir d;
    std::string out;
    clean_fails = false;
    EXPECT_EQ(session(d, "symbol a b\nexit 7\n", {}, out), 7);
    EXPECT_NE(out.find("Session is not interactive"), std::string::npos) << out;
    // The dated files got their plain names; the run's scratch directories are gone.
    EXPECT_TRUE(std::filesystem::exists(d / "log" / "tpk.log"));
    EXPECT_TRUE(std::filesystem::exists(d / "log" / "tpk.mes"));
    EXPECT_NE(karven_test::read_file(d / "log" / "tpk.log").find("ZIB\\SYMBOL a b      ! 1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(d / "scratch"));
    // End of input: status 0; a failing clean-up: status 1.
    EXPECT_EQ(session(d, "symbol a b\n", {"-nl"}, out), 0);
    clean_fails = true;
    EXPECT_EQ(session(d, "", {"-nl"}, out), 1);
    clean_fails = false;
}

TEST_F(MasterTest, StartUpVariables) {
    zib_core_reset_for_tests();
    std::int32_t v = 0;
    bool error = false;
    zib_get_inte("ZIB%CODE%VELO%AUTO", v, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(v, -1);
    zib_get_inte("ZIB%CODE%CONV%40M", v, error);
    EXPECT_EQ(v, -1);
    std::string t;
    int n = 0;
    zib_get_char("ZIB%PROGRAM", t, n, error);
    EXPECT_EQ(t.substr(0, static_cast<std::size_t>(n)), "zib");
    zib_get_char("ANSI%ORANGE", t, n, error);
    EXPECT_EQ(t.substr(0, static_cast<std::size_t>(n)), "\x1b[38;5;208m");
    EXPECT_FALSE(error);
}

TEST_F(MasterTest, RunDirectoriesAreUniqueWithinASecond) {
    karven_test::TempDir d;
    zib_setlog("TEST_MAGIC:", d.str());
    make_zun_magic("TEST_MAGIC:");
    std::string first;
    zib_getlog_ch("TEST_MAGIC:", first);
    zib_setlog("TEST_MAGIC:", d.str());
    make_zun_magic("TEST_MAGIC:");
    std::string second;
    zib_getlog_ch("TEST_MAGIC:", second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_TRUE(std::filesystem::is_directory(second));
    const std::string a = first.substr(0, first.find_last_not_of(" /") + 1);
    const std::string b = second.substr(0, second.find_last_not_of(" /") + 1);
    if (a.substr(0, a.size() - 2) == b.substr(0, b.size() - 2)) {
        EXPECT_EQ(b.back(), 'A');  // same second
    }
}
