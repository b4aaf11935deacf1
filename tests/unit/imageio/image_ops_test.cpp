#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "imageio/format/blockio.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "imageio_test.h"
#include "test_support.h"

namespace {

int slots_in_use() {
    int n = 0;
    for (int s = 1; s <= qio_max_image_slots; ++s) n += qdf_stis(s) != 0;
    return n;
}

struct ImageOps : ImageioFixture {

    // A cube of 4-byte reals whose values are their 0-based element index.
    std::vector<float> write_cube(const std::string &file, std::int64_t nx, std::int64_t ny,
                                  std::int64_t nz) {
        vorlan_header h;
        vorlan_null(h);
        h.file = file;
        h.vrl.ndim = 3;
        h.vrl.dim = {nx, ny, nz, 1, 1, 1, 1};
        std::vector<float> data(static_cast<std::size_t>(nx * ny * nz));
        std::iota(data.begin(), data.end(), 0.0f);
        bool error = false;
        qdf_write_image(h, data.data(), error);
        EXPECT_FALSE(error);
        return data;
    }
};

TEST_F(ImageOps, CubeRoundTripsAndFileIsBlockedToWholeRecords) {
    const auto data = write_cube(path("cube"), 10, 20, 3);
    // 600 reals: 5 data blocks, factor 16, so 2 + 14 blocks.
    EXPECT_EQ(std::filesystem::file_size(path("cube.qdf")), 16u * 512u);
    EXPECT_EQ(slots_in_use(), 0);

    vorlan_header h;
    vorlan_null(h);
    bool error = false;
    qdf_read_vorlan(h, path("cube"), ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.vrl.ndim, 3);
    EXPECT_EQ(h.r4_3d.shape, (std::array<std::int64_t, 3>{10, 20, 3}));
    EXPECT_EQ(h.r4_3d.data, data);
    EXPECT_EQ(qdf_stis(h.slot), qio_external_read);
    qdf_close_image(h, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(slots_in_use(), 0);
    qdf_close_image(h, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("No such image"));
}

TEST_F(ImageOps, SubCubesReadContiguousAndNot) {
    const auto data = write_cube(path("sub.qdf"), 10, 10, 2);
    vorlan_header h;
    vorlan_null(h);
    h.file = path("sub.qdf");
    bool error = false;
    qdf_read_header(h, error);
    ASSERT_FALSE(error);
    // pixels 2..4 of row 3 of plane 1: contiguous
    h.blc = {2, 3, 1, 0, 0, 0, 0};
    h.trc = {4, 3, 1, 0, 0, 0, 0};
    std::vector<float> three(3);
    qdf_read_data(h, three.data(), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(three, (std::vector<float>{21, 22, 23}));
    // a 2 x 2 x 2 box: not contiguous, read through a covering region
    h.blc = {5, 6, 1, 0, 0, 0, 0};
    h.trc = {6, 7, 2, 0, 0, 0, 0};
    std::vector<float> box(8);
    qdf_read_data(h, box.data(), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(box, (std::vector<float>{54, 55, 64, 65, 154, 155, 164, 165}));
    for (int ms = 1; ms <= qio_max_memory_slots; ++ms) EXPECT_EQ(qio_image.mems[ms].mslot, 0);
    qdf_close_image(h, error);
}

TEST_F(ImageOps, UpdatingARegionKeepsTheRestOfTheRecord) {
    auto data = write_cube(path("upd.qdf"), 10, 10, 1);
    vorlan_header h;
    vorlan_null(h);
    h.file = path("upd.qdf");
    h.vrl.ndim = 2;
    h.vrl.dim = {10, 10, 1, 1, 1, 1, 1};
    h.blc = {0, 4, 0, 0, 0, 0, 0};
    h.trc = {0, 5, 0, 0, 0, 0, 0};
    std::vector<float> rows(20, -1.0f);
    bool error = false;
    qdf_update_image(h, rows.data(), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(slots_in_use(), 0);
    for (int i = 30; i < 50; ++i) data[i] = -1.0f;
    vorlan_header r;
    vorlan_null(r);
    qdf_read_vorlan(r, path("upd.qdf"), ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(r.r4_3d.data, data);
    qdf_close_image(r, error);
    // a region that is not contiguous cannot be written
    h.blc = {2, 2, 0, 0, 0, 0, 0};
    h.trc = {3, 3, 0, 0, 0, 0, 0};
    qdf_update_image(h, rows.data(), error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Subset option not yet supported"));
    EXPECT_EQ(slots_in_use(), 0);
}

TEST_F(ImageOps, EightByteElementsUseTheirTrueSize) {
    for (int form : {-12, -19}) {
        vorlan_header h;
        vorlan_null(h);
        h.file = path("wide" + std::to_string(-form) + ".qdf");
        h.vrl.form = form;
        h.vrl.ndim = 1;
        h.vrl.dim = {300, 1, 1, 1, 1, 1, 1};
        std::vector<std::int64_t> in(300), out(300, 0);
        for (int i = 0; i < 300; ++i) in[i] = 1000000007LL * i;
        bool error = false;
        qdf_write_image(h, in.data(), error);
        ASSERT_FALSE(error) << form;
        vorlan_header r;
        vorlan_null(r);
        r.file = h.file;
        qdf_read_header(r, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(r.vrl.form, form);
        qdf_read_data(r, out.data(), error);
        ASSERT_FALSE(error);
        EXPECT_EQ(in, out) << form;
        qdf_close_image(r, error);
    }
}

TEST_F(ImageOps, FailuresLeaveNoSlotOrUnitTaken) {
    karven_test::write_file(dir / "text.qdf", std::string(1024, 'x'));
    {
        // a version-2 title announcing 5 header blocks in a file of 2 blocks
        std::string big(1024, '\0');
        std::memcpy(big.data(), "VORLAN<IMAGE", 12);
        const std::int32_t words[4] = {-11, 10, 0, 5};
        std::memcpy(big.data() + 12, words, sizeof words);
        karven_test::write_file(dir / "short.qdf", big);
    }
    for (int i = 0; i < 40; ++i) {
        for (const char *name : {"missing", "text", "short"}) {
            vorlan_header h;
            vorlan_null(h);
            h.file = path(name);
            bool error = false;
            qdf_read_header(h, error);
            EXPECT_TRUE(error) << name;
            EXPECT_EQ(h.slot, 0);
        }
    }
    EXPECT_TRUE(said("Cannot read input file"));
    EXPECT_TRUE(said("text.qdf is neither a VORLAN data frame nor a SIMPLE FITS file"));
    EXPECT_EQ(slots_in_use(), 0);
    int unit = 0;
    EXPECT_EQ(zib_getlun(unit), 1);
    EXPECT_EQ(unit, zib_lun_first); // every unit was given back
}

TEST_F(ImageOps, ThirtySlotsThenTooManyImages) {
    int slot = 0;
    bool error = false;
    for (int i = 1; i <= 30; ++i) {
        qio_geis(slot, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(slot, i);
    }
    qio_geis(slot, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(said("QDF_GEIS: Too many images"));
    error = false;
    qio_fris(7, error);
    qio_geis(slot, error);
    EXPECT_EQ(slot, 7);
    qio_fris(7, error);
    qio_fris(7, error);
    EXPECT_TRUE(said("FRIS: Image slot is empty"));
}

TEST_F(ImageOps, FailedWriteBackIsReportedByTheRelease) {
    write_cube(path("wb.qdf"), 8, 8, 1);
    vorlan_header h;
    vorlan_null(h);
    h.file = path("wb.qdf");
    h.read_only = false;
    bool error = false;
    qdf_read_header(h, error);
    ASSERT_FALSE(error);
    int ms = 0;
    void *address = nullptr;
    qio_gems(ms, h.slot, {}, {}, address, -11, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(static_cast<float *>(address)[9], 9.0f);
    // the file can no longer be opened for the write-back
    qio_image.slots[h.slot].cname = dir.str();
    qio_fris(h.slot, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Write error in data"));
    EXPECT_EQ(slots_in_use(), 0);
}

TEST_F(ImageOps, MappingWritesBackOnRelease) {
    write_cube(path("map.qdf"), 8, 8, 1);
    vorlan_header h;
    vorlan_null(h);
    h.file = path("map.qdf");
    h.read_only = false;
    bool error = false;
    qdf_read_header(h, error);
    ASSERT_FALSE(error);
    int ms = 0;
    void *address = nullptr;
    qio_gems(ms, h.slot, {0, 2, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0}, address, -11, error);
    ASSERT_FALSE(error);
    auto *row = static_cast<float *>(address);
    EXPECT_EQ(row[0], 8.0f);
    row[0] = 99.0f;
    qio_frms(ms, error);
    ASSERT_FALSE(error);
    qio_frms(ms, error);
    EXPECT_TRUE(said("QIO_FRMS: Memory slot is empty"));
    qdf_close_image(h, error);
    vorlan_header r;
    vorlan_null(r);
    error = false;
    qdf_read_vorlan(r, path("map.qdf"), ".qdf", error);
    ASSERT_FALSE(error);
    ASSERT_EQ(r.r4_3d.data.size(), 64u);
    EXPECT_EQ(r.r4_3d.data[8], 99.0f);
    EXPECT_EQ(r.r4_3d.data[9], 9.0f);
    EXPECT_EQ(r.r4_3d.data[0], 0.0f);
}

TEST_F(ImageOps, RecordsTheFileDoesNotHoldMapAsZeros) {
    vorlan_header h;
    vorlan_null(h);
    h.file = path("fresh.qdf");
    h.vrl.ndim = 2;
    h.vrl.dim = {64, 64, 1, 1, 1, 1, 1};
    bool error = false;
    qdf_create_image(h, error);
    ASSERT_FALSE(error);
    // 32 data blocks, factor 16: only the first record exists on disk
    EXPECT_EQ(qio_image.slots[h.slot].imblock, 16);
    int ms = 0;
    void *address = nullptr;
    qio_gems(ms, h.slot, {}, {}, address, -11, error);
    ASSERT_FALSE(error);
    const auto *values = static_cast<const float *>(address);
    for (int i = 0; i < 4096; i += 97) ASSERT_EQ(values[i], 0.0f) << i;
    EXPECT_EQ(values[4095], 0.0f);
    qdf_close_image(h, error);
    EXPECT_FALSE(error);
    vorlan_header r;
    vorlan_null(r);
    qdf_read_vorlan(r, path("fresh.qdf"), ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(std::count(r.r4_2d.data.begin(), r.r4_2d.data.end(), 0.0f), 4096);
}

TEST_F(ImageOps, TruncatedDataFailToRead) {
    write_cube(path("cut.qdf"), 64, 64, 1);
    std::filesystem::resize_file(path("cut.qdf"), 20 * 512);
    vorlan_header h;
    vorlan_null(h);
    bool error = false;
    qdf_read_vorlan(h, path("cut.qdf"), ".qdf", error);
    EXPECT_TRUE(error);
    // refused when opened: the header promises more data than the file holds
    EXPECT_TRUE(said("cut.qdf: incomplete data: 4096 elements need 16384 bytes, the file holds 9216"));
    qdf_close_image(h, error);
    EXPECT_EQ(slots_in_use(), 0);
    for (int ms = 1; ms <= qio_max_memory_slots; ++ms) EXPECT_EQ(qio_image.mems[ms].mslot, 0);
}

TEST_F(ImageOps, ExtendingAlongTheLastAxisKeepsTheData) {
    const auto data = write_cube(path("ext.qdf"), 16, 16, 2);
    vorlan_header h;
    vorlan_null(h);
    h.file = path("ext.qdf");
    bool error = false;
    qdf_extend_image(h, 40, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.vrl.dim[2], 40);
    EXPECT_EQ(qdf_stis(h.slot), qio_writeable);
    qdf_close_image(h, error);
    // 16*16*40 reals = 80 blocks: factor 16 and 94 data blocks
    EXPECT_EQ(std::filesystem::file_size(path("ext.qdf")), 96u * 512u);
    vorlan_header r;
    vorlan_null(r);
    qdf_read_vorlan(r, path("ext.qdf"), ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(r.r4_3d.shape[2], 40);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), r.r4_3d.data.begin()));
    EXPECT_EQ(r.r4_3d.data.back(), 0.0f);
    qdf_close_image(r, error);
    // not larger: nothing changes, the file is bound writeable
    vorlan_header s;
    vorlan_null(s);
    s.file = path("ext.qdf");
    qdf_extend_image(s, 3, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(s.vrl.dim[2], 40);
    EXPECT_EQ(qdf_stis(s.slot), qio_writeable);
}

TEST_F(ImageOps, HeaderUpdateReachesTheFile) {
    write_cube(path("hdr.qdf"), 4, 4, 1);
    vorlan_header h;
    vorlan_null(h);
    h.file = path("hdr.qdf");
    h.read_only = false;
    bool error = false;
    qdf_read_header(h, error);
    ASSERT_FALSE(error);
    h.source = "ORION";
    h.vrl.restfre = 115271.2018;
    qdf_update_header(h, error);
    ASSERT_FALSE(error);
    qdf_close_image(h, error);
    vorlan_header r;
    vorlan_null(r);
    r.file = path("hdr.qdf");
    qdf_read_header(r, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(r.source, "ORION");
    EXPECT_DOUBLE_EQ(r.vrl.restfre, 115271.2018);
}

TEST_F(ImageOps, ReadVorlanRankAndFormatRules) {
    write_cube(path("r.qdf"), 10, 20, 5);
    struct Case {
        std::optional<int> rank;
        int form;
        bool fails;
        const char *text;
    };
    const Case cases[] = {
        {-2, 0, true, "Rank mismatch: Image 3, Requested 2"},
        {0, 0, false, ""},
        {std::nullopt, -12, true, "Only double images supported"},
        {2, 0, true, "File has rank > "},
    };
    for (const auto &c : cases) {
        messages.clear();
        vorlan_header h;
        vorlan_null(h);
        h.vrl.form = c.form;
        bool error = false;
        qdf_read_vorlan(h, path("r"), ".qdf", error, c.rank);
        EXPECT_EQ(error, c.fails) << c.text;
        if (c.fails) EXPECT_TRUE(said(c.text)) << c.text;
        else EXPECT_EQ(h.r4_1d.data.size(), 1000u);
        qdf_close_image(h, error);
    }
}

TEST_F(ImageOps, CompareShape) {
    struct Case {
        std::vector<std::int64_t> a, b;
        bool same;
    };
    const Case cases[] = {{{10, 20}, {10, 20, 1}, true},
                          {{10, 20}, {10, 21, 1}, false},
                          {{10, 20}, {10, 20, 2}, false}};
    for (const auto &c : cases) {
        vorlan_header x, y;
        vorlan_null(x);
        vorlan_null(y);
        x.vrl.ndim = static_cast<int>(c.a.size());
        y.vrl.ndim = static_cast<int>(c.b.size());
        std::copy(c.a.begin(), c.a.end(), x.vrl.dim.begin());
        std::copy(c.b.begin(), c.b.end(), y.vrl.dim.begin());
        bool same = !c.same;
        qdf_compare_shape(x, y, same);
        EXPECT_EQ(same, c.same);
        qdf_compare_shape(y, x, same);
        EXPECT_EQ(same, c.same);
    }
}

} // namespace
