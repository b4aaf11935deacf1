// Colour tables: the named tables, the LUT command, files, the pen table.
#include "graphics_fixture.h"

#include <filesystem>

#include "graphics/colours/colour.h"
#include "graphics/colours/lut.h"
#include "interpreter/variables/access.h"
#include "system/logname.h"

namespace {

class LutTest : public GraphicsTest {
protected:
    karven_test::TempDir dir_;
    std::filesystem::path saved_cwd_;
    void SetUp() override {
        GraphicsTest::SetUp();
        saved_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());  // LUT#DIR: starts with ./
    }
    void TearDown() override {
        std::filesystem::current_path(saved_cwd_);
        zib_logname_reset_for_tests();
        GraphicsTest::TearDown();
    }
    static gt_lut &g() { return orbu_plot.gbl_colormap; }
    static float var(const std::string &name) {
        float v = -1;
        bool error = false;
        zib_get_real(name, v, error);
        EXPECT_FALSE(error) << name;
        return v;
    }
    void lut_file(const std::string &name, int lines, bool blank_line = false) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            const float t = lines > 1 ? static_cast<float>(i) / static_cast<float>(lines - 1) : 0.5f;
            text += std::to_string(t) + " 0, " + std::to_string(1 - t) + "\n";
            if (blank_line && i == 0) text += "\n";
        }
        karven_test::write_file(dir_ / name, text);
    }
};

TEST_F(LutTest, TheNamedTables) {
    EXPECT_EQ(g().size, 65536);
    EXPECT_EQ(orbu_plot.lut_size, 65535);
    // DEFAULT: black at first, the value rising up to entry 7,863.
    EXPECT_FLOAT_EQ(var("LUT%VALUE[1]"), 0);
    EXPECT_FLOAT_EQ(var("LUT%VALUE[7864]"), 1);
    EXPECT_LT(var("LUT%VALUE[7863]"), 1);
    EXPECT_FLOAT_EQ(var("LUT%SATURATION[57672]"), 1);
    EXPECT_LT(var("LUT%SATURATION[57673]"), 1);
    EXPECT_FLOAT_EQ(var("LUT%BLANK%RED"), 1);  // blanked pixels white
    ASSERT_TRUE(run("ORBUL\\LUT BLUERED"));
    EXPECT_FLOAT_EQ(var("LUT%BLUE[1]"), 0.23f);
    EXPECT_NEAR(var("LUT%BLUE[9830]"), 1, 1e-4f);
    EXPECT_FLOAT_EQ(var("LUT%BLUE[9831]"), 1);
    EXPECT_FLOAT_EQ(var("LUT%RED[65535]"), 0.19f);
    ASSERT_TRUE(run("ORBUL\\LUT black"));  // the same as BLACK
    EXPECT_FLOAT_EQ(g().red[0], 1);
    EXPECT_FLOAT_EQ(g().red[65534], 0);
    ASSERT_TRUE(run("ORBUL\\LUT CYAN"));
    EXPECT_FLOAT_EQ(g().red[65534], 0);
    EXPECT_FLOAT_EQ(g().green[65534], 1);
    ASSERT_TRUE(run("ORBUL\\LUT COLOR"));
    EXPECT_FLOAT_EQ(g().hue[65534], 360);
    ASSERT_TRUE(run("ORBUL\\LUT NULL"));
    EXPECT_FLOAT_EQ(g().value[100], 0);
}

TEST_F(LutTest, BlackAndWhiteSetTheBlankColourOnlyWhileRgbLeads) {
    ASSERT_TRUE(run("ORBUL\\LUT BLACK"));
    EXPECT_FLOAT_EQ(g().red[65535], 1);  // refreshed from hue, saturation and value
    ASSERT_TRUE(run("ZIB\\LET LUT%MODE 2"));
    ASSERT_TRUE(run("ORBUL\\LUT BLACK"));
    EXPECT_FLOAT_EQ(g().red[65535], 0);
    ASSERT_TRUE(run("ZIB\\LET LUT%BLANK%GREEN 0.5"));
    ASSERT_TRUE(run("ORBUL\\LUT"));
    EXPECT_FLOAT_EQ(g().green[65535], 0.5f);
    EXPECT_FLOAT_EQ(g().saturation[65535], 1);
}

TEST_F(LutTest, LutAloneFollowsTheLeadingRepresentation) {
    ASSERT_TRUE(run("ZIB\\LET LUT%RED[10] 0.25"));
    ASSERT_TRUE(run("ORBUL\\LUT"));  // mode 1: hue, saturation and value undo the change
    EXPECT_NE(g().red[9], 0.25f);
    ASSERT_TRUE(run("ZIB\\LET LUT%MODE 2"));
    ASSERT_TRUE(run("ZIB\\LET LUT%RED[10] 0.25"));
    ASSERT_TRUE(run("ORBUL\\LUT"));
    EXPECT_FLOAT_EQ(g().red[9], 0.25f);
    ASSERT_TRUE(run("ZIB\\LET LUT%RED[11] 2"));
    ASSERT_TRUE(run("ORBUL\\LUT"));
    EXPECT_FLOAT_EQ(g().red[10], 1);  // clipped
}

TEST_F(LutTest, ReverseKeepsTheBlankColourLast) {
    ASSERT_TRUE(run("ORBUL\\LUT WHITE /REVERSE"));
    EXPECT_FLOAT_EQ(g().red[0], 1);
    EXPECT_FLOAT_EQ(g().red[65534], 0);
    EXPECT_FLOAT_EQ(g().red[65535], 1);
}

TEST_F(LutTest, TablesFromFiles) {
    lut_file("ramp.lut", 256);
    ASSERT_TRUE(run("ORBUL\\LUT ramp"));
    EXPECT_TRUE(said("D-LUT,  Resampling 256 levels into a 65535 levels colormap"));
    EXPECT_FLOAT_EQ(g().red[0], 0);
    EXPECT_NEAR(g().red[32767], 0.5f, 1e-3f);
    EXPECT_NEAR(g().blue[65534], 0, 1e-6f);
    messages_.clear();
    lut_file("full.lut", 65535);
    ASSERT_TRUE(run("ORBUL\\LUT full"));
    EXPECT_FALSE(said("Resampling"));
    EXPECT_NEAR(g().red[1], 1.0f / 65534, 1e-6f);
    // A name that is not a table is a file, as typed.
    EXPECT_FALSE(run("ORBUL\\LUT BLA"));
    EXPECT_TRUE(said("E-LUT,  No such file BLA"));
}

TEST_F(LutTest, BadFilesLeaveTheTableUnchanged) {
    const std::vector<float> before(g().red.begin(), g().red.end());
    lut_file("gap.lut", 4, true);
    karven_test::CaptureStdout out;
    EXPECT_FALSE(run("ORBUL\\LUT gap"));
    EXPECT_NE(out.take().find("E-LUT,  End of file"), std::string::npos);
    karven_test::write_file(dir_ / "empty.lut", "");
    EXPECT_FALSE(run("ORBUL\\LUT empty"));
    EXPECT_TRUE(said("holds no colours"));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), g().red.begin()));
}

TEST_F(LutTest, ListingTheTables) {
    karven_test::TempDir luts;
    karven_test::write_file(luts / "mine.lut", "0 0 0\n");
    zib_setlog("ZUN_LUT:", luts.str() + "/");
    ASSERT_TRUE(run("ORBUL\\LUT ?"));
    EXPECT_TRUE(said("I-LUT,  LUTs available from internal code are:"));
    EXPECT_TRUE(said("BLUERED"));
    EXPECT_TRUE(said("I-LUT,  LUTs available from formatted files are:"));
    EXPECT_TRUE(said("mine.lut"));
}

TEST_F(LutTest, TheLutCommandRedrawsOnlyDynamicTablesOnScreens) {
    gt_recording().install(gt_protocol_x);
    orbu_protocol.cw_output = attach_window(top(), 1).output;
    segment("A", {1, 1, 2, 2});
    orbu_protocol.cw_device.lut_redraw = true;
    gt_recording().clear();
    ASSERT_TRUE(run("ORBUL\\LUT RED"));
    EXPECT_FALSE(gt_recording().matching("move").empty());
    orbu_plot.lut_static = true;
    gt_recording().clear();
    ASSERT_TRUE(run("ORBUL\\LUT RED"));
    EXPECT_TRUE(gt_recording().matching("move").empty());
    EXPECT_TRUE(run("ORBUL\\LUT /EDIT"));
    EXPECT_TRUE(said("E-EDIT_LUT,  Only for graphical displays, sorry"));
}

TEST_F(LutTest, ResamplingOneColourAndTheEditor) {
    gt_lut one, out;
    bool error = false;
    gt_lut_alloc(one, 1, error);
    gt_lut_alloc(out, 10, error);
    one.red[0] = 0.3f;
    gt_lut_resample(one, 1, out, 10, true);
    EXPECT_FLOAT_EQ(out.red[9], 0.3f);
    std::vector<float> r(2048, 0.75f), gr(2048, 0), b(2048, 0.25f);
    gt_lut_fromeditor(r.data(), gr.data(), b.data(), 2048, error);
    EXPECT_FALSE(error);
    EXPECT_FLOAT_EQ(g().red[40000], 0.75f);
    EXPECT_FLOAT_EQ(g().red[65535], 1);  // blank entry untouched
}

TEST_F(LutTest, ThePenTable) {
    gt_lut &pen = orbu_plot.gbl_pen;
    EXPECT_EQ(pen.size, 16);
    EXPECT_FLOAT_EQ(pen.red[0], 1);  // white background: white to black
    EXPECT_FLOAT_EQ(pen.red[15], 0);
    ASSERT_TRUE(run("ORBUL\\LUT WHITE /PEN /REVERSE"));
    const std::vector<float> reversed = pen.red;
    ASSERT_TRUE(run("ORBUL\\LUT BLACK /PEN"));
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(pen.red[i], reversed[i], 1e-6f);
    EXPECT_FLOAT_EQ(var("LUT%PEN%RED[1]"), 1);
    ASSERT_TRUE(run("ORBUL\\LUT RED /PEN"));
    EXPECT_FLOAT_EQ(pen.red[15], 1);
    EXPECT_FLOAT_EQ(pen.green[15], 0);
}

TEST_F(LutTest, SnapshotsOfStaticTables) {
    bool error = false;
    orbu_lut(error);
    orbu_segment *s = top()->last_leaf;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "LUT:1");
    EXPECT_EQ(s->first->kind, orbu_kind_lut);
    EXPECT_EQ(s->first->lut.red, g().red);
    orbu_penlut(error);
    EXPECT_EQ(top()->last_leaf->first->kind, orbu_kind_penlut);
    EXPECT_FALSE(error);
}

TEST_F(LutTest, RgbAndHsv) {
    struct hsv_case {
        float r, g, b, h, s, v;
    };
    const std::vector<hsv_case> cases = {{1, 0, 0, 360, 1, 1},    {1, 0.5f, 0, 30, 1, 1}, {1, 1, 0, 60, 1, 1},
                                         {0, 1, 0, 120, 1, 1},    {0, 1, 0.5f, 150, 1, 1}, {0, 0, 1, 240, 1, 1},
                                         {0.5f, 0, 1, 270, 1, 1}, {0.5f, 0.5f, 0.5f, 0, 0, 0.5f}, {0, 0, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        float h, s, v;
        rgb_to_hsv(c.r, c.g, c.b, h, s, v);
        EXPECT_FLOAT_EQ(h, c.h) << c.r << " " << c.g << " " << c.b;
        EXPECT_FLOAT_EQ(s, c.s);
        EXPECT_FLOAT_EQ(v, c.v);
    }
    float r, gg, b;
    hsv_to_rgb(359.9f, 1, 1, r, gg, b);
    EXPECT_NEAR(b, 1.0f / 60, 1e-6f);  // hue 359
    hsv_to_rgb(360, 1, 1, r, gg, b);
    EXPECT_FLOAT_EQ(gg, 0);
    EXPECT_FLOAT_EQ(r, 1);  // hue 0
    hsv_to_rgb(123, 0, 0.4f, r, gg, b);
    EXPECT_FLOAT_EQ(r, 0.4f);
    EXPECT_FLOAT_EQ(b, 0.4f);
}

} // namespace
