// Image segments: equalisation, attachment, CURIMA% and deletion.
#include "graphics_fixture.h"

#include <cmath>

#include "graphics/colours/lut.h"
#include "graphics/tree/image.h"
#include "interpreter/variables/access.h"

namespace {

class ImageTest : public GraphicsTest {
protected:
    // Levels of a one-row plane after equalisation with 65,535 colours.
    static std::vector<std::int32_t> levels(std::vector<float> v, float low, float high, float blank = 0,
                                            float tolerance = -1) {
        std::vector<std::int32_t> out(v.size());
        bool error = false;
        gt_image_equalize(v.data(), out.data(), static_cast<std::int64_t>(v.size()), 1, 65535, low, high, blank,
                          tolerance, error);
        EXPECT_FALSE(error);
        return out;
    }
    static void image(int scaling, std::vector<float> v, bool variables = true) {
        bool error = false;
        orbu_image(static_cast<std::int64_t>(v.size()), 1, v.data(), {1, 5, 1, 5}, {0, 1, 0, 1},
                   {1, 0, 1, 1, 0, 1}, scaling, {0, 10}, {0, 10}, {0, -1, 0}, variables, error);
        EXPECT_FALSE(error);
    }
};

TEST_F(ImageTest, EqualisationLevels) {
    const float nan = std::nanf("");
    EXPECT_EQ(levels({2, 7, 2, 7}, 0, 10), (std::vector<std::int32_t>{1, 32768, 1, 32768}));
    EXPECT_EQ(levels({3, 1, 2}, 0, 10), (std::vector<std::int32_t>{43690, 1, 21846}));
    EXPECT_EQ(levels({4, 4, 4}, 0, 10), (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(orbu_images.eqnlev, 1);
    EXPECT_EQ(levels({nan, nan}, 0, 10), (std::vector<std::int32_t>{65536, 65536}));
    EXPECT_EQ(orbu_images.eqnlev, 0);
    // Values beyond the cuts collapse onto them; a value at a cut is unchanged.
    EXPECT_EQ(levels({-5, 0, 20, 10}, 0, 10), (std::vector<std::int32_t>{1, 1, 32768, 32768}));
    // A tolerance of 0 blanks only the blanking value; a negative one only NaN.
    EXPECT_EQ(levels({5, 5.5f, nan, 6}, 0, 10, 5, 0), (std::vector<std::int32_t>{65536, 1, 65536, 32768}));
    EXPECT_EQ(levels({5, 6}, 0, 10, 5, -1), (std::vector<std::int32_t>{1, 32768}));
    EXPECT_EQ(orbu_images.eqlev[1], 6);
    EXPECT_EQ(orbu_images.eqbin[1], 2);
}

TEST_F(ImageTest, ManyDistinctValuesFillTheColours) {
    std::vector<float> v(200000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>((i * 7919) % v.size());
    const auto l = levels(v, 0, 200000);
    EXPECT_EQ(*std::min_element(l.begin(), l.end()), 1);
    EXPECT_LE(*std::max_element(l.begin(), l.end()), 65535);
    EXPECT_GE(orbu_images.eqnlev, 65534);
    // Levels grow with the values.
    std::vector<std::pair<float, int>> pairs;
    for (std::size_t i = 0; i < v.size(); ++i) pairs.emplace_back(v[i], l[i]);
    std::sort(pairs.begin(), pairs.end());
    for (std::size_t i = 1; i < pairs.size(); ++i) EXPECT_LE(pairs[i - 1].second, pairs[i].second);
}

TEST_F(ImageTest, ImagesNeedAnOpenSegmentAndTakeADepthAboveOne) {
    std::vector<float> v(4, 1.0f);
    bool error = false;
    orbu_image(2, 2, v.data(), {1, 5, 1, 5}, {0, 1, 0, 1}, {1, 0, 1, 1, 0, 1}, 1, {0, 1}, {0, 1}, {0, -1, 0},
               true, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-ORBU_IMAGE,  Programming error: no segment opened"));
    gtsegm("IMAGE", error = false);
    image(1, {1, 2, 3, 4});
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    EXPECT_EQ(orbu_buffers.cdepth, 2);
    EXPECT_EQ(s->attr.depth, 2);
    EXPECT_FLOAT_EQ(s->extent.xmin, 1);
    EXPECT_FLOAT_EQ(s->extent.ymax, 5);
    EXPECT_EQ(orbu_images.nb_image, 1);
    gtedit(1, 0.015f, 144, 5, true);
    gtsegm("SECOND", error);
    image(1, {1, 2});
    EXPECT_EQ(orbu_buffers.co_segment->attr.depth, 5);
    gtsegm_close(error);
    std::int32_t nima = 0;
    zib_get_inte("ORBU%NIMA", nima, error);
    EXPECT_EQ(nima, 2);
    ASSERT_TRUE(run("ORBUL\\CLEAR"));
    EXPECT_EQ(orbu_images.nb_image, 0);
}

TEST_F(ImageTest, TheCurrentImageIsPublished) {
    bool error = false;
    gtsegm("IMAGE", error);
    image(3, {1, 2, 3});
    std::int32_t scaling = 0, nlev = 0;
    zib_get_inte("CURIMA%SCALING", scaling, error);
    zib_get_inte("CURIMA%EQUAL%NLEV", nlev, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(scaling, 3);
    EXPECT_EQ(nlev, 3);
    float lev = 0;
    zib_get_real("CURIMA%EQUAL%LEV[3]", lev, error);
    EXPECT_FLOAT_EQ(lev, 3);
    image(1, {1, 2, 3});
    zib_get_inte("CURIMA%SCALING", scaling, error);
    EXPECT_EQ(scaling, 1);
    EXPECT_FALSE(zib_varexist("CURIMA%EQUAL%NLEV"));
    // A wedge does not publish itself.
    image(3, {1, 2, 3}, false);
    zib_get_inte("CURIMA%SCALING", scaling, error);
    EXPECT_EQ(scaling, 1);
    gtsegm_close(error);
}

TEST_F(ImageTest, DeletingAnImageFreesItsBitmapsInEveryWindow) {
    bool error = false;
    gtsegm("IMAGE", error);
    image(1, {1, 2, 3});
    const gt_image *im = orbu_images.image_first;
    gtsegm_close(error);
    auto &a = attach_window(top(), 1);
    auto &b = attach_window(top(), 2);
    for (auto *w : {&a, &b}) {
        auto *bm = new gt_bitmap;
        bm->planes[0] = new std::uint16_t[4];
        bm->image = im;
        w->output->window.first_bitmap = w->output->window.last_bitmap = bm;
    }
    ASSERT_TRUE(run("ORBUL\\CLEAR"));
    EXPECT_EQ(a.output->window.first_bitmap, nullptr);
    EXPECT_EQ(b.output->window.last_bitmap, nullptr);
}

TEST_F(ImageTest, StaticColourTablesGiveTheSegmentASnapshot) {
    orbu_plot.lut_static = true;
    bool error = false;
    gtsegm("IMAGE", error);
    image(1, {1, 2, 3});
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    ASSERT_NE(s->first, nullptr);
    EXPECT_EQ(s->first->kind, orbu_kind_lut);
    EXPECT_EQ(s->first->lut.size, 65536);
    EXPECT_EQ(s->lut_ref, &s->first->lut);
    EXPECT_EQ(orbu_images.image_first->lut, s->lut_ref);
}

} // namespace
