#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imageio/data/uv_tables.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "imageio_test.h"
#include "system/lun.h"

namespace {

using karven_test::TempDir;

// Word w (1-based) of visibility i (1-based) of the test tables.
float word(std::int64_t i, std::int64_t w) { return static_cast<float>(i * 100 + w); }

struct UvTables : ::testing::Test {
    TempDir dir;
    void SetUp() override
    {
        zib_lun_reset_for_tests();
        qio_image_reset_for_tests();
    }
    void TearDown() override
    {
        qio_image_reset_for_tests();
        zib_lun_reset_for_tests();
    }

    // A UVT or TUV table of nchan channels with one trailing column (SCAN)
    // when trailing is set; every word distinct.
    vorlan_header table(const char *kind, int nchan, std::int64_t nvisi, bool trailing,
                        std::vector<float> &data)
    {
        vorlan_header h;
        vorlan_null(h, kind);
        auto &v = h.vrl;
        v.nchan = nchan;
        v.nvisi = nvisi;
        const std::int64_t ncol = 7 + 3 * nchan + (trailing ? 1 : 0);
        if (trailing) {
            v.column_pointer[7] = static_cast<std::int32_t>(ncol);
            v.column_size[7] = 1;
        }
        const bool uvt = std::string(kind) == "UVT";
        v.dim = {uvt ? ncol : nvisi, uvt ? nvisi : ncol, 1, 1, 1, 1, 1};
        bool error = false;
        qdf_setuv(h, error);
        data.assign(static_cast<std::size_t>(ncol * nvisi), 0.0f);
        for (std::int64_t i = 1; i <= nvisi; ++i)
            for (std::int64_t w = 1; w <= ncol; ++w)
                data[static_cast<std::size_t>(uvt ? (i - 1) * ncol + w - 1
                                                  : (w - 1) * nvisi + i - 1)] = word(i, w);
        return h;
    }

    std::string write(vorlan_header &h, std::vector<float> &data, const std::string &name)
    {
        h.file = (dir / name).string();
        bool error = false;
        captured([&] { qdf_write_image(h, data.data(), error); });
        EXPECT_FALSE(error);
        return h.file;
    }

    vorlan_header open(const std::string &file)
    {
        vorlan_header h;
        vorlan_null(h);
        h.file = file;
        bool error = false;
        qdf_read_header(h, error);
        EXPECT_FALSE(error);
        return h;
    }
};

TEST(UvWordSwap, ExchangesHalvesOfEachItem)
{
    std::uint32_t w[4] = {1, 2, 3, 4};
    qio_swap4to8(w, 0);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(w[1], 2u);
    qio_swap4to8(w, 2);
    EXPECT_EQ(w[0], 2u);
    EXPECT_EQ(w[1], 1u);
    EXPECT_EQ(w[2], 4u);
    EXPECT_EQ(w[3], 3u);
}

TEST_F(UvTables, WholeTableRoundTripWithEightByteColumns)
{
    // U, V, W as 8-byte reals in columns 1-2, 3-4, 5-6.
    vorlan_header h;
    vorlan_null(h, "UVT");
    auto &v = h.vrl;
    v.nchan = 1;
    v.nvisi = 3;
    v.column_pointer = {};
    v.column_size = {};
    const int pointers[7] = {1, 3, 5, 7, 8, 9, 10};
    for (int c = 0; c < 7; ++c) {
        v.column_pointer[static_cast<std::size_t>(c)] = pointers[c];
        v.column_size[static_cast<std::size_t>(c)] = c < 3 ? 2 : 1;
    }
    v.dim = {13, 3, 1, 1, 1, 1, 1};
    bool error = false;
    qdf_setuv(h, error);
    ASSERT_FALSE(error);
    ASSERT_EQ(v.fcol, 11);
    std::vector<float> data(13 * 3);
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double x = 1.0 / 3.0 + 1000.0 * i + c;
            std::memcpy(&data[static_cast<std::size_t>(13 * i + 2 * c)], &x, 8);
        }
        for (int w = 6; w < 13; ++w)
            data[static_cast<std::size_t>(13 * i + w)] = word(i + 1, w + 1);
    }
    const std::vector<float> before = data;
    const std::string file = write(h, data, "wide.uvt");
    EXPECT_EQ(0, std::memcmp(before.data(), data.data(), data.size() * 4))
        << "the caller's array is restored";

    vorlan_header r = open(file);
    ASSERT_EQ(r.vrl.column_size[0], 2);
    std::vector<float> back(data.size());
    qdf_read_uvall(r, back.data(), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(0, std::memcmp(before.data(), back.data(), back.size() * 4));
    // On disk the halves are exchanged: the high-order half comes first.
    std::vector<float> raw(data.size());
    qdf_read_data(r, raw.data(), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(0, std::memcmp(&raw[0], &before[1], 4));
    EXPECT_EQ(0, std::memcmp(&raw[1], &before[0], 4));
    EXPECT_EQ(raw[6], before[6]);

    // The column reader narrows the 8-byte U and V to 4-byte reals.
    std::vector<float> uv(6);
    const std::string out = captured([&] { qdf_read_uvonly(r, uv.data(), error); });
    ASSERT_FALSE(error) << out;
    EXPECT_FLOAT_EQ(uv[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(uv[2], 2000.0f + 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(uv[3], 1.0f + 1.0f / 3.0f);
}

TEST_F(UvTables, WholeFileReadOfATask)
{
    std::vector<float> data;
    vorlan_header h = table("UVT", 2, 4, true, data);
    const std::string file = write(h, data, "task.uvt");
    vorlan_header r;
    vorlan_null(r, "UVT");
    bool error = false;
    captured([&] { qdf_read_vorlan(r, file, ".uvt", error); });
    ASSERT_FALSE(error);
    EXPECT_EQ(r.r4_2d.data, data);
    EXPECT_EQ(r.r4_2d.shape[0], 14);
    qdf_close_image(r, error);
}

TEST_F(UvTables, WholeReadRefusesSubsetsAndOtherKinds)
{
    std::vector<float> data;
    vorlan_header h = table("UVT", 2, 4, false, data);
    const std::string file = write(h, data, "t.uvt");
    vorlan_header r = open(file);
    std::vector<float> back(data.size(), -1.0f);
    r.blc[0] = 1;
    bool error = false;
    std::string out = captured([&] { qdf_read_uvall(r, back.data(), error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-QDF_READ_UVDATA,  Only valid for all channels\n");
    EXPECT_EQ(back[0], -1.0f);
    r.blc = {};
    r.vrl.type_qdf = 0;
    error = false;
    out = captured([&] { qdf_read_uvall(r, back.data(), error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-QDF_READ_UVDATA,  Data set is not a UV data\n");
    vorlan_header none;
    vorlan_null(none, "UVT");
    none.slot = 31;
    error = false;
    out = captured([&] { qdf_write_uvall(none, back.data(), error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-QDF_WRITE_UVDATA,  No such UV data set\n");
}

TEST_F(UvTables, UvOnlyInBothOrders)
{
    for (const char *kind : {"UVT", "TUV"}) {
        SCOPED_TRACE(kind);
        std::vector<float> data;
        vorlan_header h = table(kind, 2, 5, false, data);
        vorlan_header r = open(write(h, data, std::string(kind) + ".uvt"));
        std::vector<float> uv(10);
        bool error = false;
        captured([&] { qdf_read_uvonly(r, uv.data(), error); });
        ASSERT_FALSE(error);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(uv[static_cast<std::size_t>(i - 1)], word(i, 1));
            EXPECT_EQ(uv[static_cast<std::size_t>(5 + i - 1)], word(i, 2));
        }
        // Codes in the asked order, one visibility after the other.
        std::vector<float> values(15);
        const std::int32_t codes[3] = {7, 1, 4};
        captured([&] { qdf_read_uvonly_codes(r, values.data(), codes, 3, error); });
        ASSERT_FALSE(error);
        EXPECT_EQ(values[0], word(1, 7));
        EXPECT_EQ(values[1], word(1, 1));
        EXPECT_EQ(values[5], word(2, 4));
        EXPECT_EQ(values[14], word(5, 4));
    }
}

TEST_F(UvTables, UvOnlyCodesRefusesMissingColumnsBeforeReading)
{
    std::vector<float> data;
    vorlan_header h = table("UVT", 2, 5, false, data);
    vorlan_header r = open(write(h, data, "t.uvt"));
    std::vector<float> values(15, -1.0f);
    const std::int32_t codes[3] = {1, 2, 12};
    bool error = false;
    const std::string out =
        captured([&] { qdf_read_uvonly_codes(r, values.data(), codes, 3, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "W-QDF_READ_UVONLY_CODES,  Column     12 not found in UV table\n");
    EXPECT_EQ(values[0], -1.0f);
}

TEST_F(UvTables, ProgressOfTheBlockReader)
{
    struct {
        std::int64_t nvisi;
        const char *expected;
    } cases[] = {
        {500, "Read %   100.  ... Done \n"},
        {50, "Read %   ... Done \n"},
        {30000, "Read %    25.   50.   75.  100.  ... Done \n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nvisi);
        std::vector<float> data;
        vorlan_header h = table("UVT", 1, c.nvisi, false, data);
        vorlan_header r = open(write(h, data, "p" + std::to_string(c.nvisi) + ".uvt"));
        std::vector<float> values(static_cast<std::size_t>(c.nvisi));
        const std::int32_t code = 5;
        bool error = false;
        const std::string out =
            captured([&] { qdf_read_uvonly_codes(r, values.data(), &code, 1, error); });
        EXPECT_FALSE(error);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(values.back(), word(c.nvisi, 5));
        qdf_close_image(r, error);
    }
}

// Channels 2-3 of a 4-channel table with a trailing column at 20, read into
// each order from each order.
TEST_F(UvTables, ChannelRangeInEveryOrder)
{
    const std::int64_t nvisi = 5;
    for (const char *in_kind : {"UVT", "TUV"}) {
        for (const int out_kind : {qdf_kind_uvt, qdf_kind_tuv}) {
            SCOPED_TRACE(std::string(in_kind) + " to " + std::to_string(out_kind));
            std::vector<float> data;
            vorlan_header h = table(in_kind, 4, nvisi, true, data);
            ASSERT_EQ(h.vrl.lcol, 19);
            vorlan_header hin = open(write(h, data, std::string(in_kind) + ".uvt"));
            vorlan_header hou = hin;
            hou.slot = 0;
            bool error = false;
            hou.vrl.type_qdf = out_kind;
            hou.vrl.nchan = 2;
            hou.vrl.dim = {out_kind == qdf_kind_uvt ? 14 : nvisi,
                           out_kind == qdf_kind_uvt ? nvisi : 14, 1, 1, 1, 1, 1};
            std::vector<float> out(static_cast<std::size_t>(14 * nvisi), -1.0f);
            const std::int32_t nc[2] = {2, 3};
            const std::string text =
                captured([&] { qdf_read_uvdataset(hin, hou, nc, out.data(), error); });
            ASSERT_FALSE(error) << text;
            EXPECT_NE(text.find(out_kind == qdf_kind_uvt ? "Producing a UVT order"
                                                         : "Producing a TUV order"),
                      std::string::npos);
            EXPECT_EQ(hou.vrl.lcol, 13);
            EXPECT_EQ(hou.vrl.column_pointer[7], 14);
            EXPECT_EQ(hou.last_error, 0);
            auto at = [&](std::int64_t i, std::int64_t w) {
                return out[static_cast<std::size_t>(
                    out_kind == qdf_kind_uvt ? (i - 1) * 14 + w - 1 : (w - 1) * nvisi + i - 1)];
            };
            for (std::int64_t i = 1; i <= nvisi; ++i) {
                for (std::int64_t w = 1; w <= 7; ++w)
                    EXPECT_EQ(at(i, w), word(i, w)) << i << " " << w;
                for (std::int64_t w = 8; w <= 13; ++w)
                    EXPECT_EQ(at(i, w), word(i, w + 3)) << i << " " << w;
                EXPECT_EQ(at(i, 14), word(i, 20));
            }
            qdf_close_image(hin, error);
        }
    }
}

TEST_F(UvTables, ChannelRangeWholeTableAndBadRange)
{
    std::vector<float> data;
    vorlan_header h = table("UVT", 4, 3, false, data);
    vorlan_header hin = open(write(h, data, "t.uvt"));
    vorlan_header hou = hin;
    hou.slot = 0;
    bool error = false;
    hou.last_error = 77;
    std::vector<float> out(data.size());
    const std::int32_t all[2] = {0, 0};
    captured([&] { qdf_read_uvdataset(hin, hou, all, out.data(), error); });
    ASSERT_FALSE(error);
    EXPECT_EQ(out, data);
    EXPECT_EQ(hou.last_error, 77) << "the whole-table read leaves the result code";

    const std::int32_t bad[2] = {3, 2};
    const std::string text =
        captured([&] { qdf_read_uvdataset(hin, hou, bad, out.data(), error); });
    EXPECT_TRUE(error);
    EXPECT_NE(text.find("E-QDF_READ_UVDATASET,  Invalid channel range"), std::string::npos);
}

TEST_F(UvTables, ChannelRangeColumnMismatches)
{
    // Output column 12 (X_POINT_OFF) that the input lacks, and the input's
    // SCAN column that the output drops.
    struct {
        bool add_output_column;
        bool drop_scan;
        int code;
        bool error;
    } cases[] = {{true, false, -9, true}, {false, true, -10, false}, {true, true, -19, true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<float> data;
        vorlan_header h = table("UVT", 2, 3, true, data);
        vorlan_header hin = open(write(h, data, "t" + std::to_string(++n) + ".uvt"));
        vorlan_header hou = hin;
        hou.slot = 0;
        bool error = false;
        hou.vrl.nchan = 1;
        hou.vrl.dim[0] = 11;
        if (c.drop_scan) {
            hou.vrl.column_pointer[7] = 0;
            hou.vrl.column_size[7] = 0;
            hou.vrl.dim[0] = 10;
        }
        if (c.add_output_column) {
            hou.vrl.column_pointer[11] = 11 + (c.drop_scan ? 0 : 3);
            hou.vrl.column_size[11] = 1;
            hou.vrl.dim[0] += 1;
        }
        std::vector<float> out(static_cast<std::size_t>(hou.vrl.dim[0] * 3));
        const std::int32_t nc[2] = {1, 1};
        const std::string text =
            captured([&] { qdf_read_uvdataset(hin, hou, nc, out.data(), error); });
        EXPECT_EQ(error, c.error) << text;
        EXPECT_EQ(hou.last_error, c.code);
        EXPECT_EQ(text.find("Missing column of type     12 in input UV table") != std::string::npos,
                  c.add_output_column)
            << text;
        qdf_close_image(hin, error);
    }
}

} // namespace
