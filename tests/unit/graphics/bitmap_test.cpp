// Images on outputs: the visible part, the colour indexes of each scaling.
#include "graphics_fixture.h"

#include <cmath>

#include "graphics/outputs/bitmap.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"

namespace {

class BitmapTest : public GraphicsTest {
protected:
    // A one-row bitmap sampling an image of one row pixel by pixel.
    static std::vector<int> indexes(const gt_image_plane &p, int code, int ncol = 127) {
        gt_bitmap bm;
        bm.nx = static_cast<int>(p.nx);
        bm.ny = 1;
        bm.ax = 1, bm.bx = 0, bm.ay = 1, bm.by = 0;
        std::vector<std::uint16_t> out(static_cast<std::size_t>(bm.nx), 65535);
        bm.planes[0] = out.data();
        compute_bitmap_direct(p, code, bm, 0, ncol, 0);
        bm.planes[0] = nullptr;
        return {out.begin(), out.end()};
    }
    static gt_image_plane plane(std::vector<float> v, float low, float high, float blank = 0, float tol = -1) {
        gt_image_plane p;
        p.nx = static_cast<std::int64_t>(v.size());
        p.ny = 1;
        p.values = std::move(v);
        p.allocated = true;
        p.cuts = {low, high};
        p.blank = {blank, tol, 0};
        return p;
    }
};

TEST_F(BitmapTest, LinearAndLogarithmicIndexes) {
    const float nan = std::nanf("");
    // 128 colours: data 0..126, blanked and undefined 127.
    EXPECT_EQ(indexes(plane({-1, 0, 5, 10, 20, nan}, 0, 10), 1), (std::vector<int>{0, 0, 63, 126, 126, 127}));
    EXPECT_EQ(indexes(plane({3, 4, 5}, 0, 10, 4, 0), 1), (std::vector<int>{38, 127, 63}));
    // Equal cuts: above the cut the top index, at or below it the first.
    EXPECT_EQ(indexes(plane({1, 2, 3}, 2, 2), 1), (std::vector<int>{0, 0, 126}));
    EXPECT_EQ(indexes(plane({1, 10, 100}, 1, 100), 2), (std::vector<int>{0, 63, 126}));
}

TEST_F(BitmapTest, EqualisedAndLuptonIndexes) {
    gt_image_plane p = plane({1, 2, 3}, 0, 10);
    EXPECT_EQ(indexes(p, 3), (std::vector<int>{65535, 65535, 65535}));  // left as it was
    EXPECT_TRUE(said("E-COMPUTE_BITMAP,  Internal error: image has not been equalized!"));
    p.levels = {1, 60, 300};
    p.equalized = true;
    EXPECT_EQ(indexes(p, 3), (std::vector<int>{0, 59, 127}));  // clamped to the blank index
    const gt_image_plane r = plane({0, 1, 4}, 0, 1), g = plane({5, 1, 0}, 0, 1), b = plane({5, 1, 0}, 0, 1);
    gt_bitmap bm;
    bm.nx = 3, bm.ny = 1, bm.ax = 1, bm.bx = 0, bm.ay = 1, bm.by = 0;
    std::vector<std::uint16_t> out(3);
    bm.planes[0] = out.data();
    compute_bitmap_lupton(r, g, b, 1, bm, 0, 127, 0);
    bm.planes[0] = nullptr;
    EXPECT_EQ(out[0], 0);  // its own plane at 0: the first index, however bright the others
    const float t1 = std::asinh(3.0f) / 3.0f, t2 = 4 * std::asinh(4.0f) / 4.0f;
    EXPECT_EQ(out[1], static_cast<std::uint16_t>(std::lround(std::min(t1, 1.0f) * 126)));
    EXPECT_EQ(out[2], static_cast<std::uint16_t>(std::lround(std::min(t2, 1.0f) * 126)));
}

TEST_F(BitmapTest, TheVisiblePartOfAnImage) {
    gt_output o;
    gt_device d;
    d.protocol = gt_protocol_png;
    o.device = &d;
    o.px1 = 1, o.px2 = 300, o.py1 = 1, o.py2 = 210;
    o.gx1 = 0, o.gx2 = 30, o.gy1 = 0, o.gy2 = 21;
    const std::array<float, 6> conv = {1, 1, 1, 1, 1, 1};
    const std::array<float, 4> user = {0.5f, 10.5f, 0.5f, 5.5f};
    // The whole image inside: its own pixels, identity transform.
    auto c = clip_image(o, 10, 5, conv, {5, 25, 5, 15}, user, false, 1.0f);
    ASSERT_TRUE(c.visible);
    EXPECT_EQ(c.window, (std::array<std::int32_t, 4>{10, 5, 1, 1}));
    EXPECT_EQ(c.transform, (std::array<float, 4>{1, 0, 1, 0}));
    // A reversed axis (pixel 1 at user 10) mirrors it.
    c = clip_image(o, 10, 5, {1, 10, -1, 1, 1, 1}, {5, 25, 5, 15}, user, false, 1.0f);
    EXPECT_EQ(c.transform[0], -1);
    EXPECT_EQ(c.transform[1], 11);
    // Outside the window: nothing.
    EXPECT_FALSE(clip_image(o, 10, 5, conv, {40, 50, 5, 15}, user, false, 1.0f).visible);
    // Exact: window pixels, 10 per cm.
    c = clip_image(o, 10, 5, conv, {5, 25, 5, 15}, user, true, 1.0f);
    EXPECT_EQ(c.window[0], 200);
    EXPECT_EQ(c.window[1], 100);
}

TEST_F(BitmapTest, LogarithmicScalingNeedsAPositiveLowCutOnEveryOutput) {
    gt_recording().install(gt_protocol_png);
    gt_output o;
    gt_device d;
    d.protocol = gt_protocol_png;
    o.device = &d;
    gt_image im;
    im.scaling = 2;
    im.planes[0] = plane({1, 2}, 0, 10);
    gti_image(o, im);
    EXPECT_TRUE(said("E-GTI_BITMAP,  LowCut is negative!"));
    EXPECT_TRUE(gt_recording().calls.empty());
    im.planes[0].cuts = {1, 10};
    gti_image(o, im);
    EXPECT_EQ(gt_recording().calls, (std::vector<std::string>{"image 2 1 2"}));
}

} // namespace
