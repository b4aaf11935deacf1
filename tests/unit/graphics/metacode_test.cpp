// METACODE: a directory exported and imported back, and what the reader refuses.
#include "graphics_fixture.h"

#include <filesystem>

#include "graphics/colours/lut.h"
#include "graphics/tree/image.h"
#include "graphics/tree/polygon.h"

namespace {

namespace fs = std::filesystem;

class MetacodeTest : public GraphicsTest {
protected:
    karven_test::TempDir dir_;
    fs::path saved_;
    void SetUp() override {
        GraphicsTest::SetUp();
        saved_ = fs::current_path();
        fs::current_path(dir_.path());
    }
    void TearDown() override {
        fs::current_path(saved_);
        GraphicsTest::TearDown();
    }
    // <A with every kind of data the file keeps.
    void build() {
        ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <A /PLOT_PAGE 20 10"));
        ASSERT_TRUE(run("ORBUL\\CHANGE DIRECTORY <A"));
        cwd()->values.limits = {1, 2, 3, 4, 5, 6, 7, 8};
        cwd()->values.logs = {true, false};
        bool error = false;
        gtedit(3, 0.045f, 112, 0, true);
        segment("LINE", {1, 1, 2, 3, 4, 1});
        gtsegm("MIXED", error);
        const float px[2] = {5, 6}, py[2] = {5, 6};
        orbu_points(2, px, py, error);
        const float fx[3] = {1, 2, 2}, fy[3] = {1, 1, 2};
        orbu_fillpoly(3, fx, fy, false, error);
        gt_penlut_segdata(error);
        gtsegm_close(error);
        std::vector<float> v = {1, 2, 3, 4, 5, 6};
        gtsegm("IMAGE", error);
        orbu_image(3, 2, v.data(), {2, 8, 2, 6}, {0.5f, 3.5f, 0.5f, 2.5f}, {1, 1, 1, 1, 1, 1}, 1, {0, 6}, {1, 6},
                   {0, -1, 0}, false, error);
        gtsegm_close(error);
        ASSERT_FALSE(error);
    }
};

TEST_F(MetacodeTest, ExportAndImportGiveTheSameDirectory) {
    build();
    ASSERT_TRUE(run("ORBUL\\METACODE EXPORT saved <A"));
    EXPECT_TRUE(said("I-META EXPORT,  Directory <A exported to file saved.meta"));
    ASSERT_TRUE(run("ORBUL\\CHANGE DIRECTORY <KURVO"));
    ASSERT_TRUE(run("ORBUL\\DESTROY DIRECTORY <A"));
    ASSERT_TRUE(run("ORBUL\\METACODE IMPORT saved /PATH <"));
    EXPECT_TRUE(said("I-META IMPORT,  Metacode imported from file saved.meta"));
    orbu_directory *a = orbu_buffers.root->last_son;
    ASSERT_EQ(a->name, "A");
    EXPECT_FLOAT_EQ(a->page_x, 20);
    EXPECT_DOUBLE_EQ(a->values.limits[7], 8);
    EXPECT_TRUE(a->values.logs[0]);
    std::vector<std::string> names;
    for (auto *s = a->first_leaf; s; s = s->next) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"LINE:1", "MIXED:2", "IMAGE:3"}));
    const orbu_segment *line = a->first_leaf;
    EXPECT_EQ(line->attr.dash, 3);
    EXPECT_FLOAT_EQ(line->attr.weight, 0.045f);
    EXPECT_EQ(line->attr.colour, 112);
    EXPECT_FLOAT_EQ(line->extent.xmax, 4);
    ASSERT_NE(line->first, nullptr);
    EXPECT_EQ(line->first->x, (std::vector<float>{1, 2, 4}));
    const orbu_segment *mixed = line->next;
    std::vector<int> kinds;
    for (auto *e = mixed->first; e; e = e->next) kinds.push_back(e->kind);
    EXPECT_EQ(kinds, (std::vector<int>{orbu_kind_points, orbu_kind_hpolygon, orbu_kind_penlut}));
    EXPECT_EQ(mixed->first->next->next->lut.size, 16);
    const orbu_segment *image = mixed->next;
    ASSERT_NE(image->first, nullptr);
    ASSERT_EQ(image->first->kind, orbu_kind_image);
    EXPECT_EQ(image->first->image->planes[0].values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(image->extent.xmax, 8);  // the image's place
}

TEST_F(MetacodeTest, ImportIntoASmallerHostAndEmptyDirectories) {
    build();
    ASSERT_TRUE(run("ORBUL\\METACODE EXPORT saved <A"));
    ASSERT_TRUE(run("ORBUL\\METACODE IMPORT saved /PATH <KURVO"));
    EXPECT_TRUE(said("W-META IMPORT,  Host and imported directories have different physical size"));
    EXPECT_FLOAT_EQ(top()->last_son->page_x, 30);
    ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <EMPTY"));
    ASSERT_TRUE(run("ORBUL\\METACODE EXPORT empty <EMPTY"));
    // Magic, version, then -102, name, page, state and -202: seven framed records.
    EXPECT_EQ(fs::file_size("empty.meta"), 8u * 7 + 15 + 4 + 4 + 32 + 8 + 104 + 4);
    EXPECT_FALSE(run("ORBUL\\METACODE EXPORT x <NONE"));
    EXPECT_TRUE(said("E-META EXPORT,  Directory '<NONE' does not exists"));
    EXPECT_FALSE(run("ORBUL\\METACODE IMPORT missing"));
    EXPECT_TRUE(said("E-META IMPORT,  No such file missing.meta"));
    EXPECT_FALSE(run("ORBUL\\METACODE IMPORT empty /PATH <"));  // EMPTY exists already
}

TEST_F(MetacodeTest, RgbImagesAreSkippedWithAWarning) {
    ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <A"));
    ASSERT_TRUE(run("ORBUL\\CHANGE DIRECTORY <A"));
    bool error = false;
    gtsegm("RGB", error);
    std::vector<float> v = {1, 2};
    orbu_rgb_plane p{v.data(), {0, -1, 0}, {0, 2}, {1, 2}};
    orbu_rgbimage(2, 1, p, p, p, 1, 0, {1, 2, 1, 2}, {0, 1, 0, 1}, {1, 1, 1, 1, 1, 1}, error);
    gtsegm_close(error);
    ASSERT_TRUE(run("ORBUL\\METACODE EXPORT rgb"));
    EXPECT_TRUE(said("W-META EXPORT,  Exporting RGB images is not yet supported. Ignored"));
}

} // namespace
