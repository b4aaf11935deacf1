#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/header/telescopes.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "imageio_test.h"
#include "test_support.h"

namespace {

struct Slots : ImageioFixture {
    int take() {
        int slot = 0;
        bool error = false;
        qio_geis(slot, error);
        return slot;
    }
    void give_header(int slot, std::int64_t nx, std::int64_t ny) {
        vorlan_header h;
        vorlan_null(h);
        h.vrl.ndim = 2;
        h.vrl.dim = {nx, ny, 1, 1, 1, 1, 1};
        bool error = false;
        qio_write_header(h, slot, error);
    }
};

TEST_F(Slots, CreatingSizesTheFileByItsBlocking) {
    struct Case {
        std::int64_t nx, ny;
        bool prealloc;
        std::uintmax_t blocks;
        int factor;
    };
    // 128 reals: 1 data block, factor 16, zero block at 16; 3000 data blocks:
    // factor 256 and 3072 blocks with pre-allocation
    const Case cases[] = {{128, 1, false, 16, 16}, {128, 1, true, 16, 16},
                          {128, 3000, true, 3072, 256}};
    for (const auto &c : cases) {
        qdf_prealloc(c.prealloc);
        const int slot = take();
        give_header(slot, c.nx, c.ny);
        bool error = false;
        const std::string file = path("new.qdf");
        qio_cris(slot, "VORLAN_IMAGE", file, -11, c.nx * c.ny, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(std::filesystem::file_size(file), c.blocks * 512) << c.ny;
        EXPECT_EQ(qio_image.slots[slot].isbig, c.factor);
        EXPECT_EQ(qio_image.slots[slot].imblock, static_cast<std::int64_t>(c.blocks));
        EXPECT_EQ(qdf_stis(slot), qio_writeable);
        qio_fris(slot, error);
        EXPECT_FALSE(error);
    }
    const int slot = take();
    give_header(slot, 0, 0);
    bool error = false;
    qio_cris(slot, "VORLAN_IMAGE", path("empty.qdf"), -11, 0, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("CRIS: Image size is null or negative "));
    error = false;
    qio_cris(slot, "VORLAN_UVDAT", path("old.qdf"), -11, 100, error);
    EXPECT_TRUE(said("CRIS: UVDAT format is obsolete, use VORLAN_UVFIL"));
    EXPECT_EQ(qdf_stis(slot), qio_allocated);
    EXPECT_EQ(qio_image.slots[slot].iunit, 0);
}

TEST_F(Slots, HeaderBlocksGrowWithManyTelescopes) {
    vorlan_header h;
    vorlan_null(h);
    h.file = path("teles.qdf");
    h.vrl.ndim = 1;
    h.vrl.dim = {100, 1, 1, 1, 1, 1, 1};
    bool error = false;
    for (const char *t : {"SVKI", "40M", "ALMA", "ACA", "APEX", "ATF"}) qdf_addteles(h, "TELE", t, nullptr, error);
    h.vrl.teles.resize(30, h.vrl.teles[0]);
    h.vrl.nteles = 30;
    h.vrl.tele_words = 302;
    std::vector<float> data(100, 1.5f);
    qdf_write_image(h, data.data(), error);
    ASSERT_FALSE(error);
    vorlan_header r;
    vorlan_null(r);
    qdf_read_vorlan(r, path("teles.qdf"), ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(r.vrl.nteles, 30);
    EXPECT_EQ(r.r4_1d.data[99], 1.5f);
    EXPECT_GT(qio_image.slots[r.slot].istbl, 2);
}

TEST_F(Slots, WorkImagesHaveNoFile) {
    const int slot = take();
    give_header(slot, 10, 10);
    bool error = false;
    qio_crws(slot, "VORLAN_IMAGE", -11, 100, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(qio_image.slots[slot].ichan, 0);
    EXPECT_EQ(qio_image.slots[slot].iunit, 0);
    std::vector<float> a(100, 7.0f);
    int ms = 0;
    qio_pums(ms, slot, {}, {}, a.data(), -11, error);
    ASSERT_FALSE(error);
    qio_frms(ms, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(a[0], 7.0f);
    qio_dams(ms, slot, {}, {}, a.data(), -11, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("QIO_REMS: Virtual Memory slot cannot be read"));
    error = false;
    qio_frms(ms, error);
    qio_fris(slot, error);
    EXPECT_EQ(qdf_stis(slot), qio_empty);
    // a work image of 0 elements named as a UV table becomes one
    const int uv = take();
    qio_crws(uv, "VORLAN_UVFIL", -11, 0, error);
    EXPECT_EQ(qio_image.slots[uv].gheads.vrl.type_qdf, qdf_kind_uvt);
}

TEST_F(Slots, SixtyMemoryFramesAtMost) {
    const int slot = take();
    give_header(slot, 4, 4);
    bool error = false;
    qio_crws(slot, "VORLAN_IMAGE", -11, 16, error);
    void *address = nullptr;
    int ms = 0;
    for (int i = 1; i <= 60; ++i) {
        qio_gems(ms, slot, {}, {}, address, -11, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(ms, i);
    }
    qio_gems(ms, slot, {}, {}, address, -11, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(ms, 0);
    EXPECT_TRUE(said("GMS: Too many memory frames"));
    error = false;
    qio_clis(slot, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(qdf_stis(slot), qio_allocated);
    for (int i = 1; i <= 60; ++i) EXPECT_EQ(qio_image.mems[i].mslot, 0);
}

TEST_F(Slots, StatusSwitchesAndQueries) {
    EXPECT_EQ(qdf_stis(0), -1);
    EXPECT_EQ(qdf_stis(31), -1);
    const int slot = take();
    EXPECT_EQ(qio_chis(slot, false), qio_allocated);
    EXPECT_EQ(qdf_stis(slot), qio_allocated);
    vorlan_header *address = nullptr;
    bool error = false;
    qdf_geih(slot, address, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(address, nullptr);
    EXPECT_TRUE(said("GEIH: Image slot is not mapped"));
    const std::int64_t dims[7] = {5, 0, -3, 1, 1, 1, 1};
    qio_cdim(slot, 3, dims);
    int ndim = 0;
    qio_dims7 got{};
    qdf_dims(slot, ndim, got);
    EXPECT_EQ(ndim, 3);
    EXPECT_EQ(got, (qio_dims7{5, 1, 1, 1, 1, 1, 1}));
    messages.clear();
    qio_lsis("", error);
    EXPECT_TRUE(said("QIO_LSIS: Slot 1 allocated, no unit"));
    qio_fris(slot, error);
    messages.clear();
    qio_lsis("", error);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "QIO_LSIS: No allocated image in QIO library");
}

TEST_F(Slots, ReadOnlySlotsRefuseHeaderWrites) {
    vorlan_header h;
    vorlan_null(h);
    h.file = path("ro.qdf");
    h.vrl.ndim = 1;
    h.vrl.dim = {10, 1, 1, 1, 1, 1, 1};
    std::vector<float> data(10, 2.0f);
    bool error = false;
    qdf_write_image(h, data.data(), error);
    ASSERT_FALSE(error);
    const auto before = std::filesystem::last_write_time(path("ro.qdf"));
    vorlan_header r;
    vorlan_null(r);
    r.file = path("ro.qdf");
    qdf_read_header(r, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(qdf_stis(r.slot), qio_read_only);
    qdf_flih(r.slot, true, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("FLIH: Image slot is not Writeable"));
    EXPECT_EQ(std::filesystem::last_write_time(path("ro.qdf")), before);
}

TEST(PatchWeight, OldUvWeightsAreDoubled) {
    std::vector<float> rows(20, 1.0f); // two visibilities of 10 words
    patch_weight(1, rows.data(), 10, 2, 1, 1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rows[i], i % 10 == 9 ? 2.0f : 1.0f) << i;
    std::vector<float> short_rows(18, 1.0f);
    patch_weight(1, short_rows.data(), 9, 2, 1, 1);
    for (float x : short_rows) EXPECT_EQ(x, 1.0f);
}

} // namespace
