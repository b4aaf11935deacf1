// The stroke fonts: packing .jhf glyphs into the font file, loading it in
// either byte order, and strings with escapes drawn from the installed file.
#include "graphics_fixture.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "graphics/fonts/font_layout.h"
#include "graphics/fonts/vstrin.h"
#include "system/logname.h"
#include "system/lun.h"

namespace {
namespace L = qchar_layout;

struct stroke {
    std::vector<float> x, y;
};
std::vector<stroke> strokes;
int fail_after = -1;
void keep(int n, const float *x, const float *y, bool &error) {
    if (fail_after == 0) {
        error = true;
        return;
    }
    if (fail_after > 0) --fail_after;
    strokes.push_back({std::vector<float>(x, x + n), std::vector<float>(y, y + n)});
}
void keep_clip(int n, const float *x, const float *y) {
    bool e = false;
    keep(n, x, y, e);
}

float draw(std::string_view text, float size = 35, float angle = 0, int font = 0) {
    float width = 0;
    vstrin(static_cast<int>(text.size()), text, true, width, 0, 0, angle, font, size, false, keep, keep_clip);
    return width;
}

// Two glyphs: a blank (edges only) and a "plus" with a pen lift.
const std::string two_glyphs = "12345  1JZ\n12346  6JZRKRY RNRVR\n";

std::vector<std::string> sets(const std::string &text) { return std::vector<std::string>(6, text); }

class FontTest : public GraphicsTest {
protected:
    karven_test::TempDir dir_;
    void SetUp() override {
        GraphicsTest::SetUp();
        qchar_reset_for_tests();
        strokes.clear();
        fail_after = -1;
    }
    void TearDown() override {
        qchar_reset_for_tests();
        zib_logname_reset_for_tests();
        GraphicsTest::TearDown();
    }
    // Installs a font file of its own as data#dir:zun_font.
    void use_font(const std::vector<std::uint8_t> &bytes) {
        std::ofstream(dir_.path() / "zun_font", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(zib_setlog("DATA#DIR:", dir_.str() + "/"), 1);
    }
    static std::int16_t get16(const std::vector<std::uint8_t> &b, std::size_t at) {
        return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
    }
};

TEST_F(FontTest, TheConverterPacksGlyphsWithYUpAndPenLifts) {
    std::vector<std::uint8_t> b;
    std::string problem;
    ASSERT_TRUE(qchar_pack_jhf_texts(sets(two_glyphs), sets("two.jhf"), b, problem)) << problem;
    ASSERT_EQ(b.size(), 34304u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "IEEE");
    // Character 33 of font 1, set R: 5 pairs after the edges, points from offset 0.
    const std::size_t s = 33 - 32;
    EXPECT_EQ(get16(b, L::counts_at + 2 * s), 5);
    EXPECT_EQ(get16(b, L::left_at + 2 * s), -8);
    EXPECT_EQ(get16(b, L::right_at + 2 * s), 8);
    const std::vector<int> pairs(b.begin() + L::points_at, b.begin() + L::points_at + 10);
    auto sb = [](int v) { return static_cast<int>(static_cast<std::int8_t>(v)); };
    EXPECT_EQ((std::vector<int>{sb(pairs[0]), sb(pairs[1]), sb(pairs[2]), sb(pairs[3]), sb(pairs[4])}),
              (std::vector<int>{0, 7, 0, -7, -64}));
    // The same glyph of font 2, set S (index 300 + 200 + 33) follows the others.
    const std::size_t t = 533 - 32;
    EXPECT_EQ(get16(b, L::counts_at + 2 * t), 5);
    EXPECT_EQ(b[L::offsets_at + 4 * t], 50);  // five sets of 10 point bytes before it
    // A glyph with too few coordinates is refused with its file and number.
    EXPECT_FALSE(qchar_pack_jhf_texts(sets("12345  9JZRK\n"), sets("bad.jhf"), b, problem));
    EXPECT_EQ(problem, "bad.jhf: glyph 1: coordinates missing");
}

TEST_F(FontTest, PackedFixtureDrawsInEitherByteOrder) {
    std::vector<std::uint8_t> b;
    std::string problem;
    ASSERT_TRUE(qchar_pack_jhf_texts(sets(two_glyphs), sets("two.jhf"), b, problem));
    use_font(b);
    EXPECT_FLOAT_EQ(draw("!"), 16);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].x, (std::vector<float>{8, 8}));
    EXPECT_EQ(strokes[0].y, (std::vector<float>{7, -7}));
    EXPECT_EQ(strokes[1].x, (std::vector<float>{4, 12}));
    // A big-endian copy: the integers swapped, the point area as it is.
    std::vector<std::uint8_t> swapped = b;
    std::memcpy(swapped.data(), "EEEI", 4);
    for (std::size_t at = L::counts_at; at < L::offsets_at; at += 2) std::swap(swapped[at], swapped[at + 1]);
    for (std::size_t at = L::offsets_at; at < L::points_at; at += 4) {
        std::swap(swapped[at], swapped[at + 3]);
        std::swap(swapped[at + 1], swapped[at + 2]);
    }
    use_font(swapped);
    qchar_reset_for_tests();
    strokes.clear();
    EXPECT_FLOAT_EQ(draw("!"), 16);
    EXPECT_TRUE(said("W-VSINIT,  Font File not in native format"));
    EXPECT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[1].x, (std::vector<float>{4, 12}));
}

// sysexi(44) ends the process with status 1 after "Exit code 44".
TEST_F(FontTest, MissingOrDamagedFontFilesStopTheProgram) {
    ASSERT_EQ(zib_setlog("DATA#DIR:", dir_.str() + "/"), 1);
    EXPECT_EXIT(draw("A"), ::testing::ExitedWithCode(1), "");
    std::vector<std::uint8_t> b;
    std::string problem;
    ASSERT_TRUE(qchar_pack_jhf_texts(sets(two_glyphs), sets("two.jhf"), b, problem));
    b[L::offsets_at + 4 * 1 + 1] = 0x7f;  // character 33 far beyond the point area
    use_font(b);
    EXPECT_EXIT(draw("A"), ::testing::ExitedWithCode(1), "");
}

TEST_F(FontTest, EscapesOfTheInstalledFonts) {
    // Plain string: its width is the sum of the advances, drawn or not.
    const float ab = draw("AB");
    float measured = 0;
    vstrin(2, "AB", false, measured, 0, 0, 0, 0, 35, false, keep, keep_clip);
    EXPECT_FLOAT_EQ(measured, ab);
    const float a = draw("A"), b = draw("B"), c = draw("C");
    EXPECT_FLOAT_EQ(ab, a + b);
    // B a level up: raised by 16 units at 70 %; C back on the baseline.
    strokes.clear();
    const float w = draw("A\\UB\\DC");
    EXPECT_NEAR(w, a + 0.7f * b + c, 1e-4);
    strokes.clear();
    draw("B");
    const auto plain_b = strokes;
    strokes.clear();
    draw("A\\UB\\DC");
    float lowest_b = 1e9, lowest_c = 1e9;
    for (const auto &s : strokes)
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            if (s.x[i] > a + 0.1f && s.x[i] < a + 0.7f * b - 0.1f) lowest_b = std::min(lowest_b, s.y[i]);
            if (s.x[i] > a + 0.7f * b + 0.1f) lowest_c = std::min(lowest_c, s.y[i]);
        }
    EXPECT_NEAR(lowest_b, 16 + 0.7f * -9, 1e-4);  // B's baseline (y = -9) raised
    EXPECT_NEAR(lowest_c, -9, 1.5);
    // Two backslashes: B and C raised; one: only B.
    EXPECT_NEAR(draw("A\\\\UBC"), a + 0.7f * (b + c), 1e-4);
    // Greek for one character, then back to the roman set.
    float greek_a = draw("\\GA");
    EXPECT_NEAR(draw("\\GAB"), greek_a + b, 1e-4);
    // Back over B: C drawn over it.
    EXPECT_NEAR(draw("AB\\BC"), a + c, 1e-4);
    // Font 2 for the rest; N returns to the call's font for one character.
    const float bold = draw("A", 35, 0, 1);
    EXPECT_NEAR(draw("\\\\2AA"), 2 * bold, 1e-4);
    EXPECT_NEAR(draw("\\\\2A\\NA"), bold + a, 1e-4);
    // A tab and a byte above 127 advance like a blank.
    const float blank = draw(" ");
    EXPECT_FLOAT_EQ(draw("\t"), blank);
    EXPECT_FLOAT_EQ(draw("\xe9"), blank);
    // Upwards: the width runs along the text.
    strokes.clear();
    EXPECT_FLOAT_EQ(draw("AB", 35, 90), ab);
    float furthest = 0;
    for (const auto &s : strokes)
        for (float y : s.y) {
            EXPECT_GE(y, -1e-3);
            furthest = std::max(furthest, y);
        }
    EXPECT_GT(furthest, a);
    // An error of the polyline routine ends the string: the width covers A only.
    strokes.clear();
    draw("A");
    fail_after = static_cast<int>(strokes.size());
    float part = 0;
    vstrin(2, "AB", true, part, 0, 0, 0, 0, 35, false, keep, keep_clip);
    EXPECT_FLOAT_EQ(part, a);
}

TEST_F(FontTest, TheInstalledFileHoldsBothFonts) {
    std::string file;
    ASSERT_TRUE(zib_query_file("zun_font", "data#dir:", "", file));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(b.size(), 34304u);
    int used = 0, longest = 0;
    for (int k = 0; k < 600; ++k) {
        const int n = get16(b, L::counts_at + 2 * static_cast<std::size_t>(k));
        used += 2 * n;
        const std::size_t at = L::points_at + static_cast<std::size_t>(b[L::offsets_at + 4 * static_cast<std::size_t>(k)] |
                                                                       (b[L::offsets_at + 4 * static_cast<std::size_t>(k) + 1] << 8));
        int run = 0;
        for (int j = 0; j < n; ++j) {
            run = static_cast<std::int8_t>(b[at + 2 * static_cast<std::size_t>(j)]) == -64 ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(used, 20000);
    EXPECT_LT(longest, 36);
    std::ifstream copyright(file + ".copyright");
    std::string text((std::istreambuf_iterator<char>(copyright)), {});
    EXPECT_NE(text.find("Dr. A. V. Hershey"), std::string::npos);
}
} // namespace
