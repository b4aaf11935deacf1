// The time-stamp gap check of a subscan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karven/core/numerics/gaps.h"
#include "karven/core/numerics/workspace.h"
#include "karven/core/privileged.h"
#include "karven/core/records.h"
#include "karven_fixture.h"

namespace {

constexpr double mark = -99999999.5;

struct GapsTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        karven_login_name_for_tests("observer");
    }
    void TearDown() override {
        karven_login_name_for_tests("");
        KarvenTest::TearDown();
    }
    // Checks stamps t(start+1 .. start+n) with buffers of the given capacity;
    // returns standard output.
    std::string check(const std::vector<double> &t, std::int64_t start, std::int64_t n, std::size_t capacity = 16) {
        dt.assign(capacity, 0.0);
        gaps.assign(capacity, -1);
        karven_test::CaptureStdout cap;
        miterr3(t, dt, gaps, start, n, 7, tinc, ngaps, nerrors2, flag);
        return cap.take();
    }
    std::vector<double> dt;
    std::vector<std::int32_t> gaps;
    double tinc = 0;
    std::int32_t ngaps = -1, nerrors2 = -1;
    int flag = 0;
};

}  // namespace

TEST_F(GapsTest, ADerivedIncrementFindsTheGapAndCountsTheLostRecord) {
    karven_dlost.nslost = 10;
    for (bool privileged : {false, true}) {
        karven_uid.mcuid1 = privileged ? "observer" : "";
        karven_terrpar.terrbck = false;
        tinc = 0;
        // The subscan starts after the first stamp of the array.
        const std::string out = check({99, 0, 1, 2, 4, 5, 99}, 1, 5);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(tinc, 1);
        EXPECT_EQ(ngaps, 1);
        EXPECT_EQ(nerrors2, 0);
        EXPECT_EQ(gaps[0], 3);  // between records 3 and 4
        EXPECT_EQ(gaps[1], 0);  // the list is cleared over the m differences
        EXPECT_EQ(gaps[4], -1);
        EXPECT_EQ(std::vector<double>(dt.begin(), dt.begin() + 4), (std::vector<double>{1, 1, mark, 1}));
        if (privileged) {
            EXPECT_EQ(out, "tErr3: TIME error, records        3&+1 gap  0.2000000E+01, incr.  0.1000000E+01 sec\n"
                           "       in subScan   7 lost        1 records, left        5\n");
            EXPECT_TRUE(karven_terrpar.terrbck);
        } else {
            EXPECT_EQ(out, "");
            EXPECT_FALSE(karven_terrpar.terrbck);
        }
    }
    EXPECT_EQ(karven_dlost.nslost, 12);  // counted for every user
}

TEST_F(GapsTest, StepsThatAreNotPositiveAreErrorsOfTheSecondKind) {
    karven_uid.mcuid1 = "observer";
    const std::string out = check({0, 1, 1, 2}, 0, 4);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ngaps, 0);
    EXPECT_EQ(nerrors2, 1);
    EXPECT_EQ(dt[1], mark);
    EXPECT_EQ(karven_dlost.nslost, 0);
    EXPECT_EQ(out, "tErr3:    1 TIME errors of second type !\n"
                   "       in subScan   7 lost        0 records, left        4\n");
}

TEST_F(GapsTest, AGivenIncrementIsKeptAndHalfAnIncrementIsTolerated) {
    // Steps of 1.4 and 1.6 increments of 2 s: the first passes, the second
    // is a gap that loses one record; a step of 3.6 increments loses three.
    tinc = 2;
    check({0, 2, 4.8, 6.8, 10, 12, 19.2}, 0, 7);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(tinc, 2);
    EXPECT_EQ(ngaps, 2);
    EXPECT_EQ(gaps[0], 4);
    EXPECT_EQ(gaps[1], 6);
    EXPECT_DOUBLE_EQ(dt[1], 2.8);
    EXPECT_EQ(karven_dlost.nslost, 4);
    EXPECT_FALSE(karven_terrpar.terrbck);  // nobody is privileged
}

TEST_F(GapsTest, ADerivedIncrementIsTakenAgainOverTheMarkedSteps) {
    // Steps 1, 1, 4, 4: the median 2.5 marks all four; the median taken
    // again over the marks is not positive.
    check({0, 1, 2, 6, 10}, 0, 5);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(ngaps, 4);
    EXPECT_EQ(tinc, mark);
    EXPECT_EQ(karven_dlost.nslost, 0);  // nothing counted after the failure
    // Given, the same increment stays: the steps of 4 lose a record each.
    flag = 0;
    tinc = 2.5;
    check({0, 1, 2, 6, 10}, 0, 5);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ngaps, 4);
    EXPECT_EQ(tinc, 2.5);
    EXPECT_EQ(karven_dlost.nslost, 2);
}

TEST_F(GapsTest, FailuresAndNotices) {
    karven_uid.mcuid1 = "observer";
    struct Case {
        std::vector<double> t;
        std::int64_t n;
        std::size_t capacity;
        double tinc;
        int flag;
        std::string out;
    };
    const std::vector<Case> cases{
        {{5}, 1, 4, 0, 0, "tErr3: Only   1 TIME value in subScan   7, won't check for errors\n"},
        {{0, 1, 2, 3, 4}, 5, 3, 0, 1,
         "tErr3: TIME DIFFERENCE and TIME ERROR buffers too small !\n       Available:           3 required           4\n"},
        {{3, 3, 3, 3}, 4, 4, 0, 2, "tErr3: ERROR !\n"},
        {{0, 1, 2}, 5, 8, 1, 1, "diff2: Dimension ERROR !\n       available           3 required           5\n"},
    };
    for (const Case &c : cases) {
        flag = 0;
        tinc = c.tinc;
        const std::string out = check(c.t, 0, c.n, c.capacity);
        EXPECT_EQ(flag, c.flag) << c.out;
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(ngaps, 0);
        EXPECT_EQ(nerrors2, 0);
    }
    EXPECT_EQ(karven_dlost.nslost, 0);
    EXPECT_FALSE(karven_terrpar.terrbck);
    // The given increment is shown at a high verbosity.
    karven_verbose.verboselevel = 10;
    tinc = 1;
    flag = 0;
    EXPECT_EQ(check({0, 1, 2}, 0, 3), " terr3: tIncS   1.00000000000000\n");
}

TEST_F(GapsTest, WithoutAWorkCopyTheMeanOfTheUnmarkedStepsIsTheIncrement) {
    // Steps 1, 1, 1.4, 1, 5: the mean 1.88 marks the step of 5 only (the
    // median would be 1); taken again without it, the increment is 1.1.
    karven_workspace_fail_for_tests(1);
    check({0, 1, 2, 3.4, 4.4, 9.4}, 0, 6);
    karven_workspace_fail_for_tests(0);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(tinc, 1.1, 1e-15);
    EXPECT_EQ(ngaps, 1);
    EXPECT_EQ(gaps[0], 5);
    EXPECT_EQ(karven_dlost.nslost, 4);  // 5 / 1.1 + 0.5 gives 5 increments
    // All steps marked: no mean to be had.
    flag = 0;
    tinc = 0;
    karven_workspace_fail_for_tests(1);
    const std::string out = check({0, 1, 2, 6, 10}, 0, 5);
    karven_workspace_fail_for_tests(0);
    EXPECT_EQ(flag, 2);
    EXPECT_NE(out.find("tErr3: Can't calculate the time increment\n"), std::string::npos) << out;
}
