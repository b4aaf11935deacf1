#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "imageio/format/numfmt.h"

namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

struct NumberFormats : ::testing::Test {
    void SetUp() override { qdf_rsetblnk(); }
    void TearDown() override { qdf_rsetblnk(); }
};

TEST_F(NumberFormats, CountOfZeroOrLessLeavesOutputUntouched) {
    std::uint32_t in[2] = {1, 2}, out[2] = {7, 7};
    for (std::int32_t n : {0, -5}) {
        ier4ei(in, out, n);
        ier4va(in, out, n);
        var8ie_sl(in, out, n);
        EXPECT_EQ(out[0], 7u);
        EXPECT_EQ(out[1], 7u);
    }
}

TEST_F(NumberFormats, ByteReversalsAndTheirTwins) {
    const std::uint32_t w[2] = {0x11223344u, 0xA1B2C3D4u};
    std::uint32_t o[2];
    iei4ei(w, o, 2);
    EXPECT_EQ(o[0], 0x44332211u);
    EXPECT_EQ(o[1], 0xD4C3B2A1u);
    std::uint64_t d = 0x0102030405060708ull, e = 0;
    iei8ei_sl(&d, &e, std::int64_t{1});
    EXPECT_EQ(e, 0x0807060504030201ull);
    std::uint16_t s[2] = {0x1234, 0xABCD};
    eii2ie(s, s, 2); // in place
    EXPECT_EQ(s[0], 0x3412);
    EXPECT_EQ(s[1], 0xCDAB);
    std::uint32_t c[2];
    vai4ie(w, c, 2);
    EXPECT_EQ(std::memcmp(c, w, 8), 0);
}

TEST_F(NumberFormats, VaxSingleOfOneAndBack) {
    const float one = 1.0f;
    std::uint16_t halves[2];
    ier4va(&one, halves, 1);
    EXPECT_EQ(halves[0], 0x4080);
    EXPECT_EQ(halves[1], 0x0000);
    float back = 0;
    var4ie(halves, &back, 1);
    EXPECT_EQ(back, 1.0f);
    // round trip of ordinary values through VAX and through big-endian VAX pairs
    const float vals[5] = {-2.5f, 3.14159f, 1e-30f, 6.0e37f, -0.001f};
    float vax[5], be[5], rt[5];
    ier4va(vals, vax, 5);
    var4ei(vax, be, 5);
    eir4ie(be, rt, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rt[i], vals[i]);
}

TEST_F(NumberFormats, VaxSingleSpecialValuesUseTheBlankingPattern) {
    const float in[5] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         std::bit_cast<float>(0x3F807E00u), std::bit_cast<float>(0x00000100u), 2.0f};
    std::uint32_t out[5];
    ier4va(in, out, 5);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 0u);
    EXPECT_EQ(out[2], 0u);
    EXPECT_EQ(out[3], 0u); // subnormal
    EXPECT_NE(out[4], 0u);
    qdf_setblnk4(-1000.0f);
    ier4va(in, out, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], bits(-1000.0f));
    qdf_rsetblnk();
    ier4va(in, out, 1);
    EXPECT_EQ(out[0], 0u);
}

TEST_F(NumberFormats, BigEndianToVaxKeepsItsInput) {
    float x = 1.0f, be;
    ier4ei(&x, &be, 1);
    const float saved = be;
    std::uint16_t halves[2];
    eir4va(&be, halves, 1);
    EXPECT_EQ(halves[0], 0x4080);
    EXPECT_EQ(bits(be), bits(saved));
}

TEST_F(NumberFormats, VaxDouble) {
    const double one = 1.0;
    std::uint16_t h[4];
    ier8va(&one, h, 1);
    EXPECT_EQ(h[0], 0x4080);
    EXPECT_EQ(h[1] | h[2] | h[3], 0);
    double back = 0;
    var8ie(h, &back, 1);
    EXPECT_EQ(back, 1.0);

    const double big = std::ldexp(1.0, 130), tiny = std::ldexp(1.0, -140);
    std::uint64_t o = 1;
    qdf_setblnk8(-5.0);
    ier8va(&big, &o, 1);
    EXPECT_EQ(o, std::bit_cast<std::uint64_t>(-5.0));
    ier8va(&tiny, &o, 1);
    EXPECT_EQ(o, 0u);

    // first four bytes zero, last four not: a tiny non-zero value
    std::uint16_t z[4] = {0, 0, 0x1234, 0x5678};
    double t = 1.0;
    var8ie(z, &t, 1);
    EXPECT_NE(t, 0.0);
    EXPECT_LT(std::abs(t), 1e-38);

    // round trip through VAX D and through its big-endian pairs (3 bits dropped)
    const double vals[3] = {-123.456, 6.02e23, 1.0 / 3.0};
    double vax[3], be[3], rt[3];
    ier8va(vals, vax, 3);
    var8ei(vax, be, 3);
    eir8va(be, vax, 3);
    var8ie(vax, rt, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rt[i], vals[i]);
}

} // namespace
