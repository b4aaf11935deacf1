// LIMITS: automatic limits and margins, resolution against the current
// limits, reversal, logarithmic axes, angle units and the regular grid.
#include <cmath>
#include <numbers>
#include <vector>

#include "plotting/maps/maps.h"
#include "plotting_fixture.h"

namespace {

class LimitsTest : public PlottingTest {
protected:
    void SetUp() override {
        PlottingTest::SetUp();
        ASSERT_TRUE(run("ZIB\\DEFINE DOUBLE A[3] B[3]"));
        ASSERT_TRUE(run("LET A 1 2 3"));
        ASSERT_TRUE(run("LET B 10 20 30"));
    }
    static void expect_limits(double x1, double x2, double y1, double y2) {
        const auto &K = kurvo01;
        EXPECT_NEAR(K.user_xmin, x1, 1e-12);
        EXPECT_NEAR(K.user_xmax, x2, 1e-12);
        EXPECT_NEAR(K.user_ymin, y1, 1e-12);
        EXPECT_NEAR(K.user_ymax, y2, 1e-12);
    }
    static void give(std::vector<double> x, std::vector<double> y) {
        gr8_give("X", int(x.size()), x.data());
        gr8_give("Y", int(y.size()), y.data());
        ASSERT_FALSE(gr_error());
    }
};

TEST_F(LimitsTest, AutomaticLimitsGetFivePercentMargins) {
    ASSERT_TRUE(run("LIMITS /VARIABLES A B"));
    expect_limits(0.9, 3.1, 9, 31);
    EXPECT_DOUBLE_EQ(kurvo01.x_scale, 24 / 2.2);
    ASSERT_TRUE(run("LIMITS * * 0 100 /VARIABLES A B"));
    expect_limits(0.9, 3.1, 0, 100);
    EXPECT_EQ(kurvo01.user_ymax, 100.0);
    ASSERT_TRUE(run("LIMITS 0 10 0 10 /MARGIN 10"));
    expect_limits(-1, 11, -1, 11);
    ASSERT_TRUE(run("LIMITS 0 10 0 10 /MARGIN 10 20"));
    expect_limits(-1, 11, -2, 12);
    ASSERT_TRUE(run("LIMITS = = * * /VARIABLES A B"));
    expect_limits(-1, 11, 9, 31);
    // The column buffers are the default data.
    give({1, 2, 3}, {10, 20, 30});
    ASSERT_TRUE(run("LIMITS"));
    expect_limits(0.9, 3.1, 9, 31);
}

TEST_F(LimitsTest, SmallerAndLargerOfTheCurrentLimits) {
    ASSERT_TRUE(run("LIMITS 0 10 0 1"));
    give({2, 20}, {1, 2});
    ASSERT_TRUE(run("LIMITS < > * *"));
    expect_limits(0, 20.9, 0.95, 2.05);
}

TEST_F(LimitsTest, ConstantDataAndTheDefaultMargin) {
    give({5, 5}, {0, 0});
    ASSERT_TRUE(run("LIMITS"));
    expect_limits(4.75, 5.25, -0.05, 0.05);
    EXPECT_TRUE(said("W-LIMITS,  No range in X"));
    messages_.clear();
    EXPECT_FALSE(run("LIMITS /MARGIN 0"));
    EXPECT_TRUE(said("W-LIMITS,  No range in X"));
    EXPECT_TRUE(said("E-LIMITS,  No range in X"));
    expect_limits(4.75, 5.25, -0.05, 0.05);
}

TEST_F(LimitsTest, ReversedAxesHaveANegativeScale) {
    ASSERT_TRUE(run("LIMITS 10 0 0 1"));
    EXPECT_LT(kurvo01.x_scale, 0);
    const double reversed = kurvo01.x_scale;
    ASSERT_TRUE(run("LIMITS 0 10 0 1 /REVERSE X"));
    EXPECT_EQ(kurvo01.x_scale, reversed);
    expect_limits(10, 0, 0, 1);
    ASSERT_TRUE(run("LIMITS 0 10 0 1 /REVERSE Y X Z"));
    expect_limits(10, 0, 1, 0);
}

TEST_F(LimitsTest, ErrorsLeaveTheLimitsAndLogFlags) {
    ASSERT_TRUE(run("LIMITS 1 100 0 1 /XLOG"));
    EXPECT_TRUE(kurvo_kernel.axis_xlog);
    EXPECT_DOUBLE_EQ(kurvo01.x_log_origin, 0.0);
    EXPECT_DOUBLE_EQ(kurvo01.x_scale, 24 / std::log(100.0));
    const kurvo01_t before = kurvo01;
    const struct {
        const char *line, *text;
    } cases[] = {
        {"LIMITS 1 2 3", "E-LIMITS,  4 arguments required or none"},
        {"LIMITS 1 1 0 1", "E-LIMITS,  No range in X"},
        {"LIMITS 0 1 2 2", "E-LIMITS,  No range in Y"},
        {"LIMITS 0 1 0 1 /RGDATA /XLOG", "E-LIMITS,  No logarithmic axis for regular maps"},
        {"LIMITS 0 1 0 1 /RGDATA /BLANKING 0 1", "E-LIMITS,  Conflicting options"},
        {"LIMITS /VARIABLES A", "E-LIMITS,  /VARIABLES option requires two arguments"},
        {"LIMITS * * 0 1 /XLOG /VARIABLES B A", ""},
        {"LIMITS /RGDATA", "E-LIMITS,  No map loaded"},
    };
    for (const auto &c : cases) {
        messages_.clear();
        const bool ok = run(c.line);
        if (*c.text == 0) {
            ASSERT_TRUE(ok) << c.line;
            ASSERT_TRUE(run("LIMITS 1 100 0 1 /XLOG"));
            continue;
        }
        EXPECT_FALSE(ok) << c.line;
        EXPECT_TRUE(said(c.text)) << c.line;
        EXPECT_EQ(kurvo01.user_xmin, before.user_xmin) << c.line;
        EXPECT_EQ(kurvo01.x_scale, before.x_scale) << c.line;
        EXPECT_TRUE(kurvo_kernel.axis_xlog) << c.line;  // the flags stay with the scales
    }
}

TEST_F(LimitsTest, LogarithmicAxes) {
    give({1, 10, 100}, {0, 1, 2});
    ASSERT_TRUE(run("LIMITS /XLOG"));
    EXPECT_NEAR(kurvo01.user_xmin, 1 / std::pow(100.0, 0.05), 1e-12);
    EXPECT_NEAR(kurvo01.user_xmax, 100 * std::pow(100.0, 0.05), 1e-9);
    give({0, 10}, {0, 1});
    EXPECT_FALSE(run("LIMITS /XLOG"));
    EXPECT_TRUE(said("E-LIMITS,  Invalid logarithmic limits in X"));
    EXPECT_TRUE(kurvo_kernel.axis_xlog);
    ASSERT_TRUE(run("LIMITS 0 100 1 10 /XLOG"));
    EXPECT_TRUE(said("W-SETLIM,  Invalid X LOG axis, ignored"));
    EXPECT_FALSE(kurvo_kernel.axis_xlog);
}

TEST_F(LimitsTest, BlankedPointsAreIgnoredOnBothAxes) {
    give({1, 50, 3}, {10, -1000, 30});
    ASSERT_TRUE(run("LIMITS /MARGIN 0 /BLANKING -1000 0.5"));
    expect_limits(1, 3, 10, 30);
    ASSERT_TRUE(run("LIMITS /MARGIN 0"));  // tolerance -1: only non-finite values are ignored
    expect_limits(1, 50, -1000, 30);
}

TEST_F(LimitsTest, AngleUnits) {
    kurvo_wcs.u_angle = 3;
    ASSERT_TRUE(run("LIMITS -1 1 -1 1"));
    expect_limits(-std::numbers::pi / 180, std::numbers::pi / 180, -std::numbers::pi / 180, std::numbers::pi / 180);
    ASSERT_TRUE(run("LIMITS -60 60 -60 60 SEC"));
    const double s = 60 * std::numbers::pi / 648000;
    expect_limits(-s, s, -s, s);
    EXPECT_FALSE(run("LIMITS 0 1 0 1 FURLONGS"));
}

TEST_F(LimitsTest, AbsoluteSexagesimalLimitsUnderAProjection) {
    bool error = false;
    qwcs_projec(std::numbers::pi, 0, 0, qwcs_proj_gnomonic, kurvo_wcs.gproj, error);
    ASSERT_FALSE(error);
    kurvo_wcs.i_system = 2;  // equatorial: X limits in hours
    ASSERT_TRUE(run("LIMITS 12:00:04 11:59:56 -0:01:00 0:01:00 ABSOLUTE"));
    const double arcmin = std::numbers::pi / 10800;
    EXPECT_NEAR(std::fabs(kurvo01.user_xmin), arcmin, 1e-9);
    EXPECT_NEAR(kurvo01.user_xmin, -kurvo01.user_xmax, 1e-12);
    EXPECT_NEAR(kurvo01.user_ymin, -arcmin, 1e-9);
    EXPECT_NEAR(kurvo01.user_ymax, arcmin, 1e-9);
    // A limit kept as "=" stays exactly; a text that is no angle changes nothing.
    ASSERT_TRUE(run("LIMITS = = -0:02:00 0:02:00 ABS"));
    EXPECT_NEAR(kurvo01.user_ymax, 2 * arcmin, 1e-9);
    const double xmin = kurvo01.user_xmin;
    EXPECT_FALSE(run("LIMITS 12:xx 11:59:56 * * ABSOLUTE"));
    EXPECT_EQ(kurvo01.user_xmin, xmin);
}

TEST_F(LimitsTest, TheRegularGridGivesTheOuterPixelEdges) {
    std::vector<float> map(100 * 50, 1.0f);
    const kurvo_conversion conv{50.5, 0, 1, 50.5, 0, 1};
    gr4_rgive(100, 50, conv, map.data());
    ASSERT_FALSE(gr_error());
    ASSERT_TRUE(run("LIMITS * * * * /RGDATA"));
    expect_limits(-50, 50, -50, 0);
}

} // namespace
