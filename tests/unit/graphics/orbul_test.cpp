// The ORBUL\ language: CLEAR, DESTROY, DEVICE, REPLICATE, the windows'
// bookkeeping and the library's variables.
#include "graphics_fixture.h"

#include "graphics/commands/orbul.h"
#include "graphics/outputs/device.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/variables/access.h"

namespace {

using OrbulTest = GraphicsTest;

std::vector<std::string> leaves(const orbu_directory *d) {
    std::vector<std::string> names;
    for (auto *s = d->first_leaf; s; s = s->next) names.push_back(s->name);
    return names;
}

TEST_F(OrbulTest, ClearWithoutArgumentEmptiesEveryTopDirectoryAndKeepsWindows) {
    segment("A", {1, 1, 2, 2});
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    attach_window(top(), 1);
    ASSERT_TRUE(run("ORBUL\\CLEAR"));
    EXPECT_EQ(top()->first_leaf, nullptr);
    EXPECT_EQ(top()->first_son, nullptr);
    EXPECT_EQ(top()->leaf_counter, 0);
    EXPECT_EQ(top()->window_count, 1);
}

TEST_F(OrbulTest, ClearKeywords) {
    EXPECT_TRUE(run("ORBUL\\CLEAR AL"));  // ALL only in full: AL is ALPHA
    EXPECT_TRUE(said("W-CLEAR,  CLEAR ALPHA is obsolete"));
    EXPECT_FALSE(run("ORBUL\\CLEAR FOO"));
    EXPECT_TRUE(said("E-CLEAR,  'FOO' not yet implemented."));
    EXPECT_TRUE(run("ORBUL\\CLEAR GRAPHIC"));
    EXPECT_TRUE(run("ORBUL\\CLEAR TREE"));
    EXPECT_TRUE(said("W-CLEAR,  Use CLEAR DIRECTORY [Name] instead"));
    segment("A", {1, 1, 2, 2});
    EXPECT_TRUE(run("ORBUL\\CLEAR WHOLE"));
    EXPECT_TRUE(said("W-CLEAR,  Use DESTROY ALL instead"));
    EXPECT_EQ(top()->first_leaf, nullptr);
    orbu_graphic.strict2011 = true;
    EXPECT_FALSE(run("ORBUL\\CLEAR WINDOW"));
    EXPECT_TRUE(said("E-CLEAR,  CLEAR WINDOW is obsolete. If you want to (see HELP for details):"));
    EXPECT_TRUE(said("E-CLEAR,  - destroy a window, use DESTROY WINDOW [DirName [WinNum]]"));
    EXPECT_TRUE(said("E-CLEAR,  - clear the content of a window, use CLEAR DIRECTORY [DirName]"));
    EXPECT_FALSE(run("ORBUL\\CLEAR PLOT"));
}

TEST_F(OrbulTest, ClearSegmentRanges) {
    for (int i = 0; i < 5; ++i) segment("BOX", {1, 1, 2, 2});
    ASSERT_TRUE(run("ORBUL\\CLEAR SEGMENT BOX:2-4"));
    EXPECT_EQ(leaves(top()), (std::vector<std::string>{"BOX:1", "BOX:5"}));
    EXPECT_FALSE(run("ORBUL\\CLEAR SEGMENT BOX:2-4"));
    EXPECT_TRUE(said("E-CLEAR,  No such segment BOX:2-4"));
    ASSERT_TRUE(run("ORBUL\\CLEAR SEGMENT"));  // the last one
    EXPECT_EQ(leaves(top()), (std::vector<std::string>{"BOX:1"}));
    EXPECT_EQ(top()->leaf_counter, 4);
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    EXPECT_FALSE(run("ORBUL\\CLEAR SEGMENT SUB"));
    EXPECT_TRUE(said("Input segment is a directory, use CLEAR DIRECTORY [Name] instead"));
    EXPECT_FALSE(run("ORBUL\\CLEAR DIRECTORY BOX:1"));
    EXPECT_TRUE(said("Input segment is not a directory, use CLEAR SEGMENT [Name] instead"));
    EXPECT_FALSE(run("ORBUL\\CLEAR DIRECTORY NONE"));
    EXPECT_TRUE(said("E-CLEAR,  No such directory NONE"));
    EXPECT_FALSE(run("ORBUL\\CLEAR DIRECTORY " + std::string(130, 'A')));
    EXPECT_TRUE(said("E-CLEAR,  Path too long"));
}

TEST_F(OrbulTest, DestroyDirectories) {
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    cd_by_name("SUB", false, 0, error);
    ASSERT_TRUE(run("ORBUL\\DESTROY DIRECTORY <KURVO<SUB"));
    EXPECT_EQ(cwd(), top());  // moved to its father first
    EXPECT_EQ(top()->first_son, nullptr);
    EXPECT_FALSE(run("ORBUL\\DESTROY DIRECTORY"));
    EXPECT_TRUE(said("E-DESTROY,  No subdirectory to destroy here"));
    EXPECT_FALSE(run("ORBUL\\DESTROY DIRECTORY <KURVO"));
    EXPECT_TRUE(said("E-DESTROY,  You are in a tree to be destroyed, move somewhere else before"));
    EXPECT_FALSE(run("ORBUL\\DESTROY DIRECTORY <"));
    EXPECT_TRUE(said("E-DESTROY,  Can not delete root directory <"));
    EXPECT_FALSE(run("ORBUL\\DESTROY"));
    segment("A", {1, 1, 2, 2});
    ASSERT_TRUE(run("ORBUL\\DESTROY ALL"));
    EXPECT_EQ(top()->first_leaf, nullptr);
    EXPECT_EQ(top()->name, "KURVO");
}

TEST_F(OrbulTest, DestroyingAWindowBelowTheCurrentOneRenumbers) {
    for (int n = 1; n <= 3; ++n) attach_window(top(), n);
    top()->current_window = 2;
    qgtk_genv *third = &windows_[2]->genv;
    bool error = false;
    win_destroy_one(top(), 1, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(top()->window_count, 2);
    EXPECT_EQ(top()->current_window, 1);
    EXPECT_EQ(c_get_win_genv(top()->genvs, 1), third);
    EXPECT_EQ(third->window_number, 1);
    EXPECT_TRUE(windows_[1]->genv.destroyed);
    EXPECT_FALSE(windows_[1]->output->in_use);  // its slot is free again
    EXPECT_TRUE(run("ORBUL\\DESTROY WINDOW <KURVO 7"));
    EXPECT_TRUE(said("W-DESTROY WINDOW,  No such window, nothing done"));
    EXPECT_TRUE(run("ORBUL\\DESTROY WINDOW <KURVO 3"));
    EXPECT_EQ(top()->window_count, 1);
    EXPECT_TRUE(run("ORBUL\\DESTROY WINDOW"));
    EXPECT_EQ(top()->window_count, 0);
    EXPECT_EQ(top()->genvs, nullptr);
}

TEST_F(OrbulTest, DeviceNoneAndItsRefusals) {
    EXPECT_TRUE(run("ORBUL\\DEVICE"));
    EXPECT_TRUE(said("I-DEVICE,  Current device is NONE"));
    for (const char *word : {"NO", "NON", "NONE"}) {
        messages_.clear();
        EXPECT_TRUE(run(std::string("ORBUL\\DEVICE ") + word)) << word;
        EXPECT_TRUE(said("W-DEVICE,  No device active")) << word;
    }
    EXPECT_FALSE(run("ORBUL\\DEVICE NONE WHITE"));
    EXPECT_TRUE(said("E-GTOPEN,  Unsupported interactive device"));
    EXPECT_FALSE(run("ORBUL\\DEVICE PS"));
    EXPECT_FALSE(run("ORBUL\\DEVICE P"));
    EXPECT_FALSE(run("ORBUL\\DEVICE IMAGE"));  // no screen device in this build
    EXPECT_EQ(orbu_protocol.cw_device.protocol, gt_protocol_none);
}

TEST_F(OrbulTest, DeviceSvgOpensAndTheLineTakesItsCanonicalForm) {
    gt_recording().install(gt_protocol_svg);
    karven_test::TempDir dir;
    const std::string file = (dir / "shown.svg").string();
    zib_canonical_line.clear();
    ASSERT_TRUE(run("ORBUL\\DEVICE svg /OUTPUT \"" + file + "\""));
    EXPECT_EQ(orbu_protocol.cw_device.protocol, gt_protocol_svg);
    EXPECT_EQ(zib_canonical_line, "ORBUL\\DEVICE SVG  /OUTPUT " + file);
    EXPECT_EQ(gt_recording().calls.front(), "open " + file);
    EXPECT_TRUE(run("ORBUL\\DEVICE NONE"));
    EXPECT_EQ(orbu_protocol.cw_device.protocol, gt_protocol_none);
    EXPECT_EQ(gt_recording().matching("close").size(), 1u);
}

TEST_F(OrbulTest, ReplicateAndUnknownCommands) {
    EXPECT_FALSE(run("ORBUL\\REPLICATE"));
    EXPECT_TRUE(said("E-REPLICATE,  Not yet implemented"));
    bool error = false;
    run_orbul("ORBUL\\NOTHING", "NOTHING", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-ORBUL,  No code to execute for NOTHING"));
}

TEST_F(OrbulTest, TheLibraryVariables) {
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    cd_by_name("SUB", false, 0, error);
    std::string text;
    int length = 0;
    zib_get_char("ORBU%PWD", text, length, error);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), "<KURVO<SUB");
    EXPECT_FALSE(error);
    std::int32_t nima = -1;
    zib_get_inte("ORBU%NIMA", nima, error);
    EXPECT_EQ(nima, 0);
    EXPECT_TRUE(run("ZIB\\LET ORBU%NOFAIL YES"));
    EXPECT_TRUE(orbu_graphic.nofail);
    EXPECT_TRUE(run("ZIB\\LET ORBU%STRICT2011 YES"));
    EXPECT_TRUE(orbu_graphic.strict2011);
    EXPECT_FALSE(run("ZIB\\LET ORBU%PWD \"<\""));
}

TEST_F(OrbulTest, InvisibleSegmentsAndDirectories) {
    segment("A", {1, 1, 2, 2});
    bool error = false;
    gtsegm_dir("SUB", top(), 30, 21, error);
    orbu_delseg("A:1", false, error);
    EXPECT_FALSE(top()->first_leaf->visible);
    orbu_delseg("SUB", false, error);
    EXPECT_TRUE(said("E-CLEAR,  This is a directory"));
    error = false;
    orbu_delseg("SUB", true, error);
    EXPECT_FALSE(error);
    EXPECT_FALSE(top()->last_son->visible);
    orbu_delseg("A:1", true, error);
    EXPECT_TRUE(said("E-CLEAR,  This is NOT a directory A:1"));
}

} // namespace
