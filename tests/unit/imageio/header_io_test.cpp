#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "imageio/format/numfmt.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "imageio_test.h"
#include "test_support.h"

namespace {

struct HeaderIo : ImageioFixture {
    // Messages of this file carry their kind letter: "I ROUTINE: text".
    static void record_with_kind(int kind, std::string_view routine, std::string_view text) {
        messages.push_back(std::string(1, "FEWRIDTCU"[kind - 1]) + " " + std::string(routine) + ": " +
                           std::string(text));
    }
    void SetUp() override {
        ImageioFixture::SetUp();
        qio_message_set_sink_for_tests(record_with_kind);
    }

    // Writes a 16 x 8 image of 4-byte reals in a foreign number format: the
    // header blocks built by the writer for conversion code `code`, then the
    // data converted by `to_file`.
    void foreign_file(const std::string &file, int code, int nstart, int form,
                      void (*to_file)(const void *, void *, std::int32_t)) {
        int slot = 0;
        bool error = false;
        qio_geis(slot, error);
        vorlan_header h;
        vorlan_null(h);
        h.vrl.ndim = 2;
        h.vrl.dim = {16, 8, 1, 1, 1, 1, 1};
        h.source = "FOREIGN";
        qio_write_header(h, slot, error);
        auto &is = qio_image.slots[slot];
        is.istbl = nstart;
        is.iconv = code;
        ASSERT_TRUE(qio_wih(slot, "VORLAN_IMAGE", form, 14));
        std::vector<float> data(128 * 14, 0.0f);
        for (int i = 0; i < 128; ++i) data[i] = 0.5f * i - 3.0f;
        to_file(data.data(), data.data(), 128);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char *>(qio_image.qdfbig.data()), 512 * nstart);
        out.write(reinterpret_cast<const char *>(data.data()), 4 * data.size());
        out.close();
        qio_fris(slot, error);
    }

    void expect_values(const std::string &file) {
        vorlan_header h;
        vorlan_null(h);
        bool error = false;
        qdf_read_vorlan(h, file, ".qdf", error);
        ASSERT_FALSE(error);
        EXPECT_EQ(h.vrl.form, -11);
        EXPECT_EQ(h.source, "FOREIGN");
        ASSERT_EQ(h.r4_2d.data.size(), 128u);
        for (int i = 0; i < 128; ++i) ASSERT_EQ(h.r4_2d.data[i], 0.5f * i - 3.0f) << i;
        qdf_close_image(h, error);
    }
};

TEST_F(HeaderIo, BigEndianVersion2FileIsReadAndReported) {
    foreign_file(path("be.qdf"), 16, 2, -21, ier4ei);
    char title[12];
    std::ifstream(path("be.qdf"), std::ios::binary).read(title, 12);
    EXPECT_EQ(std::string(title, 12), "VORLAN>IMAGE");
    messages.clear();
    expect_values(path("be.qdf"));
    EXPECT_TRUE(said("I QIO_RIH: File is  [EEEI to IEEE], Header Version 2 (64 bit), Blocks:    2"));
    // the first block alone gives the same counts
    int slot = 0;
    bool error = false;
    qio_geis(slot, error);
    qio_image.qdfbuf.fill(0);
    std::ifstream(path("be.qdf"), std::ios::binary)
        .read(reinterpret_cast<char *>(qio_image.qdfbuf.data()), 512);
    std::string type;
    int form = 0;
    std::int64_t nblock = 0;
    ASSERT_TRUE(qio_eih(slot, type, form, nblock));
    EXPECT_EQ(type, "VORLAN_IMAGE");
    EXPECT_EQ(form, -11);
    EXPECT_EQ(nblock, 14);
    EXPECT_EQ(qio_image.slots[slot].istbl, 2);
}

TEST_F(HeaderIo, VaxVersion1FileKeepsItsFormatWhenTheHeaderIsRewritten) {
    foreign_file(path("vax.qdf"), 1, 1, -1, ier4va);
    expect_values(path("vax.qdf"));
    EXPECT_TRUE(said("Header Version 1 (32 bit)"));
    vorlan_header h;
    vorlan_null(h);
    h.file = path("vax.qdf");
    h.read_only = false;
    bool error = false;
    qdf_read_header(h, error);
    ASSERT_FALSE(error);
    h.source = "REWRITTEN";
    qdf_update_header(h, error);
    ASSERT_FALSE(error);
    qdf_close_image(h, error);
    char title[12];
    std::ifstream(path("vax.qdf"), std::ios::binary).read(title, 12);
    EXPECT_EQ(std::string(title, 12), "VORLAN_IMAGE");
    vorlan_header r;
    vorlan_null(r);
    qdf_read_vorlan(r, path("vax.qdf"), ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(r.source, "REWRITTEN");
    EXPECT_EQ(r.r4_2d.data[5], -0.5f);
}

TEST_F(HeaderIo, VersionRuleAndHeaderBuffer) {
    int slot = 0;
    bool error = false;
    qio_geis(slot, error);
    vorlan_header h;
    vorlan_null(h);
    qio_write_header(h, slot, error);
    auto &is = qio_image.slots[slot];
    is.istbl = 1;
    ASSERT_TRUE(qio_wih(slot, "VORLAN_IMAGE", -11, 20000000));
    EXPECT_EQ(is.istbl, 2);
    EXPECT_TRUE(said("LNDB 20000000 > 16777216, forcing 64 bit implementation"));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(qio_image.qdfbig.data()), 12),
              "VORLAN<IMAGE");
    // the buffer grows to the largest header and never shrinks
    messages.clear();
    EXPECT_TRUE(qio_qdfbuf("TEST", 5));
    EXPECT_TRUE(said("D TEST: QDFBIG re-allocation      5"));
    messages.clear();
    EXPECT_TRUE(qio_qdfbuf("TEST", 2));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(qio_image.mstbl, 5);
}

TEST_F(HeaderIo, VisibilityCountIsCheckedBothWays) {
    int slot = 0;
    bool error = false;
    qio_geis(slot, error);
    vorlan_header h;
    vorlan_null(h, "UVT");
    h.vrl.ndim = 2;
    h.vrl.dim = {10, 900, 1, 1, 1, 1, 1};
    h.vrl.nvisi = 1000;
    qio_write_header(h, slot, error);
    EXPECT_FALSE(qio_wih(slot, "VORLAN_UVFIL", -11, 100));
    EXPECT_TRUE(said("E QIO_WIH: Number of visibilities (1000) is greater than the visibility axis (900)"));
    EXPECT_TRUE(said("E QIO_WIH: Header NOT written"));
    std::string text;
    qio_image.slots[slot].gheads.vrl.nvisi = 800;
    EXPECT_EQ(qdf_check_nvisi(slot, text), -1);
    qio_image.slots[slot].gheads.vrl.nvisi = -1;
    EXPECT_EQ(qdf_check_nvisi(slot, text), 1);
    EXPECT_EQ(text, "Number of visibilities (-1) is lower than 0");
}

TEST(Blocking, FactorsOfNewAndExistingFiles) {
    struct Case {
        std::int64_t nblock;
        int nstart;
        bool is_new;
        int factor;
        std::int64_t after;
    };
    const Case cases[] = {{1, 2, true, 16, 14},       {100, 2, true, 16, 110},
                          {3000, 2, true, 256, 3070}, {14, 2, false, 16, 14},
                          {3070, 2, false, 256, 3070}, {5, 2, false, 1, 5}};
    for (const auto &c : cases) {
        std::int64_t n = c.nblock;
        EXPECT_EQ(qio_blocking(n, c.nstart, c.is_new), c.factor) << c.nblock;
        EXPECT_EQ(n, c.after) << c.nblock;
    }
}

} // namespace
