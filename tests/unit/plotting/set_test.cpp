// SET of the plotting kernel: settings, their canonical lines, the box and
// the page, and the refusals that leave everything as it was.
#include "interpreter/commands/zib_commands.h"
#include "plotting/commands/commands.h"
#include "plotting/maps/maps.h"
#include "plotting_fixture.h"

namespace {

using SetTest = PlottingTest;

void expect_box(float x1, float x2, float y1, float y2) {
    EXPECT_FLOAT_EQ(kurvo01.box_xmin, x1);
    EXPECT_FLOAT_EQ(kurvo01.box_xmax, x2);
    EXPECT_FLOAT_EQ(kurvo01.box_ymin, y1);
    EXPECT_FLOAT_EQ(kurvo01.box_ymax, y2);
}

TEST_F(SetTest, CanonicalLines) {
    const struct {
        const char *line, *canonical;
    } cases[] = {
        {"SET CHAR 0.5", "KURVO1\\SET CHARACTER 0.5"},
        {"SET BOX L", "KURVO1\\SET BOX_LOCATION LANDSCAPE"},
        {"SET BOX LANDSCAPE", "KURVO1\\SET BOX_LOCATION LANDSCAPE"},
        {"SET BOX /DEFAULT", "KURVO1\\SET BOX_LOCATION /DEFAULT"},
        {"SET COORDINATES CHARACTER 3", "KURVO1\\SET COORDINATE CHARACTER 3"},
        {"SET COORD /DEFAULT", "KURVO1\\SET COORDINATE BOX 0"},
        {"SET PLOT_PAGE P", "KURVO1\\SET PLOT_PAGE PORTRAIT"},
        {"SET TICK 0.4", "KURVO1\\SET TICKSIZE 0.4"},
    };
    for (const auto &c : cases) {
        zib_canonical_line.clear();
        ASSERT_TRUE(run(c.line)) << c.line;
        EXPECT_EQ(zib_canonical_line, c.canonical);
    }
    EXPECT_EQ(kurvo_kernel.iboxd, 0);
    EXPECT_FLOAT_EQ(kurvo_kernel.cmtick, 0.2f);
    EXPECT_EQ(kurvo_kernel.h_mode, 2);
}

TEST_F(SetTest, ValuesAndClamps) {
    ASSERT_TRUE(run("SET CENTERING 12"));
    EXPECT_EQ(kurvo_kernel.icente, 9);
    ASSERT_TRUE(run("SET CENTERING -3"));
    EXPECT_EQ(kurvo_kernel.icente, 0);
    ASSERT_TRUE(run("SET ACCURACY 5"));
    EXPECT_EQ(kurvo_kernel.accurd, 1.0f);
    ASSERT_TRUE(run("SET ACCURACY 0"));
    EXPECT_EQ(kurvo_kernel.accurd, 1.0e-4f);
    ASSERT_TRUE(run("SET COORDINATES CHARACTER 3"));
    EXPECT_EQ(kurvo_kernel.iboxd, 13);
    EXPECT_FALSE(run("SET COORDINATES BOX 12"));
    EXPECT_TRUE(said("E-SET,  Coordinate reference out of range"));
    EXPECT_EQ(kurvo_kernel.iboxd, 13);
    ASSERT_TRUE(run("SET SEXAGESIMAL Y 2 X 0"));
    EXPECT_EQ(kurvo_kernel.xsixty, 1);
    EXPECT_EQ(kurvo_kernel.ysixty, 1);
    EXPECT_EQ(kurvo_kernel.ndecimx, 0);
    EXPECT_EQ(kurvo_kernel.ndecimy, 2);
    ASSERT_TRUE(run("SET DECIMAL X"));
    EXPECT_EQ(kurvo_kernel.xsixty, 0);
    EXPECT_EQ(kurvo_kernel.ysixty, 1);
    EXPECT_FALSE(run("SET DECIMAL Z"));
    EXPECT_TRUE(said("E-SET,  SET DECIMAL [X] [Y]"));
    ASSERT_TRUE(run("SET SYSTEM EQUATORIAL"));
    EXPECT_EQ(kurvo_wcs.i_equinox, 2000.0f);
    ASSERT_TRUE(run("SET SYSTEM EQUATORIAL 1950"));
    EXPECT_EQ(kurvo_wcs.i_equinox, 1950.0f);
    ASSERT_TRUE(run("SET SYSTEM GALACTIC"));
    EXPECT_EQ(kurvo_wcs.i_system, 3);
    EXPECT_EQ(kurvo_wcs.i_equinox, -1000.0f);
    ASSERT_TRUE(run("SET ANGLE_UNIT DEGREE"));
    EXPECT_TRUE(said("W-SETUP,  Angular unit ignored when no projection defined"));
    EXPECT_EQ(kurvo_wcs.u_angle, 4);
    ASSERT_TRUE(run("SET MARKER 4 1 0.2 45"));
    ASSERT_TRUE(run("SET MARKER * * 0.5"));
    EXPECT_EQ(kurvo_kernel.nsides, 4);
    EXPECT_EQ(kurvo_kernel.istyle, 1);
    EXPECT_EQ(kurvo_kernel.csymb, 0.5f);
    EXPECT_EQ(kurvo_kernel.sangle, 45.0);
    EXPECT_FALSE(run("SET MARKER 4 1"));
    EXPECT_TRUE(said("E-SET MARKER,  4 arguments (or *) required"));
    ASSERT_TRUE(run("SET LABEL Y 4"));
    EXPECT_EQ(kurvo_kernel.label_yoff, 4.0f);
    ASSERT_TRUE(run("SET LABEL Y"));
    EXPECT_EQ(kurvo_kernel.label_yoff, 6.0f);
    ASSERT_TRUE(run("SET AXIS BRIEF YDEC"));
    EXPECT_TRUE(kurvo_kernel.axis_ydecim_brief);
    ASSERT_TRUE(run("SET AXIS EXPONENT"));
    EXPECT_TRUE(kurvo_kernel.axis_xexpo && kurvo_kernel.axis_yexpo && kurvo_kernel.axis_zexpo);
    ASSERT_TRUE(run("SET BLANKING -1000 0.5"));
    EXPECT_EQ(kurvo01.blank_value, -1000.0);
    ASSERT_TRUE(run("SET BLANKING /DEFAULT"));
    EXPECT_EQ(kurvo01.blank_tolerance, -1.0);
    EXPECT_EQ(kurvo01.blank_value, -1000.0);
    ASSERT_TRUE(run("SET FONT D"));
    EXPECT_EQ(kurvo_kernel.i_font, 1);
    ASSERT_TRUE(run("SET ORIENTATION 30"));
    EXPECT_EQ(kurvo_kernel.sangle, 30.0);
    ASSERT_TRUE(run("SET COMMENT \"#\""));
    EXPECT_EQ(kurvo_image.comment, '#');
    EXPECT_FALSE(run("SET COMMENT ab"));
    EXPECT_TRUE(said("E-SET,  Comment separator must be 1 char"));
    EXPECT_EQ(kurvo_image.comment, '#');
}

TEST_F(SetTest, EntryErrors) {
    const struct {
        const char *line, *text;
    } cases[] = {
        {"SET", "E-SET,  Missing argument"},
        {"SET CHARACTER /DEFAULT 0.5", "E-SET,  No parameter value allowed with /DEFAULT option"},
        {"SET CHARACTER", "E-SET,  Missing parameter value(s)"},
        {"SET C 1", "Ambiguous"},
        {"SET FONT GOTHIC", "E-SET,  SET FONT SIMPLEX or DUPLEX"},
        {"SET SEXAGESIMAL W 1", "E-SET,  SET SEXAGESIMAL [X NX] [Y NY]"},
        {"SET DRAW ON", "W-SETUP,  KURVO1\\SET DRAW is obsolete. Orbuvx is always awake."},
    };
    for (const auto &c : cases) {
        messages_.clear();
        EXPECT_FALSE(run(c.line) && c.text[0] == 'E') << c.line;
        EXPECT_TRUE(said(c.text)) << c.line;
    }
}

TEST_F(SetTest, TheBoxAndThePage) {
    ASSERT_TRUE(run("SET BOX_LOCATION 2 29 2 20"));
    expect_box(2, 29, 2, 20);
    EXPECT_DOUBLE_EQ(kurvo01.x_scale, 27.0);
    EXPECT_FALSE(run("SET BOX_LOCATION 2 31 2 20"));
    EXPECT_TRUE(said("E-SETUP,  Invalid BOX_LOCATION  2.00  31.00  2.00  20.00"));
    expect_box(2, 29, 2, 20);
    EXPECT_FALSE(run("SET BOX_LOCATION 2 31 2"));
    EXPECT_TRUE(said("E-SET BOX_LOCATION,  Four arguments required"));
    ASSERT_TRUE(run("LIMITS 0 10 0 5"));
    ASSERT_TRUE(run("SET BOX_LOCATION MATCH"));
    expect_box(4, 28, 2.5f, 14.5f);
    EXPECT_DOUBLE_EQ(kurvo01.x_scale, kurvo01.y_scale);
    kurvo01.user_ymax = kurvo01.user_ymin;
    EXPECT_FALSE(run("SET BOX_LOCATION MATCH"));
    EXPECT_TRUE(said("E-SET BOX MATCH,  Invalid aspect ratio"));
    expect_box(4, 28, 2.5f, 14.5f);
    ASSERT_TRUE(run("LIMITS 0 10 0 5"));
    ASSERT_TRUE(run("SET VIEWPORT 0.1 0.5 0.1 0.5"));
    expect_box(3, 15, 2.1f, 10.5f);
    EXPECT_FALSE(run("SET VIEWPORT 0.1 1.5 0.1 0.5"));
    EXPECT_TRUE(said("E-SET,  Invalid VIEWPORT"));
    expect_box(3, 15, 2.1f, 10.5f);

    ASSERT_TRUE(run("SET PLOT_PAGE PORTRAIT"));
    EXPECT_EQ(kurvo01.page_xmax, 21.0f);
    EXPECT_EQ(kurvo01.page_ymax, 30.0f);
    expect_box(2.5f, 19.5f, 4, 28);
    messages_.clear();
    ASSERT_TRUE(run("SET PLOT_PAGE 200 100"));
    EXPECT_TRUE(said("I-SET,  Clearing the tree and resetting BOX_LOCATION"));
    EXPECT_EQ(kurvo01.page_xmax, 160.0f);
    EXPECT_EQ(kurvo01.page_ymax, 100.0f);
    expect_box(24, 148, 12.5f, 90);
    ASSERT_TRUE(run("SET PLOT_PAGE * 15"));
    EXPECT_EQ(kurvo01.page_xmax, 160.0f);
    EXPECT_EQ(kurvo01.page_ymax, 15.0f);
    for (const char *line : {"SET PLOT_PAGE -1 10", "KURVO1\\SET PLOT_PAGE 0 10"}) {
        messages_.clear();
        EXPECT_FALSE(run(line));
        EXPECT_TRUE(said("E-SET,  Invalid PLOT_PAGE")) << line;
        EXPECT_EQ(kurvo01.page_ymax, 15.0f);
        EXPECT_EQ(kurvo_kernel.h_mode, 0);
    }
    EXPECT_FALSE(run("SET PLOT_PAGE 10"));
    EXPECT_TRUE(said("E-SET PLOT_PAGE,  2 arguments required"));
    ASSERT_TRUE(run("SET PLOT_PAGE SQUARE"));
    expect_box(4.5f, 27.75f, 3.75f, 27);
    ASSERT_TRUE(run("SET BOX_LOCATION SQUARE"));
    expect_box(4.5f, 27, 3.75f, 26.25f);
    ASSERT_TRUE(run("SET /DEFAULT"));
    EXPECT_EQ(kurvo01.page_xmax, 30.0f);
    expect_box(4, 28, 2.5f, 19.5f);
}

} // namespace
