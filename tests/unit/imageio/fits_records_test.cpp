// FITS record layer: opening by name and mode, record transfers, skips,
// end-of-file tests and the flushes that end a record.
#include <gtest/gtest.h>

#include <string>

#include "fits_test_files.h"
#include "imageio/fits/fits_records.h"
#include "test_support.h"
#include "wcs_messages.h"

using karven_test::read_file;
using karven_test::TempDir;
using karven_test::write_file;

namespace {

class FitsRecords : public ::testing::Test {
protected:
    void SetUp() override { qfits_records_reset_for_tests(); }
    void TearDown() override
    {
        wcs_messages();
        qfits_records_reset_for_tests();
    }
    TempDir dir;
};

std::string records(int n, char fill)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(2880, static_cast<char>(fill + i));
    return s;
}

} // namespace

TEST_F(FitsRecords, NamesGetTheFitsExtensionUnlessLiteral)
{
    write_file(dir / "cube.fits", records(1, 'a'));
    write_file(dir / "plain", records(1, 'p'));
    bool error = false;
    qfits_open((dir / "cube").string(), "IN", error);
    EXPECT_FALSE(error);
    EXPECT_NE(qfits_buf.unit, 0);
    EXPECT_TRUE(qfits_buf.read);
    EXPECT_EQ(qfits_buf.ib, 2880);
    qfits_getstdrec(error);
    EXPECT_EQ(qfits_buf.buffer[0], 'a');
    qfits_close(error);
    EXPECT_EQ(qfits_buf.unit, 0);

    qfits_open("!" + (dir / "plain").string(), "i", error);
    qfits_getstdrec(error);
    EXPECT_FALSE(error);
    EXPECT_EQ(qfits_buf.buffer[2879], 'p');
    qfits_close(error);
    EXPECT_FALSE(error);
}

TEST_F(FitsRecords, OpenFailuresAreReported)
{
    write_file(dir / "old.fits", records(1, 'a'));
    const struct {
        std::string name, mode, first;
    } cases[] = {
        {(dir / "old").string(), "OUT", "Error opening " + (dir / "old.fits").string()},
        {(dir / "missing").string(), "IN", "Error opening " + (dir / "missing.fits").string()},
        {(dir / "old").string(), "X", "Programming error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        bool error = false;
        wcs_messages_clear();
        qfits_open(c.name, c.mode, error);
        const auto seen = wcs_messages();
        EXPECT_TRUE(error);
        EXPECT_EQ(qfits_buf.unit, 0);
        ASSERT_GE(seen.size(), 1u);
        EXPECT_EQ(seen[0].routine, "OPEN");
        EXPECT_EQ(seen[0].text, c.first);
        if (c.mode != "X") {
            // Then the system's text of the failure.
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].routine, "OPEN");
        }
    }
    // The existing file was not touched.
    EXPECT_EQ(read_file(dir / "old.fits"), records(1, 'a'));
}

TEST_F(FitsRecords, RecordsSkipsAndEndOfFile)
{
    write_file(dir / "f.fits", records(8, 'a'));
    bool error = false;
    qfits_open((dir / "f").string(), "IN", error);
    qfits_setrecnum(5);
    qfits_skirec(3, error);
    std::int64_t n = 0;
    qfits_getrecnum(n);
    EXPECT_EQ(n, 8);
    qfits_getstdrec(error);
    EXPECT_EQ(qfits_buf.buffer[0], 'h');
    EXPECT_EQ(qfits_buf.irec, 9);
    // After the last record: no record follows; a plain read there is an
    // error, and the quiet reader tells the end of the file.
    EXPECT_TRUE(qfits_iseof());
    EXPECT_EQ(qfits_buf.irec, 9);
    qfits_getstdrec(error);
    EXPECT_TRUE(error);
    error = false;
    bool eof = false;
    unsigned char buf[2880];
    fgetrecquiet(buf, error, eof);
    EXPECT_TRUE(eof);
    EXPECT_EQ(qfits_buf.irec, 9);
    qfits_rewind_file();
    EXPECT_FALSE(qfits_iseof());
    // On input both flushes only drop the rest of the record.
    qfits_setrecoffset(80);
    qfits_flush_data(error);
    EXPECT_EQ(qfits_buf.ib, 2880);
    EXPECT_EQ(qfits_buf.irec, 1);
    qfits_close(error);
    EXPECT_FALSE(error);
}

TEST_F(FitsRecords, TruncatedLastRecordIsTheEndOfTheFile)
{
    write_file(dir / "t.fits", records(1, 'a') + "partial");
    bool error = false, eof = false;
    qfits_open((dir / "t").string(), "IN", error);
    unsigned char buf[2880];
    fgetrec_sub(buf, error, eof, false);
    EXPECT_FALSE(eof);
    fgetrec_sub(buf, error, eof, false);
    EXPECT_TRUE(eof);
    EXPECT_FALSE(error);
    EXPECT_TRUE(qfits_iseof());
}

TEST_F(FitsRecords, OutputFlushesPadRecords)
{
    bool error = false;
    qfits_open((dir / "new").string(), "OUT", error);
    ASSERT_FALSE(error);
    EXPECT_FALSE(qfits_buf.read);
    EXPECT_EQ(qfits_buf.ib, 0);
    qfits_flush_data(error); // empty buffer: nothing written
    EXPECT_EQ(qfits_buf.irec, 1);
    // 80 bytes of header padded with blanks, then 80 bytes of data with zeros.
    std::fill(qfits_buf.buffer.begin(), qfits_buf.buffer.begin() + 80, 'H');
    qfits_setrecoffset(80);
    qfits_flush_header(error);
    EXPECT_EQ(qfits_buf.ib, 0);
    std::fill(qfits_buf.buffer.begin(), qfits_buf.buffer.begin() + 80, 'D');
    qfits_setrecoffset(80);
    // Skipping is for input files only.
    wcs_messages_clear();
    qfits_skirec(1, error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].routine, "SKIP");
    EXPECT_EQ(seen[0].text, "Programming error. Not supported for output");
    // A close with the error flag set still flushes, closes and releases
    // the file, and keeps the error.
    qfits_close(error);
    EXPECT_TRUE(error);
    EXPECT_EQ(qfits_buf.unit, 0);
    const std::string expected = std::string(80, 'H') + std::string(2800, ' ') +
                                 std::string(80, 'D') + std::string(2800, '\0');
    EXPECT_EQ(read_file(dir / "new.fits"), expected);
}
