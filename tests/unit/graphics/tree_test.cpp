// The display tree: initialisation, segments, the polyline buffer, attributes.
#include "graphics_fixture.h"

#include "graphics/tree/redraw.h"

namespace {

using TreeTest = GraphicsTest;

int elements(const orbu_segment *s, int kind) {
    int n = 0;
    for (auto *e = s->first; e; e = e->next) n += e->kind == kind;
    return n;
}

TEST_F(TreeTest, InitialisationBuildsRootAndTopDirectory) {
    ASSERT_NE(orbu_buffers.root, nullptr);
    EXPECT_EQ(orbu_buffers.root->name, "<");
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->name, "KURVO");
    EXPECT_EQ(top()->ancestor, top());
    EXPECT_EQ(cwd(), top());
    EXPECT_EQ(orbu_buffers.pwd, "<KURVO");
    EXPECT_FLOAT_EQ(top()->page_x, 30);
    EXPECT_FLOAT_EQ(top()->page_y, 21);
    bool error = false;
    gtinit(30, 21, 6, 0, "<KURVO", nullptr, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Programming error: multiple call to the initialization routine"));
}

TEST_F(TreeTest, SegmentsAreNumberedAndNamesLimited) {
    bool error = false;
    for (int i = 1; i <= 100; ++i) {
        gtsegm("box", error);
        gtsegm_close(error);
    }
    ASSERT_FALSE(error);
    EXPECT_EQ(cwd()->last_leaf->name, "BOX:100");
    // Deleting the last segment makes the next one reuse its number.
    gtdls();
    gtsegm("BOX", error);
    EXPECT_EQ(orbu_buffers.co_segment->name, "BOX:100");
    gtsegm_close(error);
    // 31 characters and ":101" exceed 32.
    gtsegm(std::string(29, 'A'), error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-GTSEGM,  Name too long"));
    EXPECT_EQ(orbu_buffers.co_segment, nullptr);
}

TEST_F(TreeTest, NoSegmentUnderTheRootAndNoDirectoryTwice) {
    bool error = false;
    orbu_buffers.cw_directory = orbu_buffers.root;
    gtsegm("A", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Can not create leaf under root <"));
    error = false;
    gtsegm_dir("KURVO", orbu_buffers.root, 30, 21, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Internal error: subdirectory KURVO already exists"));
}

TEST_F(TreeTest, OpenWhileOpenAndDuplicateCloseWarnOrFailInStrictMode) {
    bool error = false;
    gtsegm("A", error);
    gtsegm("B", error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(said("W-GTSEGM,  Attempt to create a new segment \"B\""));
    EXPECT_EQ(orbu_buffers.co_segment->name, "B:2");
    gtsegm_close(error);
    gtsegm_close(error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(said("W-GTSEGM_CLOSE,  No segment to close here. Duplicate call to 'gr_segm_close'?"));
    orbu_graphic.strict2011 = true;
    gtsegm_close(error);
    EXPECT_TRUE(error);
    error = false;
    gtsegm("C", error);
    gtsegm("D", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(orbu_buffers.co_segment->name, "C:3");
    error = false;
    gtsegm_dir("SUB", cwd(), 30, 21, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-GTSEGM_DIR,  Programmer: call 'gr_segm_close(error)' to close first this segment"));
}

TEST_F(TreeTest, TheBufferStoresOneElementPer4096PointsAndStaysContinuous) {
    bool error = false;
    gtsegm("CURVE", error);
    gtreloc(0, 0);
    for (int i = 1; i <= 4096; ++i) gtdraw(static_cast<float>(i), 1);
    orbu_segment *s = orbu_buffers.co_segment;
    // The 4,097th point flushes 4,096 points and the next element starts at the 4,096th.
    ASSERT_NE(s->first, nullptr);
    EXPECT_EQ(s->first->count, 4096);
    EXPECT_EQ(s->first->next, nullptr);
    gtsegm_close(error);
    ASSERT_NE(s->first->next, nullptr);
    EXPECT_EQ(s->first->next->count, 2);
    EXPECT_FLOAT_EQ(s->first->next->x[0], 4095);
    EXPECT_FLOAT_EQ(s->first->next->x[1], 4096);
    // The extent holds every point.
    EXPECT_FLOAT_EQ(s->extent.xmin, 0);
    EXPECT_FLOAT_EQ(s->extent.xmax, 4096);
}

TEST_F(TreeTest, PolylinesOfAnyCountAreSplitIntoChunks) {
    bool error = false;
    gtsegm("LONG", error);
    std::vector<float> x(10000), y(10000, 2);
    for (int i = 0; i < 10000; ++i) x[static_cast<std::size_t>(i)] = static_cast<float>(i);
    gtpolyl(10000, x.data(), y.data(), error);
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    ASSERT_FALSE(error);
    std::vector<int> counts;
    float previous_last = -1;
    for (auto *e = s->first; e; e = e->next) {
        counts.push_back(e->count);
        if (previous_last >= 0) {
            EXPECT_FLOAT_EQ(e->x[0], previous_last);
        }
        previous_last = e->x.back();
    }
    EXPECT_EQ(counts, (std::vector<int>{4096, 4096, 1810}));
    EXPECT_FLOAT_EQ(previous_last, 9999);
    // One point is a move only; none adds nothing.
    gtsegm("ONE", error);
    gtpolyl(1, x.data() + 5, y.data(), error);
    gtpolyl(0, x.data(), y.data(), error);
    EXPECT_EQ(orbu_buffers.co_segment->first, nullptr);
    EXPECT_FLOAT_EQ(orbu_buffers.polyl.x[0], 5);
}

TEST_F(TreeTest, AMoveToThePenDoesNotBreakThePolyline) {
    bool error = false;
    gtsegm("L", error);
    gtreloc(1, 1);
    gtdraw(2, 2);
    gtreloc(2, 2);
    gtdraw(3, 3);
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    EXPECT_EQ(elements(s, orbu_kind_polyline), 1);
    EXPECT_EQ(s->first->count, 3);
}

TEST_F(TreeTest, AttributesOutOfRangeSetTheErrorCondition) {
    gtedit(9, 0.03f, 112, 0, true);
    EXPECT_TRUE(said("E-GTEDIT,  Dash argument 9 out of range"));
    EXPECT_TRUE(gterrtst());
    gtedit(2, 0.03f, 112, 41, true);
    EXPECT_TRUE(said("Depth argument 41 out of range"));
    EXPECT_TRUE(gterrtst());
    EXPECT_EQ(orbu_buffers.cattr.dash, 1);
    bool error = false;
    gtsegm("A", error);
    gtedit(3, 0.045f, 9, 0, false);
    EXPECT_EQ(orbu_buffers.co_segment->attr.dash, 3);
    EXPECT_EQ(orbu_buffers.co_segment->attr.depth, 1);
    EXPECT_FALSE(orbu_buffers.co_segment->visible);
    gtsegm_close(error);
    gtedit(1, 0.015f, 144, 5, false);
    EXPECT_FALSE(cwd()->visible);
    EXPECT_EQ(orbu_buffers.cattr.depth, 5);
}

TEST_F(TreeTest, FlushWithoutOpenSegmentIsAProgrammingError) {
    bool error = false;
    orbu_buffers.polyl.n = 3;
    gtx_frxry(error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-GTX_FRXRY,  Programming error: no segment opened"));
}

TEST_F(TreeTest, DirectoriesAndTheCurrentDirectory) {
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    orbu_directory *sub = top()->last_son;
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->ancestor, top());
    cd_by_name("SUB", false, 0, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(cwd(), sub);
    EXPECT_EQ(orbu_buffers.pwd, "<KURVO<SUB");
    cd_by_name("<", false, 0, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Root directory - permission denied"));
    error = false;
    cd_by_name("NOWHERE", false, 0, error);
    EXPECT_TRUE(said("No such directory NOWHERE"));
    error = false;
    cd_by_name("", false, 0, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(cwd(), orbu_buffers.root);
    EXPECT_TRUE(gtexist("<KURVO<SUB"));
    EXPECT_FALSE(gtexist("<KURVO<NONE"));
}

TEST_F(TreeTest, ExtentsFollowVisibleSegments) {
    segment("A", {1, 2, 5, 6});
    orbu_segment *b = segment("B", {10, 1, 12, 3});
    bool error = false;
    orbu_limits(cwd(), error);
    EXPECT_FLOAT_EQ(cwd()->extent.xmin, 1);
    EXPECT_FLOAT_EQ(cwd()->extent.xmax, 12);
    b->visible = false;
    orbu_limits(cwd(), error);
    EXPECT_FLOAT_EQ(cwd()->extent.xmax, 5);
    EXPECT_FLOAT_EQ(cwd()->extent.ymin, 2);
}

TEST_F(TreeTest, CornerMarksAreFourPolylinesOnThePage) {
    bool error = false;
    gtsegm("CORNER", error);
    gtl_corner(error);
    orbu_segment *s = orbu_buffers.co_segment;
    gtsegm_close(error);
    ASSERT_EQ(elements(s, orbu_kind_polyline), 4);
    const auto *e = s->first;
    EXPECT_EQ(e->x, (std::vector<float>{0, 0, 0.1f * 30}));
    EXPECT_EQ(e->y, (std::vector<float>{0.1f * 21, 0, 0}));
}

TEST_F(TreeTest, ThePhysicalPageClearsTheTopDirectory) {
    segment("A", {1, 1, 2, 2});
    bool error = false;
    gt_setphysical(20, 10, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(top()->first_leaf, nullptr);
    EXPECT_FLOAT_EQ(top()->page_x, 20);
    EXPECT_FLOAT_EQ(top()->extent.xmin, 20);
    EXPECT_FLOAT_EQ(orbu_protocol.cw_output->gx2, 20);
}

TEST_F(TreeTest, ErrorsNotTrappedStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gterflag(false);
            gtx_err();
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
