#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "imageio/format/header_v1.h"
#include "imageio/format/numfmt.h"
#include "imageio_test.h"

namespace {

using block = std::array<std::int32_t, 128>;

TEST(HeaderV1, SectionLengthsAreCutToTheirSlots) {
    block b{};
    b[11 - 1] = 200; // GENERAL: 50 words
    b[114 - 1] = 16; // NOISE: 4 words for a slot of 2
    b[117 - 1] = 20; // PROPERMOTION: 5 words, 4 read
    b[41 - 1] = 2;   // BLANKING: less than a word, absent
    for (int i = 118; i <= 122; ++i) b[i - 1] = i;
    qio_hd32 h;
    bool error = false;
    const std::string out = captured([&] { qio_read32header(h, b.data(), error); });
    EXPECT_FALSE(error);
    EXPECT_EQ(h.sec[sec32_general].len, 29);
    EXPECT_EQ(h.sec[sec32_noise].len, 2);
    EXPECT_EQ(h.sec[sec32_propermotion].len, 4);
    EXPECT_EQ(h.sec[sec32_propermotion].w[3], 121);
    EXPECT_EQ(h.sec[sec32_blanking].len, 0);
    // the absent blanking keeps the fresh image's values
    EXPECT_EQ(hd32_get<float>(h.sec[sec32_blanking], hd32::blank), 1.23456e34f);
    EXPECT_EQ(out.find("GENERAL"), std::string::npos);
    EXPECT_EQ(out.find("PROPERMOTION too long"), std::string::npos);
    EXPECT_NE(out.find("W-QDF_RHSEC32,  Section NOISE too long\n"), std::string::npos);
}

TEST(HeaderV1, PackAndUnpack) {
    qio_hd32 h;
    auto &g = h.sec[sec32_general];
    hd32_put<std::int32_t>(g, hd32::ndim, 3);
    const std::int32_t dims[4] = {100, 0, -3, 1};
    for (int k = 0; k < 4; ++k) hd32_put(g, hd32::dim + k, dims[k]);
    hd32_put(g, hd32::convert + 2 * 4, 42.5); // value of axis 2
    auto &p = h.sec[sec32_position];
    std::memcpy(p.w.data() + hd32::source, "ORION       ", 12);
    hd32_put(p, hd32::ra, 1.25);
    hd32_put(p, hd32::epoc, 1950.0f);
    h.sec[sec32_noise].len = 5; // too long: cut to its slot
    hd32_put(h.sec[sec32_noise], 0, 0.5f);
    block b;
    b.fill(-1);
    bool error = false;
    const std::string out = captured([&] { qio_write32header(h, b.data(), error); });
    EXPECT_EQ(out, "W-QDF_WHSEC32,  Section NOISE too long\n");
    EXPECT_EQ(b[11 - 1], 116);
    EXPECT_EQ(b[13 - 1], 100);
    EXPECT_EQ(b[14 - 1], 1);
    EXPECT_EQ(b[15 - 1], 1);
    EXPECT_EQ(b[16 - 1], 1);
    EXPECT_EQ(b[114 - 1], 8);
    EXPECT_EQ(b[117 - 1], 0);            // proper motion absent
    EXPECT_EQ(b[118 - 1], 0);            // and its slot cleared
    EXPECT_EQ(b[44 - 1], 0);             // extrema absent
    EXPECT_EQ(b[5 - 1], -1);             // outside the sections: untouched
    EXPECT_EQ(std::memcmp(&b[75 - 1], "ORION", 5), 0);
    double ra;
    std::memcpy(&ra, &b[78 - 1], 8);
    EXPECT_EQ(ra, 1.25);
    qio_hd32 back;
    captured([&] { qio_read32header(back, b.data(), error); });
    EXPECT_EQ(hd32_get<double>(back.sec[sec32_general], hd32::convert + 8), 42.5);
    EXPECT_EQ(hd32_get<float>(back.sec[sec32_position], hd32::epoc), 1950.0f);
    EXPECT_EQ(back.sec[sec32_noise].len, 2);
    EXPECT_EQ(back.sec[sec32_extrema].len, 0);
    bool bad = false;
    captured([&] { qio_whsec32(b.data(), "NOTHING", b.data(), 1, bad); });
    EXPECT_TRUE(bad);
}

TEST(HeaderV1, FieldWiseConversion) {
    block in{};
    std::memcpy(&in[0], "VORLAN.IMAGE", 12);
    in[4 - 1] = -21;
    const double pos[4] = {1.5, -0.25, 3.0, 0.125};
    std::memcpy(&in[78 - 1], pos, 32); // four 8-byte values on an odd word
    const float epoc = 2000.0f;
    std::memcpy(&in[86 - 1], &epoc, 4);
    std::memcpy(&in[56 - 1], "Jy/beam     RA          ", 24);
    std::memcpy(&in[75 - 1], "SOURCE      ", 12);
    block big, back;
    qio_cvhd32(128, in.data(), big.data(), ier8ei, ier4ei, iei4ei);
    EXPECT_EQ(static_cast<std::uint32_t>(big[4 - 1]), __builtin_bswap32(static_cast<std::uint32_t>(-21)));
    EXPECT_EQ(static_cast<std::uint32_t>(big[86 - 1]), __builtin_bswap32(0x44FA0000u));
    std::uint64_t first;
    std::memcpy(&first, &big[78 - 1], 8);
    EXPECT_EQ(first, __builtin_bswap64(0x3FF8000000000000ull));
    EXPECT_EQ(std::memcmp(&big[56 - 1], &in[56 - 1], 4 * 18), 0); // texts unchanged
    EXPECT_EQ(std::memcmp(&big[75 - 1], &in[75 - 1], 12), 0);
    EXPECT_EQ(std::memcmp(&big[0], "VORLAN.IMAGE", 12), 0);
    qio_cvhd32(128, big.data(), back.data(), eir8ie, eir4ie, eii4ie);
    EXPECT_EQ(back, in);
}

} // namespace
