// FITS HDU navigation, listing and the data byte stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fits_test_files.h"
#include "imageio/fits/fits_cards.h"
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

class FitsHdu : public ::testing::Test {
protected:
    void SetUp() override { qfits_records_reset_for_tests(); }
    void TearDown() override
    {
        wcs_messages();
        qfits_records_reset_for_tests();
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
    void open(const std::string &bytes)
    {
        write_file(dir / "f.fits", bytes);
        bool error = false;
        qfits_open(path("f"), "IN", error);
        ASSERT_FALSE(error);
    }
    TempDir dir;
    qfits_desc fd;
};

// A primary HDU without data, a 100 x 100 image of 4-byte reals and a
// binary table with a heap.
std::string three_hdus()
{
    return header({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 0", "EXTEND  = T", "END"}) +
           header({"XTENSION= 'IMAGE   '", "BITPIX  = -32", "NAXIS   = 2", "NAXIS1  = 100",
                   "NAXIS2  = 100", "EXTNAME = 'SCI'", "END"}) +
           data(std::string(40000, '\x01')) +
           header({"XTENSION= 'BINTABLE'", "BITPIX  = 8", "NAXIS   = 2", "NAXIS1  = 24",
                   "NAXIS2  = 10", "PCOUNT  = 100", "GCOUNT  = 1", "TFIELDS = 3", "END"}) +
           data(std::string(340, '\x02'));
}

std::string random_groups(bool with_gcount)
{
    std::vector<std::string> cards = {"SIMPLE  = T",     "BITPIX  = -32",  "NAXIS   = 6",
                                      "NAXIS1  = 0",     "NAXIS2  = 3",    "NAXIS3  = 4",
                                      "NAXIS4  = 1",     "NAXIS5  = 1",    "NAXIS6  = 1",
                                      "GROUPS  = T",     "PCOUNT  = 6"};
    if (with_gcount)
        cards.push_back("GCOUNT  = 1000");
    cards.push_back("END");
    return header(cards) + data(std::string((6 + 12) * 1000 * 4, '\x03'));
}

// Bytes 0, 1, 2, ... modulo 251, so that every position is recognisable.
std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 251);
    return s;
}

} // namespace

TEST_F(FitsHdu, GoToHduByNumber)
{
    open(three_hdus());
    bool error = false;
    qfits_goto_hdu(fd, 1, error);
    EXPECT_EQ(qfits_buf.hdurec, 1);
    EXPECT_EQ(qfits_buf.ib, 2880);
    qfits_goto_hdu(fd, 2, error);
    EXPECT_EQ(qfits_buf.hdurec, 2); // the primary HDU is one header record
    qfits_goto_hdu(fd, 3, error);
    EXPECT_EQ(qfits_buf.hdurec, 2 + 1 + 14); // 40000 bytes of data in 14 records
    EXPECT_EQ(fd.nbit, -32);
    EXPECT_FALSE(error);
    // Read the header of the current HDU twice.
    qfits_hdict dict;
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    qfits_rewind_hdu();
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    EXPECT_EQ(dict.ncard, 8);
    qfits_free_header(dict);

    const struct {
        int n;
        std::string message;
    } bad[] = {{4, "FITS file has only 3 HDUs"}, {0, "Invalid HDU number 0"}};
    for (const auto &b : bad) {
        bool failed = false;
        wcs_messages_clear();
        qfits_goto_hdu(fd, b.n, failed);
        const auto seen = wcs_messages();
        EXPECT_TRUE(failed);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, b.message);
    }
}

TEST_F(FitsHdu, ListingLines)
{
    write_file(dir / "three.fits", three_hdus());
    write_file(dir / "uv.fits", random_groups(true));
    write_file(dir / "image.fits",
               header({"SIMPLE  = T", "BITPIX  = 16", "NAXIS   = 2", "NAXIS1  = 512",
                       "NAXIS2  = 512", "END"}) +
                   data(std::string(512 * 512 * 2, '\0')));
    bool error = false;
    wcs_messages_clear();
    qfits_list_hdus(path("three"), error);
    qfits_list_hdus(path("uv"), error);
    qfits_list_hdus(path("image"), error);
    const auto seen = wcs_messages();
    EXPECT_FALSE(error);
    const std::vector<std::string> expected = {
        "HDU #1  IMAGE           Primary             0",
        "HDU #2  IMAGE           SCI                 100 x 100",
        "HDU #3  BINTABLE        (UNNAMED)           3 cols x 10 rows",
        "HDU #1  RANDOM GROUPS   Primary             (6 + 3x4x1x1x1) x 1000 visibilities",
        "HDU #1  IMAGE           Primary             512 x 512",
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i].text, expected[i]); // result lines carry no prefix
    EXPECT_EQ(qfits_buf.unit, 0);
}

TEST_F(FitsHdu, RandomGroupsSizeAndMissingCount)
{
    open(random_groups(true) + header({"XTENSION= 'IMAGE'", "BITPIX  = 8", "NAXIS   = 0", "END"}));
    bool error = false;
    qfits_goto_hdu(fd, 2, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(qfits_buf.hdurec, 1 + 72000 / 2880 + 1);

    qfits_records_reset_for_tests();
    write_file(dir / "g.fits", random_groups(false));
    wcs_messages_clear();
    qfits_list_hdus(path("g"), error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Missing keyword GCOUNT for Random Groups");
    EXPECT_EQ(qfits_buf.unit, 0); // the listing closed its file

    // a group count whose product with the group size overflows
    qfits_records_reset_for_tests();
    write_file(dir / "o.fits", header({"SIMPLE  = T", "BITPIX  = -32", "NAXIS   = 2", "NAXIS1  = 0",
                                       "NAXIS2  = 72057594037927936", "GROUPS  = T", "PCOUNT  = 6",
                                       "GCOUNT  = 2147483647", "END"}));
    wcs_messages_clear();
    error = false;
    qfits_list_hdus(path("o"), error);
    EXPECT_TRUE(error);
    ASSERT_FALSE(wcs_messages().empty());
    EXPECT_EQ(wcs_messages()[0].text, "Unexpected GCOUNT value");
}

TEST_F(FitsHdu, ReadingAndSkippingBytes)
{
    const std::string bytes = pattern(4 * 2880);
    open(header({"SIMPLE  = T", "BITPIX  = 8", "NAXIS   = 1", "NAXIS1  = 11520", "END"}) + bytes);
    bool error = false;
    qfits_hdict dict;
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    qfits_free_header(dict);
    qfits_flush_header(error);
    EXPECT_EQ(qfits_buf.ib, 2880);
    // One whole record after the header.
    std::string got(2880, '?');
    qfits_getbuf(got.data(), 2880, error);
    EXPECT_EQ(got, bytes.substr(0, 2880));
    EXPECT_EQ(qfits_buf.ib, 2880);
    // 3000 bytes: one record straight into the destination, 120 from the next.
    got.assign(3000, '?');
    qfits_getbuf(got.data(), 3000, error);
    EXPECT_EQ(got, bytes.substr(2880, 3000));
    EXPECT_EQ(qfits_buf.ib, 120);
    // A few bytes inside the record.
    got.assign(10, '?');
    qfits_getbuf(got.data(), 10, error);
    EXPECT_EQ(got, bytes.substr(5880, 10));
    // A skip from 100 that ends on a record boundary.
    qfits_rewind_hdu();
    qfits_skibuf(2880, error); // the header record
    qfits_skibuf(100, error);
    EXPECT_EQ(qfits_buf.ib, 100);
    qfits_skibuf(5660, error);
    EXPECT_EQ(qfits_buf.ib, 2880);
    got.assign(4, '?');
    qfits_getbuf(got.data(), 4, error);
    EXPECT_EQ(got, bytes.substr(5760, 4));
    EXPECT_FALSE(error);
    // Past the end of the file: an error, not stale bytes.
    got.assign(2880 * 3, '?');
    wcs_messages_clear();
    qfits_getbuf(got.data(), std::int64_t(got.size()), error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Unexpected end of FITS file");
}

TEST_F(FitsHdu, WritingBytes)
{
    bool error = false;
    qfits_open(path("out"), "OUT", error);
    const std::string bytes = pattern(100 + 2780 + 6000);
    qfits_putbuf(bytes.data(), 100, error);
    EXPECT_EQ(qfits_buf.ib, 100);
    qfits_putbuf(bytes.data() + 100, 2780, error); // exactly fills the record
    EXPECT_EQ(qfits_buf.ib, 0);
    EXPECT_EQ(qfits_buf.irec, 2);
    qfits_putbuf(bytes.data() + 2880, 6000, error); // two records directly, 240 left
    EXPECT_EQ(qfits_buf.ib, 240);
    EXPECT_EQ(qfits_buf.irec, 4);
    qfits_close(error);
    EXPECT_FALSE(error);
    EXPECT_EQ(read_file(dir / "out.fits"), data(bytes));
}

TEST_F(FitsHdu, UnsupportedBitpixForSkipping)
{
    qfits_desc odd;
    odd.nbit = 24;
    bool error = false;
    wcs_messages_clear();
    qfits_skidat(odd, 10, error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].routine, "FSKIDAT");
    EXPECT_EQ(seen[0].text, "BITPIX = 24 not yet supported");
}
