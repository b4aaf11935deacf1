#include "system_env.h"

#include <csignal>
#include <unistd.h>

using namespace karven_test;

namespace {
class InterruptTest : public SystemTest {
protected:
    void TearDown() override {
        ::signal(SIGINT, SIG_DFL);
        SystemTest::TearDown();
    }
};
} // namespace

TEST_F(InterruptTest, InterruptsAreCountedOncePerPoll) {
    trap_ctrlc();
    EXPECT_FALSE(zib_ctrlc());
    ::raise(SIGINT);
    ::raise(SIGINT);
    EXPECT_TRUE(zib_ctrlc_status());
    EXPECT_TRUE(zib_ctrlc_status());
    EXPECT_TRUE(zib_ctrlc());
    EXPECT_FALSE(zib_ctrlc());
    EXPECT_FALSE(zib_ctrlc_status());
    ::raise(SIGINT); // the handler stays installed
    EXPECT_TRUE(zib_ctrlc());
}

TEST_F(InterruptTest, IgnoredInterrupts) {
    no_ctrlc();
    ::raise(SIGINT);
    EXPECT_FALSE(zib_ctrlc());
}

TEST_F(InterruptTest, TraceActivation) {
    bool error = false;
    qmessage_parse_and_set(0, "s+t", error);
    ::unsetenv("ZUN_COMM_TRACE");
    {
        CaptureStdout out;
        EXPECT_EQ(zun_trace_activate("karven"), 0);
        EXPECT_EQ(out.take(), "");
    }
    ::setenv("ZUN_COMM_TRACE", "", 1);
    CaptureStdout out;
    const char *argv[] = {"/opt/bin/karven", "-nw", "x"};
    EXPECT_EQ(zun_trace_activate_args(3, argv), 1);
    zun_trace("<trace> %s", "line");
    ::unsetenv("ZUN_COMM_TRACE");
    auto lines = lines_of(out.take());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 31), "T-TRACE,  karven: <start> #### ");
    EXPECT_EQ(lines[1], "T-TRACE,  karven: <process_id> " + std::to_string(::gettid()));
    EXPECT_EQ(lines[2], "T-TRACE,  karven: <process_args> -nw x");
    EXPECT_EQ(lines[3], "T-TRACE,  karven: <trace> line");
    EXPECT_EQ(zun_trace_get_file_pointer(), nullptr);
}

TEST_F(InterruptTest, TraceReachesTheMessageFileUnderItsRule) {
    bool error = false;
    qmessage_open("trace", error);
    zun_trace("hidden");
    qmessage_parse_and_set(0, "a+t", error);
    CaptureStdout out;
    zun_trace("shown");
    qmessage_close(error);
    out.take();
    std::string tid = std::to_string(::gettid());
    EXPECT_EQ(read_file(home / ".karven" / "log" / "trace.mes"),
              " global : T-TRACE,  " + tid + ": shown\n"
              " global : T-MESSAGE_CLOSE,  Closing message file. Bye.\n");
}
