// Numeric copies and conversions: rounding, saturation, guarded conversions,
// not-a-number patterns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "system/convert.h"
#include "test_support.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t i4max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t i4min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t i8max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t i8min = std::numeric_limits<std::int64_t>::min();

float nan4() {
    float v;
    zun_notanum4(v);
    return v;
}

TEST(Convert, RealsToIntegersRoundAndSaturate) {
    const std::vector<float> in = {2.5f, -2.5f, 3.0e9f, -3.0e9f, nan4(), 0.49999997f, -0.5f, 1.5f};
    std::vector<std::int32_t> out(in.size());
    r4toi4(in.data(), out.data(), static_cast<int>(in.size()));
    EXPECT_EQ(out, (std::vector<std::int32_t>{3, -3, i4max, i4min, i4max, 0, -1, 2}));

    const std::vector<double> d = {9.223372036854775808e18, -9.3e18, std::nan(""), -inf, 2147483647.4, -2147483648.4};
    std::vector<std::int64_t> o8(d.size());
    r8toi8_sl(d.data(), o8.data(), static_cast<std::int64_t>(d.size()));
    EXPECT_EQ(o8, (std::vector<std::int64_t>{i8max, i8min, i8max, i8min, 2147483647, -2147483648LL}));
    std::vector<std::int32_t> o4(d.size());
    r8toi4(d.data(), o4.data(), static_cast<int>(d.size()));
    EXPECT_EQ(o4, (std::vector<std::int32_t>{i4max, i4min, i4max, i4min, i4max, i4min}));

    const std::vector<std::int64_t> big = {1LL << 40, -(1LL << 40), 12};
    i8toi4(big.data(), o4.data(), 3);
    EXPECT_EQ(o4[0], i4max);
    EXPECT_EQ(o4[1], i4min);
    EXPECT_EQ(o4[2], 12);
}

TEST(Convert, WideningNarrowingAndComplex) {
    const double d[] = {1e39, -1e39, 0.1, std::nan("")};
    float f[4];
    r8tor4(d, f, 4);
    EXPECT_EQ(f[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(f[1], -std::numeric_limits<float>::infinity());
    EXPECT_EQ(f[2], 0.1f);
    EXPECT_TRUE(std::isnan(f[3]));

    const std::int64_t odd = (1LL << 53) + 1; // ties to even
    double r8;
    i8tor8(&odd, &r8, 1);
    EXPECT_EQ(r8, 9007199254740992.0);

    const float re[] = {1.5f, -2};
    zun_c8 c[2];
    r4toc8(re, c, 2);
    EXPECT_EQ(c[1], zun_c8(-2, 0));
    float back[2];
    c8tor4(c, back, 2);
    EXPECT_EQ(back[0], 1.5f);
    const std::int32_t ints[] = {7};
    zun_c4 c4;
    i4toc4_sl(ints, &c4, 1);
    EXPECT_EQ(c4, zun_c4(7, 0));
}

TEST(Convert, CountsAndOverlappingCopies) {
    std::vector<std::int32_t> a = {1, 2, 3, 4, 5};
    std::int32_t out[5] = {9, 9, 9, 9, 9};
    for (int n : {0, -4}) {
        i4toi4(a.data(), out, n);
        r4toi4(reinterpret_cast<const float *>(a.data()), out, n);
        bytoby_sl(a.data(), out, n);
    }
    EXPECT_EQ(out[0], 9);
    // Shift towards lower addresses inside one array.
    w4tow4(a.data() + 1, a.data(), 4);
    EXPECT_EQ(a, (std::vector<std::int32_t>{2, 3, 4, 5, 5}));
}

TEST(Convert, GuardedConversionsStopAtTheFirstFault) {
    struct c {
        std::vector<double> in;
        int converted;
        const char *message;
    } cases[] = {
        {{1.4, inf, 7}, 1, "E-ZIB,  Cannot convert non-finite value (NaN, +Inf or -Inf) to INTEGER*4"},
        {{-2.5, 2147483648.0}, 1, "E-ZIB,  Float value is too large to accomodate in an INTEGER*4"},
        {{2.5, -2147483648.0, 3}, 3, nullptr},
    };
    for (const auto &k : cases) {
        std::vector<std::int32_t> out(k.in.size(), -99);
        bool error = false;
        karven_test::CaptureStdout cap;
        r8toi4_fini(k.in.data(), out.data(), static_cast<int>(k.in.size()), error);
        const std::string text = cap.take();
        EXPECT_EQ(error, k.message != nullptr);
        if (k.message) {
            EXPECT_NE(text.find(k.message), std::string::npos) << text;
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i] == -99, static_cast<int>(i) >= k.converted) << i;
    }
    bool error = false;
    std::int64_t o8 = 0;
    const double two63 = 9.223372036854775808e18;
    {
        karven_test::CaptureStdout cap;
        r8toi8_fini(&two63, &o8, 1, error);
        EXPECT_NE(cap.take().find("Float value is too large to accomodate in an INTEGER*8"), std::string::npos);
    }
    EXPECT_TRUE(error);
    EXPECT_EQ(o8, 0);
    error = false;
    const float nanf4 = nan4();
    {
        karven_test::CaptureStdout cap;
        r4toi8_fini_sl(&nanf4, &o8, 1, error);
        EXPECT_NE(cap.take().find("to INTEGER*8"), std::string::npos);
    }
    error = false;
    const std::int64_t big = 1LL << 40;
    std::int32_t o4 = 0;
    {
        karven_test::CaptureStdout cap;
        i8toi4_fini(&big, &o4, 1, error);
        EXPECT_NE(cap.take().find("INTEGER*8 value is too large to accomodate in an INTEGER*4"), std::string::npos);
    }
    EXPECT_TRUE(error);
    // The error flag is never cleared.
    const double ok = 3;
    r8toi4_fini_sl(&ok, &o4, 1, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(o4, 3);
}

TEST(Convert, NotANumberPatternsAndTexts) {
    float f;
    double d;
    zun_notanum4(f);
    zun_notanum8(d);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), 0xFFC00000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0x7FF8000000000000ull);

    EXPECT_EQ(zun_isreal(std::bit_cast<float>(0x7F800000u)), 1);
    EXPECT_EQ(zun_isreal(std::bit_cast<float>(0xFF800000u)), 2);
    EXPECT_EQ(zun_isreal(f), 3);
    EXPECT_EQ(zun_isreal(std::bit_cast<float>(0x7FC00000u)), 0); // positive quiet NaN
    EXPECT_EQ(zun_isreal(1.0f), 0);
    EXPECT_EQ(zun_isdble(d), 3);
    EXPECT_EQ(zun_isdble(-d), 3);
    EXPECT_EQ(zun_isdble(inf), 1);
    EXPECT_EQ(zun_isdble(-inf), 2);
    EXPECT_EQ(zun_isdble(1e308), 0);

    std::string text;
    int len = -1;
    zun_infini4(1.0f, text, len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(text, "");
    zun_infini4(f, text, len);
    EXPECT_EQ(text, "NaN");
    EXPECT_EQ(len, 3);
    zun_infini8(-inf, text, len);
    EXPECT_EQ(text, "-Inf");
    zun_infini8(inf, text, len);
    EXPECT_EQ(text, "+Inf");
    EXPECT_FALSE(zib_fini4(f));
    EXPECT_TRUE(zib_fini8(-1e300));
}

TEST(Convert, CharactersAndBytes) {
    const char bytes[] = "0123456789";
    std::string field = "abcdefgh";
    bytoch(bytes, field, 3);
    EXPECT_EQ(field, "012defgh");
    std::string narrow = "wxyz";
    bytoch(bytes, narrow, 10);
    EXPECT_EQ(narrow, "0123");
    std::int32_t words[2] = {0, 0};
    chtow4("ABCDEFGH", words, 2);
    std::string back(8, ' ');
    w4toch(words, back, 2);
    EXPECT_EQ(back, "ABCDEFGH");
    char out[4] = {'.', '.', '.', '.'};
    chtoby("xy", out, 4);
    EXPECT_EQ(std::string(out, 4), "xy..");
}

} // namespace
