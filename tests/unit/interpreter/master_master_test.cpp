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
