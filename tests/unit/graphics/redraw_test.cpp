// Redraw of the display tree: modes, layers, the segment filter, and the
// replay of polylines on outputs (clipping, dashes, widths).
#include "graphics_fixture.h"

#include "graphics/outputs/dispatch.h"
#include "graphics/tree/redraw.h"

namespace {

class RedrawTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        gt_recording().install(gt_protocol_x);
    }
    static std::vector<std::string> moves() { return gt_recording().matching("move"); }
};

TEST_F(RedrawTest, UpdateDrawsEveryWindowOfEveryDirectoryLayerByLayer) {
    bool error = false;
    attach_window(top(), 1);
    gtsegm_dir("SUB", top(), 30, 21, error);
    attach_window(top()->last_son, 1);
    segment("LINE", {1, 1, 2, 2});
    gtedit(1, 0.015f, 144, 3, true);
    segment("IMAGE", {5, 5, 6, 6});
    gtedit(1, 0.015f, 144, 1, true);
    gt_recording().clear();
    gtview_update(orbu_buffers.root, error);
    ASSERT_FALSE(error);
    // The top window: depth 3 first, then depth 1 over it; the sub-directory's window: nothing drawn.
    EXPECT_EQ(moves(), (std::vector<std::string>{"move 5.000 5.000", "move 1.000 1.000"}));
    // One flush per directory drawn: SUB and KURVO on the top window, SUB on its own.
    EXPECT_EQ(gt_recording().matching("flush").size(), 3u);
}

TEST_F(RedrawTest, AppendDrawsTheNewSegmentAloneOnItsWindowsAndTheirFathers) {
    bool error = false;
    attach_window(top(), 1);
    gtsegm_dir("SUB", top(), 30, 21, error);
    attach_window(top()->last_son, 1);
    cd_by_name("SUB", false, 1, error);
    segment("A", {1, 1, 2, 2});
    gt_recording().clear();
    gtedit(1, 0.015f, 144, 3, true);
    segment("B", {4, 4, 5, 5});
    // Drawn on the window of SUB and on that of its father, alone.
    EXPECT_EQ(moves(), (std::vector<std::string>{"move 4.000 4.000", "move 4.000 4.000"}));
    gt_recording().clear();
    gtview("A");  // no open segment: nothing
    EXPECT_TRUE(moves().empty());
}

TEST_F(RedrawTest, SegmentsTouchingTheWindowOnlyAlongAnEdgeAreSkipped) {
    auto &w = attach_window(top(), 1);
    w.output->gx1 = 10, w.output->gx2 = 20;
    segment("LEFT", {0, 1, 10, 2});   // its extent ends where the window starts
    segment("IN", {0, 1, 11, 2});
    gt_recording().clear();
    bool error = false;
    gtview_update(orbu_buffers.root, error);
    EXPECT_EQ(gt_recording().matching("trace").size(), 0u);
    // Only IN is drawn, clipped at the window's left edge.
    EXPECT_EQ(moves(), (std::vector<std::string>{"move 10.000 1.909"}));
}

TEST_F(RedrawTest, ObsoleteModesAndUnknownLetters) {
    attach_window(top(), 1);
    orbu_protocol.cw_output = windows_.back()->output;
    orbu_graphic.strict2011 = true;
    bool error = false;
    gtsegm("A", error);
    gtreloc(1, 1);
    gtdraw(2, 2);
    gtview("W");
    EXPECT_TRUE(said("E-GTVIEW,  Wake-Up mode is obsolete. Orbuvx is always awake."));
    EXPECT_TRUE(moves().empty());
    orbu_graphic.strict2011 = false;
    gtview("w");
    EXPECT_EQ(moves().size(), 1u);
    gtview("S");
    EXPECT_TRUE(said("W-GTVIEW,  Sleep mode is obsolete. Orbuvx is always awake."));
    gtview("Q");
    EXPECT_TRUE(said("E-GTVIEW,  Unknown code Q"));
}

TEST_F(RedrawTest, PolylinesAreClippedToTheWindow) {
    gt_output o;
    gt_device d;
    d.protocol = gt_protocol_png;
    o.device = &d;
    o.gx1 = 0, o.gx2 = 10, o.gy1 = 0, o.gy2 = 10;
    gt_recording().install(gt_protocol_png);
    orbu_segment_data e;
    e.kind = orbu_kind_polyline;
    // Out on the left, in, out at the top, back in: a move at each re-entry.
    e.x = {-5, 5, 5, 5, 15, 20};
    e.y = {5, 5, 15, 5, 5, 5};
    e.count = 6;
    gt_polyl(o, e);
    EXPECT_EQ(gt_recording().calls,
              (std::vector<std::string>{"move 0.000 5.000", "draw 5.000 5.000", "draw 5.000 10.000",
                                        "move 5.000 10.000", "draw 5.000 5.000", "draw 10.000 5.000"}));
}

TEST_F(RedrawTest, TheDashChopperKeepsItsPhaseAcrossSegments) {
    gt_output o;
    gt_device d;
    d.protocol = gt_protocol_png;
    d.hardware_dash = false;
    o.device = &d;
    o.gx1 = 0, o.gx2 = 10, o.gy1 = 0, o.gy2 = 10;
    gt_recording().install(gt_protocol_png);
    o.dash = 2;
    gtx_chopper(o, 0, 0, 0.1f, 0, true);
    gtx_chopper(o, 0.1f, 0, 0.2f, 0, false);
    EXPECT_EQ(gt_recording().calls,
              (std::vector<std::string>{"move 0.000 0.000", "draw 0.100 0.000", "draw 0.200 0.000"}));
    EXPECT_NEAR(o.dash_phase, 0.2f, 1e-6f);
    // Dash 3 on 1 cm: pieces of 0.025 cm every 0.125 cm, each after a move.
    gt_recording().clear();
    o.dash = 3;
    o.dash_phase = 0;
    gtx_chopper(o, 0, 1, 1, 1, true);
    EXPECT_EQ(gt_recording().matching("move").size(), 8u);
    EXPECT_EQ(gt_recording().matching("draw").size(), 8u);
    // A point that is not a number draws nothing and keeps the phase.
    gt_recording().clear();
    const float phase = o.dash_phase;
    gtx_chopper(o, 0, 0, std::nanf(""), 1, false);
    EXPECT_TRUE(gt_recording().calls.empty());
    EXPECT_EQ(o.dash_phase, phase);
}

TEST_F(RedrawTest, WideLinesAreDrawnAsParallelStrokes) {
    gt_output o;
    gt_device d;
    d.protocol = gt_protocol_png;
    d.hardware_weight = false;
    o.device = &d;
    // 40 pixels per cm on a 30 x 21 page.
    o.px1 = 1, o.px2 = 1200, o.py1 = 1, o.py2 = 840;
    o.gx1 = 0, o.gx2 = 30, o.gy1 = 0, o.gy2 = 21;
    o.weight = 0.12f;
    gt_recording().install(gt_protocol_png);
    gtx_weight(o, 1, 1, 5, 1, false);
    EXPECT_EQ(set_weight_pixel(o), 4);
    EXPECT_EQ(gt_recording().matching("move").size(), 4u);
    o.weight = 0.015f;
    EXPECT_EQ(set_weight_pixel(o), 0);
}

} // namespace
