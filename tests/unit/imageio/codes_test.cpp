#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "imageio/format/codes.h"
#include "imageio/format/numfmt.h"
#include "imageio_test.h"

namespace {

TEST(FormatCodes, TitleCharacterGivesConversionCodeAndVersion) {
    struct Case {
        char in, out;
        int code;
        const char *text;
    } cases[] = {
        {'-', '-', 0, "File is  [Native]       , Header Version 1 (32 bit)"},
        {'<', '-', 10, "File is  [Native], Header Version 2 (64 bit) "},
        {'>', '.', 16, "File is  [EEEI to IEEE], Header Version 2 (64 bit) "},
        {'_', '_', 1, "File is  [VAX to IEEE]  , Header Version 1 (32 bit)"},
        {'.', '.', 6, "File is  [EEEI to IEEE] , Header Version 1 (32 bit)"},
        {'#', '#', -20, "File is [Unknown]       , Header Version 1 (32 bit)"},
    };
    for (const auto &c : cases) {
        char ch = c.in;
        int code = 99, sev = 0;
        std::string text;
        convqcod('-', ch, code, text, sev);
        EXPECT_EQ(ch, c.out) << c.in;
        EXPECT_EQ(code, c.code) << c.in;
        EXPECT_EQ(text, c.text) << c.in;
    }
    char ch = '<';
    int code, sev;
    std::string text;
    convqcod('-', ch, code, text, sev);
    EXPECT_EQ(sev, 6); // same format: debug
    std::string name;
    qdf_conversion(7, name);
    EXPECT_EQ(name, std::string("[Unknown]") + std::string(11, ' '));
}

TEST(FormatCodes, ConvcodReportsEveryRealConversion) {
    int code = 5;
    EXPECT_EQ(captured([&] { qdf_convcod("IEEE", "IEEE", code); }), "");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(captured([&] { qdf_convcod("IEEE", "ABCD", code); }),
              "I-QDF,  Converting from IEEE to ABCD\n");
    EXPECT_EQ(code, -20);
    captured([&] { qdf_convcod("EEEI", "IEEE", code); });
    EXPECT_EQ(code, 6);
}

TEST(FormatCodes, QdfConvPairs) {
    float in[3] = {1.0f, 2.0f, -3.0f}, out[3] = {9, 9, 9};
    EXPECT_FALSE(qdf_conv(in, out, 3, -11, -11));
    EXPECT_EQ(out[0], 9.0f);
    // native to big-endian and back
    std::uint32_t be[3];
    ASSERT_TRUE(qdf_conv(in, be, 3, -21, -11));
    EXPECT_EQ(be[0], 0x0000803Fu);
    ASSERT_TRUE(qdf_conv(be, out, 3, -11, -21));
    EXPECT_EQ(out[2], -3.0f);
    // integers to VAX reals
    std::int32_t iv[2] = {1, -2};
    std::uint16_t vax[4];
    ASSERT_TRUE(qdf_conv(iv, vax, 2, -1, -13));
    EXPECT_EQ(vax[0], 0x4080);
    float back[2];
    ASSERT_TRUE(qdf_conv(vax, back, 2, -11, -1));
    EXPECT_EQ(back[1], -2.0f);
    // 8-byte reals with an odd word count convert (n-1)/2 elements
    double d[2] = {1.5, 2.5}, e[2] = {0, 0};
    double be8[2];
    ier8ei(d, be8, 2);
    ASSERT_TRUE(qdf_conv(be8, e, 3, -12, -22));
    EXPECT_EQ(e[0], 1.5);
    EXPECT_EQ(e[1], 0.0);
}

TEST(FormatCodes, FormAndBlocks) {
    const int pairs[][2] = {{-21, -11}, {-3, -13}, {-26, -6}, {-1, -11}, {-19, -19},
                            {-22, -12}, {0, 0},    {6, 6},    {-17, -17}, {-28, -18},
                            {std::numeric_limits<int>::min(), -18}, {65536, 65536}};
    for (const auto &p : pairs) {
        int n = 0;
        qio_form(p[0], n);
        EXPECT_EQ(n, p[1]) << p[0];
    }
    EXPECT_EQ(qio_block(-11, 129), 2);
    EXPECT_EQ(qio_block(-6, 512), 1);
    EXPECT_EQ(qio_block(-12, 65), 2);
    EXPECT_EQ(qio_block(-18, 33), 2);
    EXPECT_EQ(qio_block(0, 1000), 0);
}

TEST(FormatCodes, IndexAndPosition) {
    const std::int64_t dims[3] = {10, 0, 3};
    std::int64_t w[3];
    qdf_index_to_where(25, 3, dims, w);
    EXPECT_EQ(w[0], 5);
    EXPECT_EQ(w[1], 1);
    EXPECT_EQ(w[2], 3);
    std::int64_t idx = 0;
    qdf_where_to_index(idx, 3, dims, w);
    EXPECT_EQ(idx, 25);
    const std::int64_t ones[7] = {1, 1, 1, 1, 1, 1, 1}, big[7] = {7, 8, 9, 2, 3, 4, 5};
    qdf_where_to_index(idx, 7, big, ones);
    EXPECT_EQ(idx, 1);
    // round trip over a cube
    const std::int64_t cube[3] = {4, 5, 6};
    for (std::int64_t i = 1; i <= 120; i += 7) {
        qdf_index_to_where(i, 3, cube, w);
        qdf_where_to_index(idx, 3, cube, w);
        EXPECT_EQ(idx, i);
    }
    std::int32_t a[4] = {1, 1, 1, 1};
    qdf_fill(3, a, 7);
    EXPECT_EQ(a[2], 7);
    EXPECT_EQ(a[3], 1);
}

} // namespace
