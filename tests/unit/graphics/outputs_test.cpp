// Output slots, devices by name, page-to-pixel conversions, colour ids and
// line weights, pens on outputs.
#include "graphics_fixture.h"

#include "graphics/colours/colour.h"
#include "graphics/colours/lut.h"
#include "graphics/outputs/dispatch.h"
#include "system/logname.h"

namespace {

using OutputsTest = GraphicsTest;

TEST_F(OutputsTest, TwentySlots) {
    std::vector<gt_output *> taken;
    bool error = false;
    for (int i = 0; i < 20; ++i) {
        gt_output *o = nullptr;
        get_free_slot_output(o, error);
        taken.push_back(o);
    }
    ASSERT_FALSE(error);
    gt_output *extra = taken.front();
    get_free_slot_output(extra, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(extra, nullptr);
    EXPECT_TRUE(said("E-DEVICE,  Can not create more than 20 windows"));
    qgtk_genv g;
    taken[3]->window.genv = &g;
    gt_output *found = nullptr;
    bool ok = false;
    error = false;
    get_slot_output_by_genv(&g, found, true, ok, error);
    EXPECT_EQ(found, taken[3]);
    free_slot_output_by_genv(&g, error);
    EXPECT_FALSE(taken[3]->in_use);
    free_slot_output_by_genv(&g, error);
    EXPECT_TRUE(said("E-FREE_SLOT_OUTPUT_BY_GENV,  Internal error: output instance not found"));
}

TEST_F(OutputsTest, DevicesByName) {
    gt_device d;
    bool error = false;
    gtx_setup("PN", d, error);
    EXPECT_EQ(d.protocol, gt_protocol_png);
    gtx_setup("XL", d, error);
    EXPECT_EQ((std::array<int, 4>{d.px1, d.px2, d.py1, d.py2}), (std::array<int, 4>{1, 715, 1, 545}));
    gtx_setup("svg", d, error);
    EXPECT_EQ(d.py1, 559);
    EXPECT_FLOAT_EQ(d.pixel_offset, 0);
    gtx_setup("PS", d, error);
    EXPECT_EQ(d.px2, 2600);
    EXPECT_FLOAT_EQ(d.rxy, 1.00503f);
    ASSERT_FALSE(error);
    gtx_setup("P", d, error);
    EXPECT_TRUE(error);
    error = false;
    zib_setlog("ZUN_PAPER_SIZE", "us_letter");
    gtx_setup("EPS", d, error);
    EXPECT_EQ(d.px2, 2500);
    zib_setlog("ZUN_PAPER_SIZE", "a3");
    gtx_setup("PDF", d, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-GTOPEN,  Unknown paper format A3"));
    zib_logname_reset_for_tests();
}

TEST_F(OutputsTest, PageToPixelConversions) {
    gt_output o;
    o.device = &screen_device;
    o.px1 = 1, o.px2 = 800, o.py1 = 1, o.py2 = 560;
    o.gx1 = 0, o.gx2 = 20, o.gy1 = 0, o.gy2 = 14;
    float sx, sy;
    get_scale_awd(o, sx, sy);
    EXPECT_FLOAT_EQ(sx, 40);
    EXPECT_FLOAT_EQ(sy, 40);
    // The SVG frame runs its rows downwards: a negative y scale.
    gt_device svg;
    bool error = false;
    gtx_setup("SVG", svg, error);
    o.device = &svg;
    o.px1 = 0, o.px2 = 799, o.py1 = 559, o.py2 = 0;
    get_scale_awd(o, sx, sy);
    EXPECT_LT(sy, 0);
    float w, h;
    pixel_to_world_size_r4(o, 40, 40, w, h);
    EXPECT_LT(h, 0);
    std::int32_t px, py;
    o.device = &screen_device;
    o.px1 = 0, o.px2 = 9, o.py1 = 0, o.py2 = 9, o.gx1 = 0, o.gx2 = 10, o.gy1 = 0, o.gy2 = 10;
    world_to_pixel_i4(o, 5.0f, 6.0f, px, py);  // pixels 4.5 and 5.5: halves away from zero
    EXPECT_EQ(px, 5);
    EXPECT_EQ(py, 6);
    world_to_pixel_i4(o, std::nanf(""), 1, px, py);
    EXPECT_EQ(px, 0);
}

TEST_F(OutputsTest, ColourIdsAndWeights) {
    int id = 0;
    bool error = false;
    orbu_pencol_name2id("PEN", "RED", id, error);
    EXPECT_EQ(id, 112);
    orbu_pencol_name2id("PEN", "FOREG", id, error);
    EXPECT_EQ(id, 144);
    orbu_pencol_name2id("PEN", "YELLOW_GREEN", id, error);
    EXPECT_EQ(id, 142);
    EXPECT_EQ(orbu_pencol_id2name(143), "BACKGROUND         ");
    orbu_pencol_name2id("PEN", "R", id, error);
    EXPECT_TRUE(error);
    const std::vector<int> expected = {145, 144, 112, 49, 9, 20, 141, 77, 143, -8};
    for (int n = -1; n <= 8; ++n) {
        error = false;
        orbu_pencol_num2id("PEN", n, id, error);
        EXPECT_EQ(id, expected[static_cast<std::size_t>(n + 1)]) << n;
    }
    orbu_pencol_num2id("PEN", 24, id, error);
    EXPECT_TRUE(said("E-PEN,  Color number out of range"));
    EXPECT_EQ(orbu_pencol_id2name(-23), "User 23            ");
    EXPECT_EQ(orbu_pencol_id2name(0), "???                ");
    float width = 0;
    error = false;
    orbu_penwei_num2val("PEN", 3, width, error);
    EXPECT_FLOAT_EQ(width, 0.045f);
    orbu_penwei_num2val("PEN", 9, width, error);
    EXPECT_TRUE(said("E-PEN,  Weight code 9 out of range 1 5"));
    EXPECT_EQ(orbu_penwei_tostr(0.045f), "3 0.45mm");
    EXPECT_EQ(orbu_penwei_tostr(0.02f), "  0.20mm");
    EXPECT_EQ(orbu_penwei_tostr(0), "???     ");
}

TEST_F(OutputsTest, PensOnOutputs) {
    gt_recording().install(gt_protocol_png);
    gt_device d;
    d.protocol = gt_protocol_png;
    gt_output o;
    o.device = &d;
    o.background = 1;
    gtx_pen(o, orbu_colour_background, orbu_plot.gbl_pen);
    gtx_pen(o, orbu_colour_negative, orbu_plot.gbl_pen);
    gtx_pen(o, -8, orbu_plot.gbl_pen);
    o.colour = false;
    gtx_pen(o, -8, orbu_plot.gbl_pen);
    gtx_pen(o, -23, orbu_plot.gbl_pen);
    gtx_pen(o, 112, orbu_plot.gbl_pen);
    gtx_pen(o, 0, orbu_plot.gbl_pen);
    EXPECT_EQ(gt_recording().calls,
              (std::vector<std::string>{"colour 255 255 255", "invert", "colour 255 255 255", "colour 255 255 255",
                                        "colour 0 0 0", "colour 77 77 77"}));
    EXPECT_TRUE(said("E-PEN,  Incorrect colour value"));
}

} // namespace
