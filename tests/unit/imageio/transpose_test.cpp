#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "imageio/data/transpose.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/header/telescopes.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "imageio_test.h"
#include "test_support.h"

namespace {

struct Transpose : ImageioFixture {

    std::vector<float> write(const std::string &name, std::vector<std::int64_t> dims) {
        vorlan_header h;
        vorlan_null(h);
        h.file = path(name);
        h.vrl.ndim = static_cast<int>(dims.size());
        std::int64_t n = 1;
        for (std::size_t k = 0; k < dims.size(); ++k) {
            h.vrl.dim[k] = dims[k];
            h.vrl.convert[k] = {1.0, 10.0 * (k + 1), 1.0};
            h.code[k] = "AXIS" + std::to_string(k + 1);
            n *= dims[k];
        }
        h.vrl.f_axis = 3;
        h.vrl.x_axis = 1;
        h.vrl.y_axis = 2;
        std::vector<float> data(static_cast<std::size_t>(n));
        std::iota(data.begin(), data.end(), 0.0f);
        bool error = false;
        qdf_write_image(h, data.data(), error);
        EXPECT_FALSE(error);
        return data;
    }
    vorlan_header read(const std::string &name) {
        vorlan_header h;
        vorlan_null(h);
        bool error = false;
        qdf_read_vorlan(h, path(name), ".qdf", error, 0);
        EXPECT_FALSE(error);
        qdf_close_image(h, error);
        return h;
    }
};

TEST_F(Transpose, MemoryAndDiskPathsGiveTheSameCube) {
    const auto data = write("in", {64, 48, 20});
    bool error = false;
    qdf_transpose(path("mem"), path("in"), "312", 256, error);
    ASSERT_FALSE(error);
    vorlan_header out = read("mem");
    EXPECT_EQ(out.vrl.ndim, 3);
    EXPECT_EQ(out.vrl.dim[0], 20);
    EXPECT_EQ(out.vrl.dim[1], 64);
    EXPECT_EQ(out.vrl.dim[2], 48);
    EXPECT_EQ(out.code[0], "AXIS3");
    EXPECT_DOUBLE_EQ(out.vrl.val(0), 30.0);
    EXPECT_EQ(out.vrl.f_axis, 1);
    EXPECT_EQ(out.vrl.x_axis, 2);
    EXPECT_EQ(out.vrl.y_axis, 3);
    // out(k, i, j) = in(i, j, k)
    for (std::int64_t k = 0; k < 20; k += 7)
        for (std::int64_t i = 0; i < 64; i += 9)
            for (std::int64_t j = 0; j < 48; j += 11)
                EXPECT_EQ(out.r4_1d.data[k + 20 * (i + 64 * j)], data[i + 64 * (j + 48 * k)]);

    // the disk path through the same routines, on the same blocks
    vorlan_header in, o2;
    vorlan_null(in);
    in.file = path("in.qdf");
    qdf_read_header(in, error);
    ASSERT_FALSE(error);
    qdf_transpose_header(in, o2, "312", error);
    ASSERT_FALSE(error);
    o2.file = path("disk.qdf");
    const std::int64_t blocks[5] = {1, 3072, 1, 20, 1};
    qdf_create_image(o2, error);
    ASSERT_FALSE(error);
    const auto dims = o2.vrl.dim;
    in.vrl.ndim = o2.vrl.ndim = 5;
    in.vrl.dim = {1, 3072, 1, 20, 1, 1, 1};
    o2.vrl.dim = {1, 20, 1, 3072, 1, 1, 1};
    // 1 MiB: the input is read in slices of 14 planes
    qdf_transpose4_disk(in, o2, blocks, 1, error);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said("Arrays do not fit in memory, using disk"));
    o2.vrl.dim = dims;
    o2.vrl.ndim = 3;
    qdf_close_image(o2, error);
    qdf_close_image(in, error);
    EXPECT_EQ(read("disk").r4_1d.data, out.r4_1d.data);
}

TEST_F(Transpose, CodesThatMoveNothingOrCannotApply) {
    write("flat", {50, 1, 4});
    bool error = false;
    qdf_transpose(path("copy"), path("flat"), "213", 256, error);
    ASSERT_FALSE(error);
    vorlan_header c = read("copy");
    EXPECT_EQ(c.vrl.ndim, 3);
    EXPECT_EQ(c.vrl.dim[0], 1);
    EXPECT_EQ(c.vrl.dim[1], 50);
    EXPECT_EQ(c.r4_1d.data[49], 49.0f);

    vorlan_header img, out;
    vorlan_null(img);
    img.vrl.ndim = 2;
    img.vrl.dim = {4, 5, 0, 0, 0, 0, 0};
    qdf_transpose_header(img, out, "1234", error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(said("Forcing image dimension from 2 to 4 for code 1234"));
    vorlan_header uv;
    vorlan_null(uv, "UVT");
    uv.vrl.ndim = 2;
    uv.vrl.dim = {10, 100, 0, 0, 0, 0, 0};
    qdf_transpose_header(uv, out, "1234", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Invalid code 1234 (data has only 2 dimensions)"));
    error = false;
    qdf_transpose_header(uv, out, "21", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(out.vrl.type_qdf, -10);
    EXPECT_EQ(out.vrl.dim[0], 100);
    error = false;
    qdf_transpose(path("x"), path("flat"), "3", 256, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(qdf_stis(1), 0);
}

TEST(Telescopes, AddAndRemoveByName) {
    vorlan_header h;
    vorlan_null(h);
    bool error = false;
    qdf_addteles(h, "TELE", "OKEA-SVKI", nullptr, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.vrl.nteles, 1);
    EXPECT_EQ(h.vrl.tele_words, 12);
    EXPECT_EQ(h.vrl.teles[0].name, "SVKI");
    for (const char *same : {"OKEA-SVKI", "SVKI"}) {
        qdf_addteles(h, "TELE", same, nullptr, error);
        EXPECT_EQ(h.vrl.nteles, 1) << same;
    }
    qdf_addteles(h, "TELE", "OKEA40M", nullptr, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.vrl.nteles, 2);
    EXPECT_EQ(h.vrl.tele_words, 22);
    EXPECT_EQ(h.vrl.teles[1].name, "40M");
    qdf_addteles(h, "TELE", "NOWHERE", nullptr, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(h.vrl.nteles, 2);
    EXPECT_EQ(h.vrl.tele_words, 22);
    error = false;
    qdf_rmteles(h, "OKEA-40M", error);
    qdf_rmteles(h, "SVKI", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.vrl.nteles, 0);
    EXPECT_EQ(h.vrl.tele_words, 0);
    EXPECT_TRUE(h.vrl.teles.empty());
}

} // namespace
