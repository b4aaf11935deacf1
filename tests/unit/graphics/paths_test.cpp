// Display-tree paths: lookup, full paths and segment specifications.
#include "graphics_fixture.h"

namespace {

class PathsTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        bool error = false;
        // <KURVO holds BOX:1, a sub-directory BOX, LABELS:2, a sub-directory
        // SUB with BOXES:1 and PLOT:2; <OTHER is a second top directory.
        segment("BOX", {1, 1, 2, 2});
        gtsegm_dir("BOX", top(), 30, 21, error);
        segment("LABELS", {1, 1, 2, 2});
        gtsegm_dir("SUB", top(), 30, 21, error);
        gtsegm_dir("OTHER", orbu_buffers.root, 20, 10, error);
        cd_by_name("<KURVO<SUB", false, 0, error);
        segment("BOXES", {1, 1, 2, 2});
        segment("PLOT", {1, 1, 2, 2});
        ASSERT_FALSE(error);
    }
    // The full path of what a path designates, "" when nothing.
    static std::string resolve(std::string_view path) {
        orbu_directory *d = nullptr;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (!decode_chemin(path, cwd(), d, is_dir, s)) return "";
        std::string full;
        if (is_dir) cree_chemin_dir(d, full);
        else cree_chemin_seg(s, full);
        return full;
    }
};

TEST_F(PathsTest, PathsDesignateDirectoriesAndSegments) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<", "<"},
        {"<   ", "<"},
        {"^", "<KURVO"},
        {"..", "<KURVO"},
        {"..<..", "<"},
        {"<KURVO<..", "<"},
        {"<..", ""},
        {"..<BOX", "<KURVO<BOX"},          // a segment BOX:1 does not shadow the directory BOX
        {"..<BOX*", "<KURVO<BOX:1"},       // the first segment whose name starts with BOX
        {"BOX*", "<KURVO<SUB<BOXES:1"},
        {"*:2", "<KURVO<SUB<PLOT:2"},
        {"*", "<KURVO<SUB<BOXES:1"},
        {"B*1", "<KURVO<SUB<BOXES:1"},
        {"PLOT:2", "<KURVO<SUB<PLOT:2"},
        {"PLOT", ""},
        {"plot:2", ""},                     // lookups are case-sensitive
        {"<KURVO<SUB<", "<KURVO<SUB"},
        {"<OTHER", "<OTHER"},
        {"<KURVO<LABELS:2", "<KURVO<LABELS:2"},
        {"<KURVO<NONE<X", ""},
        {"", ""},
    };
    for (const auto &[path, expected] : cases) EXPECT_EQ(resolve(path), expected) << path;
}

TEST_F(PathsTest, WildcardsMatchHeadAndTail) {
    bool error = false;
    cd_by_name("<OTHER", false, 0, error);
    segment("AZ", {1, 1, 2, 2});
    EXPECT_EQ(resolve("A*Z:1"), "<OTHER<AZ:1");
    EXPECT_EQ(resolve("AZ*"), "<OTHER<AZ:1");
    EXPECT_EQ(resolve("AZ:*:1"), "<OTHER<AZ:1"); // head and tail may overlap
    EXPECT_EQ(resolve("Z*"), "");
}

TEST_F(PathsTest, FullPathsOfDirectories) {
    std::string p;
    cree_chemin_dir(orbu_buffers.root, p);
    EXPECT_EQ(p, "<");
    cree_chemin_dir(cwd(), p);
    EXPECT_EQ(p, "<KURVO<SUB");
    EXPECT_EQ(get_nomgrandpere().substr(0, 6), "KURVO ");
}

TEST_F(PathsTest, SegmentSpecificationsGiveAStemAndARange) {
    struct parse_case {
        std::string spec, stem;
        int first, last;
    };
    const std::vector<parse_case> cases = {
        {"BOX", "BOX:", 1, 2},       {"*", "*:", 1, 2},         {"***", "*:", 1, 2},
        {"7", "*:", 7, 7},           {"7-3", "*:", 7, 3},       {"BOX:", "BOX:", 1, 2},
        {"BOX:4", "BOX:", 4, 4},     {"BOX:*", "BOX:", 1, 2},   {"BOX:2-4", "BOX:", 2, 4},
        {":3-5", "*:", 3, 5},        {"<KURVO<BOX:*", "<KURVO<BOX:", 1, 2},
    };
    for (const auto &c : cases) {
        std::string spec = c.spec;
        int first = 0, last = 0;
        bool error = false;
        gtl_segment_parse(spec, first, last, error);
        EXPECT_FALSE(error) << c.spec;
        EXPECT_EQ(spec, c.stem) << c.spec;
        EXPECT_EQ(first, c.first) << c.spec;
        EXPECT_EQ(last, c.last) << c.spec;
    }
    for (const auto &[spec, message] : std::vector<std::pair<std::string, std::string>>{
             {"7-X", "Invalid segment range"},
             {"BOX:2-", "Invalid segment range"},
             {"BOX:X", "Invalid segment name(s)"},
             {"<NONE<BOX", "No such directory <NONE"}}) {
        std::string s = spec;
        int first = 0, last = 0;
        bool error = false;
        gtl_segment_parse(s, first, last, error);
        EXPECT_TRUE(error) << spec;
        EXPECT_TRUE(said("E-SEGMENT,  " + message)) << spec;
    }
}

} // namespace
