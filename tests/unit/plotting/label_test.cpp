// LABEL: centering shifts, the axis labels and their placement on the page,
// the text angle kept, and the option conflicts.
#include "plotting/commands/commands.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting_fixture.h"

namespace {

using LabelTest = PlottingTest;

TEST_F(LabelTest, AxisLabelsAreCentredAlongTheBox) {
    // The stroke-font widths come from the font data: placement is checked by
    // the specified shifts for the text width the renderer gives.
    float width = 0;
    gstrlen(4, "Time", width);
    ASSERT_TRUE(run("LABEL Time /X"));
    EXPECT_NEAR(kurvo_kernel.yp, 1.3f, 1e-5);
    EXPECT_NEAR(kurvo_kernel.xp, 4 + (24 - width) / 2 + width, 1e-4);
    gstrlen(4, "Flux", width);
    ASSERT_TRUE(run("LABEL Flux /Y"));
    EXPECT_NEAR(kurvo_kernel.xp, 1.12f, 1e-5);
    ASSERT_TRUE(run("LABEL x /X 10"));
    EXPECT_TRUE(said("W-XLABEL,  Label brought back within PLOT_PAGE"));
    EXPECT_NEAR(kurvo_kernel.yp, 0.3f, 1e-5);
    ASSERT_TRUE(run("LABEL x /Y 40"));
    EXPECT_TRUE(said("W-YLABEL,  Label brought back within PLOT_PAGE"));
    EXPECT_NEAR(kurvo_kernel.xp, 0.35f * 0.6f, 1e-5);
}

TEST_F(LabelTest, CenteringShifts) {
    // Code 9 (lower left) moves the start half a character height up; code 3 down.
    const struct {
        int code;
        float dy;
    } cases[] = {{9, 0.3f}, {3, -0.3f}, {6, 0}, {5, 0}};
    for (const auto &c : cases) {
        grelocate(10, 10);
        ASSERT_TRUE(run("LABEL abc /CENTERING " + std::to_string(c.code)));
        EXPECT_NEAR(kurvo_kernel.yp, 10 + c.dy, 1e-5) << c.code;
    }
    // At 90 degrees the shift across the text runs along -x; the angle is given back.
    kurvo_kernel.tangle = 15;
    grelocate(10, 10);
    ASSERT_TRUE(run("LABEL abc 90 /CENTERING 9"));
    EXPECT_NEAR(kurvo_kernel.xp, 10 - 0.3f, 1e-5);
    EXPECT_EQ(kurvo_kernel.tangle, 15.0);
    ASSERT_TRUE(run("LABEL def /APPEND"));
    setdas(3);
    ASSERT_TRUE(run("LABEL abc"));
    EXPECT_EQ(kurvo_pen.cdashe, 1);
}

TEST_F(LabelTest, Errors) {
    EXPECT_FALSE(run("LABEL"));
    EXPECT_TRUE(said("E-LABEL,  No string given"));
    EXPECT_FALSE(run("LABEL abc /X /Y"));
    EXPECT_TRUE(said("E-LABEL,  Conflicting options"));
    kurvo_kernel.tangle = 15;
    EXPECT_FALSE(run("LABEL abc nonsense+"));
    EXPECT_EQ(kurvo_kernel.tangle, 15.0);
}

} // namespace

namespace {

TEST_F(LabelTest, ValuesSkipPointsPastTheLimits) {
    ASSERT_TRUE(run("ZIB\\DEFINE DOUBLE A[3] B[3]"));
    ASSERT_TRUE(run("LET A 1 2 3"));
    ASSERT_TRUE(run("LET B 10 20 30"));
    ASSERT_TRUE(run("LIMITS 0 2.999 0 40"));
    ASSERT_TRUE(run("VALUES A B B"));
    // The last text written is "20", centred on its point (x = 2).
    float width = 0;
    gstrlen(2, "20", width);
    EXPECT_NEAR(kurvo_kernel.xp, kurvo_user_to_page_x(2) + width / 2, 1e-4);
    EXPECT_NEAR(kurvo_kernel.yp, kurvo_user_to_page_y(20), 1e-4);
}

} // namespace
