// Keyword abbreviations and the column listing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "system/keyword.h"
#include "test_support.h"

namespace {

struct resolved {
    std::string full;
    int index = -1;
    bool error = false;
    std::string out;
};

resolved ambigs(std::string_view routine, std::string_view word, std::vector<std::string> list) {
    resolved r;
    karven_test::CaptureStdout cap;
    zib_ambigs(routine, word, r.full, r.index, std::span<const std::string>(list), r.error);
    r.out = cap.take();
    return r;
}

class Keyword : public ::testing::Test {
protected:
    void SetUp() override { zib_ambigs_set_columns_for_tests(76); }
    void TearDown() override { zib_ambigs_set_columns_for_tests(0); }
    const std::vector<std::string> files{"FILE", "FIND", "FORMAT"};
};

TEST_F(Keyword, UniquePrefixesAndAmbiguity) {
    auto r = ambigs("CMD", "FO", files);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.index, 3);
    EXPECT_EQ(r.full, "FORMAT");
    EXPECT_EQ(r.out, "");

    r = ambigs("CMD", "FI", files);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.full, "FILE");
    EXPECT_EQ(r.out, "E-CMD,  Ambiguous keyword, choices are:\n     FILE  FIND\n");

    // No preference for an exact match.
    r = ambigs("CMD", "FILE", {"FILE", "FILES"});
    EXPECT_TRUE(r.error);
    r = ambigs("CMD", "SET", {"SETUP", "SET   "});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.index, 1);
    // A blank keyword matches everything.
    r = ambigs("CMD", "  ", {"ONLY"});
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.full, "ONLY");
}

TEST_F(Keyword, UnknownTooLongAndChoices) {
    auto r = ambigs("CMD", "XYZ", files);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.out, "E-CMD,  Unknown keyword XYZ\n");
    r = ambigs("", "XYZ", files);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.out, "");
    r = ambigs("CMD", "FORMATTED", files);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.out, "W-CMD,  Unknown keyword FORMATTED\n");
    r = ambigs("CMD", "?", files);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.out, "I-CMD,  Choices are:\n     FILE    FIND    FORMAT\n");

    // The quiet matcher says nothing about a word that is too long or unknown.
    std::string full;
    int index = 0;
    bool error = true;
    karven_test::CaptureStdout cap;
    zib_ambigs_sub("CMD", "FORMATTED", full, index, std::span<const std::string>(files), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(index, 0);
    zib_ambigs_sub("CMD", "Q", full, index, std::span<const std::string>(files), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(cap.take(), "");
}

TEST_F(Keyword, ColumnsFitTheTerminal) {
    std::vector<std::string_view> twelve;
    static const std::array<const char *, 12> names = {
        "ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIET", "KILOMETRES12", "LIMA"};
    for (const char *n : names) twelve.push_back(n);
    auto lines = zib_ambigs_lines(twelve, {}, 1, 0, 76);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "     ALPHA         BRAVO         CHARLIE       DELTA         ECHO          ");
    EXPECT_EQ(lines[2].size(), 5u + 2 * 14);

    // Wider than the terminal: one entry a line rather than none.
    lines = zib_ambigs_lines(twelve, {}, 1, 0, 10);
    EXPECT_EQ(lines.size(), 12u);

    // Selected entries and a character range.
    const std::array<int, 2> pick = {2, 4};
    lines = zib_ambigs_lines(twelve, pick, 2, 3, 76);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "     RA  EL  ");
}

} // namespace
