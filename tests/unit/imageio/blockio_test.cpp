#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "imageio/format/blockio.h"
#include "imageio/slots/qio_image.h"
#include "imageio_test.h"
#include "system/lun.h"

namespace {

using karven_test::TempDir;
using karven_test::write_file;

struct BlockIo : ::testing::Test {
    TempDir dir;
    void SetUp() override { zib_lun_reset_for_tests(); }
    void TearDown() override { zib_lun_reset_for_tests(); }
};

TEST_F(BlockIo, BlocksRoundTripThroughAUnit) {
    const std::string file = (dir / "blocks.qdf").string();
    int unit = 0;
    ASSERT_EQ(zib_getlun(unit), 1);
    ASSERT_EQ(zib_open(unit, file, "NEW", false), 0);
    std::array<std::int32_t, 128> a{}, b{};
    for (int i = 0; i < 128; ++i) a[i] = i * 3 - 7;
    EXPECT_EQ(qio_wiox(unit, 2, a.data(), 128), 0);
    a[0] = 42;
    EXPECT_EQ(qio_wiox(unit, 1, a.data(), 128), 0);
    EXPECT_EQ(qio_riox(unit, 2, b.data(), 128), 0);
    EXPECT_EQ(b[0], -7);
    EXPECT_EQ(b[127], 127 * 3 - 7);
    EXPECT_EQ(qio_riox(unit, 1, b.data(), 1), 0);
    EXPECT_EQ(b[0], 42);
    EXPECT_NE(qio_riox(unit, 3, b.data(), 128), 0); // beyond the end
    EXPECT_EQ(qio_riox(unit, 1, b.data(), -4), 0);   // a negative count moves nothing
    zib_close_one(unit);
    EXPECT_NE(qio_riox(unit, 1, b.data(), 128), 0); // no file on the unit
    zib_frelun(unit);
}

TEST_F(BlockIo, KindOfAFile) {
    struct Case {
        const char *name, *contents;
        int kind;
    } cases[] = {
        {"a.qdf", "VORLAN_IMAGE and more", 1},
        {"b.fits", "SIMPLE  =                    T", 2},
        {"c.txt", "some text of 12 bytes", 0},
    };
    for (const auto &c : cases) {
        write_file(dir / c.name, c.contents);
        int kind = -1;
        bool error = false;
        zun_file_guess_fromname("GUESS", (dir / c.name).string(), kind, error);
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    write_file(dir / "empty", "");
    int kind = -1;
    bool error = false;
    const std::string out = captured(
        [&] { zun_file_guess_fromname("GUESS", (dir / "empty").string(), kind, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(kind, 0);
    EXPECT_NE(out.find("E-GUESS,  Error reading file " + (dir / "empty").string()), std::string::npos);
    error = false;
    const std::string missing = captured(
        [&] { zun_file_guess_fromname("GUESS", (dir / "none").string(), kind, error); });
    EXPECT_TRUE(error);
    EXPECT_NE(missing.find("E-GUESS,  Error opening file "), std::string::npos);
    // every unit went back to the pool
    int unit = 0;
    EXPECT_EQ(zib_getlun(unit), 1);
    EXPECT_EQ(unit, zib_lun_first);
}

TEST(SlotSettings, StartingBlocksPreallocationAndStatus) {
    qio_image_reset_for_tests();
    bool error = false;
    for (int n : {0, 11, -2}) {
        EXPECT_EQ(captured([&] { qdf_stbl(n, error); }), "E-QDF_STBL,  Invalid starting block number\n");
        EXPECT_TRUE(error);
        EXPECT_EQ(qdf_stbl_get(), 2);
        error = false;
    }
    qdf_stbl(10, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(qdf_stbl_get(), 10);
    EXPECT_EQ(qdf_stis(0), -1);
    EXPECT_EQ(qdf_stis(31), -1);
    EXPECT_EQ(qdf_stis(30), 0);
    EXPECT_EQ(captured([] { qdf_prealloc(true); }), "I-QDF_PREALLOC,  Use pre-allocation\n");
    EXPECT_TRUE(qio_image.pre_allocate);
    EXPECT_EQ(captured([] { qdf_prealloc(false); }), "I-QDF_PREALLOC,  No pre-allocation\n");
    EXPECT_EQ(captured([&] { qio_lsis("", error); }), "I-QIO_LSIS,  No allocated image in QIO library\n");
    qio_image_reset_for_tests();
}

} // namespace
