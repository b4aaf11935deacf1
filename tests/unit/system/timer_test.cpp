#include "system_env.h"

#include "system/timer.h"

using namespace karven_test;

namespace {
// The injected clock: wall-clock seconds and user/system times set by the test.
double wall = 0, user = 0, sys = 0;
int readings = 0;
void fake_clock(std::array<double, 5> &t) {
    ++readings;
    t = {wall, user, sys, user / 2, 0};
}

class TimerTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        wall = 1.7e9;
        user = sys = 0;
        readings = 0;
        qsys_set_cputime_hook(fake_clock);
    }
    void TearDown() override {
        qsys_set_cputime_hook(nullptr);
        SystemTest::TearDown();
    }
    // Runs a loop of n iterations, each taking the given seconds; returns the
    // reports and the iterations at which the clock was read.
    std::string run_loop(int64_t n, double seconds_each, std::vector<int64_t> *reads = nullptr) {
        qsys_progress_timer timer;
        bool error = false;
        gtime_init8(timer, n, error);
        EXPECT_FALSE(error);
        double start = wall;
        CaptureStdout out;
        for (int64_t i = 1; i <= n; ++i) {
            wall = start + seconds_each * static_cast<double>(i);
            int before = readings;
            gtime_current(timer);
            if (reads && readings != before) reads->push_back(i);
        }
        return out.take();
    }
};
} // namespace

TEST_F(TimerTest, LongLoopTunesItselfAndReportsEachTenth) {
    std::vector<int64_t> reads;
    std::string said = run_loop(1000000, 1e-4, &reads);
    ASSERT_GE(reads.size(), 5u);
    EXPECT_EQ(std::vector<int64_t>(reads.begin(), reads.begin() + 5), (std::vector<int64_t>{2, 12, 72, 432, 2592}));
    EXPECT_EQ(reads.back(), 1000000);
    auto lines = lines_of(said);
    ASSERT_EQ(lines.size(), 10u) << said;
    EXPECT_EQ(lines[0], "Done  10% (100000) in 10 sec (rate: 10000/sec). Total: 100 sec, 90 sec to go");
    EXPECT_EQ(lines[2], "Done  30% (300000) in 30 sec (rate: 10000/sec). Total: 100 sec, 70 sec to go");
    EXPECT_EQ(lines[9], "Done 100% (1000000) in 100 sec (rate: 10000/sec). Total: 100 sec, 0 sec to go");
}

TEST_F(TimerTest, ShortLoopsNeverReport) {
    EXPECT_EQ(run_loop(1000, 0.009), ""); // 9 seconds in all
    EXPECT_EQ(run_loop(0, 1.0), "");
}

TEST_F(TimerTest, SmallLoopsReadTheClockEveryIteration) {
    std::vector<int64_t> reads;
    std::string said = run_loop(5, 4.0, &reads);
    EXPECT_EQ(reads, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(said, "Done  60% (3) in 12 sec (rate: 15.0/min). Total: 20 sec, 8 sec to go\n"
                    "Done  80% (4) in 16 sec (rate: 15.0/min). Total: 20 sec, 4 sec to go\n"
                    "Done 100% (5) in 20 sec (rate: 15.0/min). Total: 20 sec, 0 sec to go\n");
}

TEST_F(TimerTest, RatesInTheirUnits) {
    struct case_t { int64_t n; double each; const char *rate; };
    for (auto c : {case_t{3, 120.0, "30.0/hr"}, case_t{3, 20.0, "3.0/min"}, case_t{2, 10.0, "6.0/min"},
                   case_t{40, 0.4, "2.5/sec"}, case_t{200, 0.05, "20/sec"}}) {
        SCOPED_TRACE(c.rate);
        std::string said = run_loop(c.n, c.each);
        if (c.n * c.each < 10) continue;
        EXPECT_NE(said.find(std::string("(rate: ") + c.rate + ")"), std::string::npos) << said;
    }
    qsys_progress_timer timer;
    bool error = false;
    gtime_init8(timer, 100000, error);
    wall += 100;
    timer.step = 1;
    timer.adaptive = false;
    CaptureStdout out;
    gtime_current(timer);
    EXPECT_EQ(out.take(), "Done 0.0% (1) in 100 sec (rate: 36.0/hr). Total: 10000000 sec, 9999900 sec to go\n");
}

TEST_F(TimerTest, NegativeLoopSizeIsRefused) {
    qsys_progress_timer timer;
    bool error = false;
    CaptureStdout out;
    gtime_init4(timer, -1, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "E-TIME/INIT,  Less than 0 element in loop\n");
    error = false;
    gtime_init4(timer, 0, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(timer.total, -1);
}

TEST_F(TimerTest, CpuTimeRecord) {
    qsys_cputime_record r;
    user = 1;
    sys = 0.5;
    zun_cputime_init(r);
    EXPECT_DOUBLE_EQ(r.t[1], 1.5); // process plus children
    wall += 10;
    user = 3;
    zun_cputime_get(r);
    wall += 5;
    user = 4;
    sys = 1.5;
    zun_cputime_get(r);
    EXPECT_DOUBLE_EQ(r.t[3], 15);
    EXPECT_DOUBLE_EQ(r.t[4], 4.5);
    EXPECT_DOUBLE_EQ(r.t[5], 1.0);
    EXPECT_DOUBLE_EQ(r.t[6], 5);
    EXPECT_DOUBLE_EQ(r.t[7], 1.5);
    EXPECT_DOUBLE_EQ(r.t[8], 1.0);
}
