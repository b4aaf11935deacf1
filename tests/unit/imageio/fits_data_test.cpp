// FITS data conversion: the converters in both directions, whole and
// partial reads, sub-cubes, and the two writers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fits_test_files.h"
#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "test_support.h"
#include "wcs_messages.h"

using fits_test::data;
using fits_test::header;
using karven_test::read_file;
using karven_test::TempDir;
using karven_test::write_file;

namespace {

// Big-endian bytes of a value.
template <typename T>
std::string be(T v)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    std::string s(sizeof(T), '\0');
    for (std::size_t i = 0; i < sizeof(T); ++i)
        s[i] = static_cast<char>(b[sizeof(T) - 1 - i]);
    return s;
}

template <typename T>
T from_be(const std::string &s, std::size_t at)
{
    unsigned char b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(s[at + sizeof(T) - 1 - i]);
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

std::vector<unsigned char> bytes_of(const std::string &s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

class FitsData : public ::testing::Test {
protected:
    void SetUp() override { qfits_records_reset_for_tests(); }
    void TearDown() override
    {
        wcs_messages();
        qfits_records_reset_for_tests();
        qfits_data_reset_for_tests();
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
    // Opens a file of one header and the given data, positioned on the data.
    void open_data(int bitpix, const std::vector<std::int64_t> &axes, const std::string &bytes)
    {
        std::vector<std::string> cards = {"SIMPLE  = T", "BITPIX  = " + std::to_string(bitpix),
                                          "NAXIS   = " + std::to_string(axes.size())};
        for (std::size_t i = 0; i < axes.size(); ++i)
            cards.push_back("NAXIS" + std::to_string(i + 1) + "  = " + std::to_string(axes[i]));
        cards.push_back("END");
        write_file(dir / "d.fits", header(cards) + data(bytes));
        bool error = false;
        qfits_open(path("d"), "IN", error);
        qfits_hdict dict;
        qfits_load_header(dict, false, qfits_getnosymbol, error);
        qfits_free_header(dict);
        qfits_flush_header(error);
        ASSERT_FALSE(error);
        fd.nbit = bitpix;
    }
    TempDir dir;
    qfits_desc fd;
};

} // namespace

TEST_F(FitsData, InputConverters)
{
    float out[4];
    std::int64_t ipos = 0;
    auto b = bytes_of(std::string("\x00\x80\xff", 3));
    byte_to_real(b.data(), 3, out, 4, ipos, 1.0f, 0.0f);
    EXPECT_EQ(ipos, 3);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 128.0f);
    EXPECT_EQ(out[2], 255.0f);

    ipos = 0;
    b = bytes_of(be<std::int16_t>(-1) + be<std::int16_t>(300));
    int2_to_real(b.data(), 2, out, 4, ipos, 2.0f, 10.0f);
    EXPECT_EQ(out[0], 8.0f);
    EXPECT_EQ(out[1], 610.0f);

    ipos = 1; // stored after position 1, never beyond the output size
    b = bytes_of(be<std::int32_t>(-70000) + be<std::int32_t>(5) + be<std::int32_t>(6) +
                 be<std::int32_t>(7));
    int4_to_real(b.data(), 4, out, 3, ipos, 1.0f, 0.0f);
    EXPECT_EQ(ipos, 3);
    EXPECT_EQ(out[1], -70000.0f);
    EXPECT_EQ(out[2], 5.0f);

    // Reals: NaN stays NaN under scaling; without scaling bits are copied
    // (a negative zero keeps its sign).
    ipos = 0;
    b = bytes_of(be<float>(NAN) + be<float>(1.5f));
    ieee32_to_real(b.data(), 2, out, 4, ipos, 2.0f, 1.0f);
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_EQ(out[1], 4.0f);
    ipos = 0;
    b = bytes_of(be<float>(-0.0f));
    ieee32_to_real(b.data(), 1, out, 4, ipos, 1.0f, 0.0f);
    EXPECT_TRUE(std::signbit(out[0]));

    ipos = 0;
    b = bytes_of(be<double>(0.1) + be<double>(-2.0));
    ieee64_to_real(b.data(), 2, out, 4, ipos, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(out[0], 1.3f);
    EXPECT_EQ(out[1], -5.0f);
    double d[2];
    ipos = 0;
    b = bytes_of(be<double>(0.1) + be<double>(-2.0));
    ieee64_to_dble(b.data(), 2, d, 2, ipos, 1.0, 0.0);
    EXPECT_EQ(d[0], 0.1);
}

TEST_F(FitsData, OutputConverters)
{
    const float in[] = {1.5f, -1000.0f, 2.5f, -2.5f, 70000.0f};
    unsigned char out[16];
    std::int64_t ipos = 0;
    // Halves away from zero, the blanked value as 32767, too large values clipped.
    real_to_int2(out, 5, in, 5, ipos, 1.0f, 0.0f, -1000.0f, 0.0f);
    const std::string s(reinterpret_cast<char *>(out), 10);
    EXPECT_EQ(from_be<std::int16_t>(s, 0), 2);
    EXPECT_EQ(from_be<std::int16_t>(s, 2), 32767);
    EXPECT_EQ(from_be<std::int16_t>(s, 4), 3);
    EXPECT_EQ(from_be<std::int16_t>(s, 6), -3);
    EXPECT_EQ(from_be<std::int16_t>(s, 8), 32767);
    // Scaled 4-byte integers; past the input, blanks when blanking is off.
    ipos = 3;
    real_to_int4(out, 3, in, 5, ipos, 0.5f, 1.0f, 0.0f, -1.0f);
    const std::string t(reinterpret_cast<char *>(out), 12);
    EXPECT_EQ(from_be<std::int32_t>(t, 0), -7);
    EXPECT_EQ(from_be<std::int32_t>(t, 4), 139998);
    EXPECT_EQ(from_be<std::int32_t>(t, 8), 2147483647);
    // Reals: blank patterns FFC00000 and 7FF4000000000000; with blanking on,
    // production stops at the end of the input.
    ipos = 0;
    real_to_real4(out, 3, in, 2, ipos, -1000.0f, 0.5f);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 4), be<float>(1.5f));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out) + 4, 4), std::string("\xff\xc0\x00\x00", 4));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out) + 8, 4), std::string(4, '\0'));
    EXPECT_EQ(ipos, 2);
    ipos = 1;
    real_to_real8(out, 2, in, 3, ipos, -1000.0f, 0.0f);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 8),
              std::string("\x7f\xf4\x00\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out) + 8, 8), be<double>(2.5));
    ipos = 0;
    real_to_ieee32(out, 2, in, 5, ipos);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out) + 4, 4), be<float>(-1000.0f));
    const double dd[] = {0.25};
    ipos = 0;
    dble_to_ieee64(out, 1, dd, 1, ipos);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 8), be<double>(0.25));
}

TEST_F(FitsData, WholeAndPartialReads)
{
    std::string bytes;
    for (int i = 0; i < 1440; ++i)
        bytes += be<std::int16_t>(static_cast<std::int16_t>(i - 700));
    open_data(16, {1000}, bytes);
    fd.bscal = 2.0f;
    fd.bzero = 1.0f;
    std::vector<float> out(1000, -1.0f);
    std::int64_t ipos = 0;
    bool error = false;
    read_allmap(fd, out.data(), 1000, ipos, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(ipos, 1000);
    EXPECT_EQ(out[0], -1399.0f);
    EXPECT_EQ(out[999], 599.0f);
    EXPECT_EQ(qfits_buf.irec, 3); // one header record, one data record

    // Pieces through qfits_getreal, and an unsupported BITPIX.
    qfits_rewind_hdu();
    qfits_skibuf(2880, error);
    float part[3];
    qfits_getreal(fd, 3, part, 1.0f, 0.0f, error);
    EXPECT_EQ(part[2], -698.0f);
    qfits_getreal(fd, 2, part, 1.0f, 0.0f, error);
    EXPECT_EQ(part[0], -697.0f);
    qfits_desc odd;
    odd.nbit = 12;
    wcs_messages_clear();
    qfits_getreal(odd, 2, part, 1.0f, 0.0f, error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "BITPIX = 12 not yet supported");
    EXPECT_EQ(seen[0].routine, "GETREAL");
}

TEST_F(FitsData, ReadingPastTheEndIsAnError)
{
    open_data(-32, {10}, std::string(40, '\0'));
    std::vector<float> out(2000);
    std::int64_t ipos = 0;
    bool error = false;
    wcs_messages_clear();
    read_allmap(fd, out.data(), 2000, ipos, error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    EXPECT_EQ(ipos, 720);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().text, "Error reading FITS file");
}

TEST_F(FitsData, SubCubes)
{
    // A 100 x 100 x 50 cube of 4-byte reals holding their own index.
    const std::int64_t nx = 100, ny = 100, nz = 50;
    std::string bytes;
    bytes.reserve(nx * ny * nz * 4);
    for (std::int64_t i = 0; i < nx * ny * nz; ++i)
        bytes += be<float>(static_cast<float>(i));
    const struct {
        std::int64_t blc[7], trc[7];
        std::int64_t expected_size;
        std::int64_t first_index, last_index;
    } cases[] = {
        // Rows 10 to 50 of plane 5.
        {{1, 10, 5, 0, 0, 0, 0}, {0, 50, 5, 0, 0, 0, 0}, 100 * 41, 4 * 10000 + 9 * 100,
         4 * 10000 + 49 * 100 + 99},
        // A small window across planes.
        {{3, 2, 7, 0, 0, 0, 0}, {5, 4, 9, 0, 0, 0, 0}, 27, 6 * 10000 + 1 * 100 + 2,
         8 * 10000 + 3 * 100 + 4},
        // One pixel.
        {{7, 8, 9, 1, 1, 1, 1}, {7, 8, 9, 1, 1, 1, 1}, 1, 8 * 10000 + 7 * 100 + 6,
         8 * 10000 + 7 * 100 + 6},
    };
    const std::int64_t dims[7] = {nx, ny, nz, 1, 1, 1, 1};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected_size);
        qfits_records_reset_for_tests();
        open_data(-32, {nx, ny, nz}, bytes);
        std::vector<float> out(static_cast<std::size_t>(c.expected_size), -1.0f);
        bool error = false;
        read_subset(fd, out.data(), c.expected_size, dims, c.blc, c.trc, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(out.front(), float(c.first_index));
        EXPECT_EQ(out.back(), float(c.last_index));
    }
    // Every value of the window, first index fastest.
    qfits_records_reset_for_tests();
    open_data(-32, {nx, ny, nz}, bytes);
    std::vector<float> out(27);
    bool error = false;
    read_subset(fd, out.data(), 27, dims, cases[1].blc, cases[1].trc, error);
    int k = 0;
    for (int z = 7; z <= 9; ++z)
        for (int y = 2; y <= 4; ++y)
            for (int x = 3; x <= 5; ++x)
                EXPECT_EQ(out[k++], float((z - 1) * 10000 + (y - 1) * 100 + (x - 1)));
}

TEST_F(FitsData, WriteAllAndReadBack)
{
    std::vector<float> values(1500);
    for (int i = 0; i < 1500; ++i)
        values[i] = float(i) - 750.0f;
    values[10] = -1000.0f;
    for (int nbit : {16, 32, -32}) {
        SCOPED_TRACE(nbit);
        qfits_records_reset_for_tests();
        const std::string name = "w" + std::to_string(nbit + 100);
        bool error = false;
        qfits_open(path(name), "OUT", error);
        qfits_desc out;
        out.nbit_out = nbit;
        std::int64_t ipos = 0;
        write_all(out, values.data(), 1500, ipos, -1000.0f, 0.0f, error);
        qfits_flush_data(error);
        qfits_close(error);
        EXPECT_FALSE(error);
        const std::string file = read_file(dir / (name + ".fits"));
        const std::size_t size = nbit == 16 ? 2 : 4;
        EXPECT_EQ(file.size(), (1500 * size + 2879) / 2880 * 2880);
        if (nbit == 16) {
            EXPECT_EQ(from_be<std::int16_t>(file, 0), -750);
            EXPECT_EQ(from_be<std::int16_t>(file, 20), 32767);
        } else if (nbit == 32) {
            EXPECT_EQ(from_be<std::int32_t>(file, 20 * 2), 2147483647);
            EXPECT_EQ(from_be<std::int32_t>(file, 4 * 1499), 749);
        } else {
            EXPECT_TRUE(std::isnan(from_be<float>(file, 40)));
            EXPECT_EQ(from_be<float>(file, 4 * 1499), 749.0f);
        }
    }
    // A negative tolerance fills the end of the last record with blanks.
    qfits_records_reset_for_tests();
    bool error = false;
    qfits_open(path("neg"), "OUT", error);
    qfits_desc out;
    out.nbit_out = 16;
    std::int64_t ipos = 0;
    write_all(out, values.data(), 3, ipos, 0.0f, -1.0f, error);
    qfits_close(error);
    const std::string file = read_file(dir / "neg.fits");
    ASSERT_EQ(file.size(), 2880u);
    EXPECT_EQ(from_be<std::int16_t>(file, 4), -748);
    EXPECT_EQ(from_be<std::int16_t>(file, 2878), 32767);
}

TEST_F(FitsData, StreamingWriter)
{
    bool error = false;
    qfits_open(path("s16"), "OUT", error);
    qfits_desc out;
    out.nbit_out = 16;
    std::vector<float> values(1441, 7.0f);
    values[3] = 40000.0f;
    values[4] = -40000.0f;
    values[5] = -2.7f; // truncated toward zero
    wcs_messages_clear();
    fitreal(out, 1441, values.data(), 1.0f, 0.0f, error);
    const auto seen = wcs_messages();
    EXPECT_FALSE(error); // clipping is not an error
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].routine, "FITREAL");
    EXPECT_EQ(seen[0].text, "Value 40000.00 above range");
    EXPECT_EQ(seen[1].text, "Value -40000.00 below range");
    EXPECT_EQ(out.nfill, 1);
    fitreal_end(out, error);
    EXPECT_EQ(out.nfill, 0);
    qfits_close(error);
    std::string file = read_file(dir / "s16.fits");
    ASSERT_EQ(file.size(), 2u * 2880);
    EXPECT_EQ(from_be<std::int16_t>(file, 6), 32767);
    EXPECT_EQ(from_be<std::int16_t>(file, 8), -32768);
    EXPECT_EQ(from_be<std::int16_t>(file, 10), -2);
    EXPECT_EQ(from_be<std::int16_t>(file, 2880), 7);
    EXPECT_EQ(file.substr(2882), std::string(2878, '\0'));

    // 4-byte integers clip at 2147483647; reals are stored as they come.
    qfits_records_reset_for_tests();
    qfits_open(path("s32"), "OUT", error);
    out.nbit_out = 32;
    const float big[] = {3e9f, 5.0f};
    wcs_messages_clear();
    fitreal(out, 2, big, 1.0f, 0.0f, error);
    const auto clipped = wcs_messages();
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0].text, "Value 3.0000000E+09 above range");
    fitreal_end(out, error);
    qfits_close(error);
    file = read_file(dir / "s32.fits");
    EXPECT_EQ(from_be<std::int32_t>(file, 0), 2147483647);
    EXPECT_EQ(from_be<std::int32_t>(file, 4), 5);
    qfits_records_reset_for_tests();
    qfits_open(path("sr"), "OUT", error);
    out.nbit_out = -32;
    fitreal(out, 2, big, 1.0f, 0.0f, error);
    fitreal_end(out, error);
    qfits_close(error);
    file = read_file(dir / "sr.fits");
    EXPECT_EQ(from_be<float>(file, 0), 3e9f);
    EXPECT_FALSE(error);
    // Any other BITPIX is refused.
    out.nbit_out = 8;
    fitreal(out, 1, big, 1.0f, 0.0f, error);
    EXPECT_TRUE(error);
}
