// FITS card layer: splitting cards, long strings, HIERARCH, the sorted
// header dictionary with its typed lookups, and the mandatory-card checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fits_test_files.h"
#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_records.h"
#include "test_support.h"
#include "wcs_messages.h"

using karven_test::read_file;
using karven_test::TempDir;
using karven_test::write_file;

namespace {

std::string rtrim(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class FitsCards : public ::testing::Test {
protected:
    void SetUp() override { qfits_records_reset_for_tests(); }
    void TearDown() override
    {
        wcs_messages();
        qfits_free_header(dict);
        qfits_records_reset_for_tests();
    }
    // Opens a file holding the given bytes for input.
    void open(const std::string &bytes)
    {
        write_file(dir / "h.fits", bytes);
        bool error = false;
        qfits_open((dir / "h").string(), "IN", error);
        ASSERT_FALSE(error);
    }
    std::string value_of(const std::string &key)
    {
        bool found = false, error = false;
        std::string value;
        qfits_find_value(dict, key, found, value, error);
        EXPECT_TRUE(found) << key;
        return rtrim(value);
    }
    TempDir dir;
    qfits_hdict dict;
};

const std::vector<std::string> sample = {
    "SIMPLE  =                    T / conforms",
    "BITPIX  =                  -32",
    "NAXIS   =                    2",
    "NAXIS1  =                   10",
    "NAXIS2  =                   20",
    "DATE    = '2020-05-12'         / created",
    "OBJECT  = 'a/b''s'             / slash in a string",
    "COMMENT hello / world",
    "HISTORY   made by a test",
    "HIERARCH ESO DET DIT = 1.5 / exposure",
    "HIERARCH eso lower = 2",
    "LONGSTR = 'abc&'               / first",
    "CONTINUE  'def'                / last",
    "NOCONT  = 'x'",
    "CONTINUE  'y'",
    "INTF    =                  2.0",
    "HALF    =                  2.5",
    "THREE   =                    3",
    "BIG     =          12345678901",
    "FLAG    =                    T",
    "PI      =  3.14159265358979D0",
    "END",
    "JUNK    = 'after the end'",
};

} // namespace

TEST_F(FitsCards, CardsSplitIntoKeyValueAndComment)
{
    open(fits_test::header(sample));
    // Values as stored (80 characters, trailing blanks dropped here).
    const struct {
        std::string key, value, comment;
    } cards[] = {
        {"SIMPLE", std::string(19, ' ') + "T", " conforms"},
        {"BITPIX", std::string(17, ' ') + "-32", ""},
        {"NAXIS", std::string(19, ' ') + "2", ""},
        {"NAXIS1", std::string(18, ' ') + "10", ""},
        {"NAXIS2", std::string(18, ' ') + "20", ""},
        {"DATE", "'2020-05-12'", " created"},
        {"OBJECT", "'a/b''s'", " slash in a string"}, // the quoted slash stays
        {"COMMENT", "hello", " world"},               // from column 9
    };
    for (const auto &e : cards) {
        std::string key, value, comment;
        bool error = false;
        qfits_get(key, value, false, error, false, false, &comment);
        EXPECT_FALSE(error);
        EXPECT_EQ(rtrim(key), e.key);
        EXPECT_EQ(value.size(), 80u);
        EXPECT_EQ(rtrim(value), e.value);
        EXPECT_EQ(rtrim(comment), e.comment);
    }
    EXPECT_EQ(qfits_buf.ib, 8 * 80);
}

TEST_F(FitsCards, HeaderDictionary)
{
    open(fits_test::header(sample) + fits_test::data(std::string(10, 'x')));
    bool error = false;
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    ASSERT_FALSE(error);
    // Neither COMMENT, HISTORY, END nor what follows END are kept.
    EXPECT_EQ(dict.ncard, 18);
    EXPECT_EQ(dict.card.size(), 500u);
    EXPECT_EQ(rtrim(dict.card[0].key), "SIMPLE"); // file order kept in card
    EXPECT_EQ(qfits_buf.ib, 22 * 80);             // just after END
    EXPECT_EQ(value_of("DATE"), "'2020-05-12'");
    EXPECT_EQ(rtrim(dict.card[5].comment), " created");
    // HIERARCH: long keyword, case preserved.
    EXPECT_EQ(value_of("ESO DET DIT"), "1.5");
    EXPECT_EQ(value_of("eso lower"), "2");
    // Long strings are joined; the CONTINUE of a value without "&" stays a card.
    EXPECT_EQ(value_of("LONGSTR"), "'abcdef'");
    EXPECT_EQ(value_of("NOCONT"), "'x'");
    EXPECT_EQ(value_of("CONTINUE"), "'y'");
    // Keys are case-sensitive; missing keys keep the caller's value.
    bool found = true;
    std::int32_t naxis = -7;
    qfits_get_inte(dict, "naxis", found, naxis, error);
    EXPECT_FALSE(found);
    EXPECT_EQ(naxis, -7);
    qfits_get_inte(dict, "AAAA", found, naxis, error); // before the first key
    EXPECT_FALSE(found);
    qfits_get_inte(dict, "ZZZZ", found, naxis, error); // after the last
    EXPECT_FALSE(found);
    EXPECT_FALSE(error);
    // The header ends on its record; the data follow.
    qfits_flush_header(error);
    unsigned char first[1];
    qfits_getstdrec(error);
    first[0] = qfits_buf.buffer[0];
    EXPECT_EQ(first[0], 'x');
}

TEST_F(FitsCards, TypedLookups)
{
    open(fits_test::header(sample));
    bool error = false, found = false;
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    std::int32_t i4 = 0;
    qfits_get_inte(dict, "INTF", found, i4, error);
    EXPECT_EQ(i4, 2);
    qfits_get_inte(dict, "THREE", found, i4, error);
    EXPECT_EQ(i4, 3);
    std::int64_t i8 = 0;
    qfits_get_long(dict, "BIG", found, i8, error);
    EXPECT_EQ(i8, 12345678901);
    float r4 = 0;
    qfits_get_real(dict, "HALF", found, r4, error);
    EXPECT_EQ(r4, 2.5f);
    double r8 = 0;
    qfits_get_dble(dict, "PI", found, r8, error);
    EXPECT_EQ(r8, 3.14159265358979);
    bool flag = false;
    qfits_get_logi(dict, "FLAG", found, flag, error);
    EXPECT_TRUE(flag);
    std::string text;
    qfits_get_char(dict, "OBJECT", found, text, error);
    EXPECT_EQ(text, "a/b's"); // a doubled quote reads as one
    EXPECT_FALSE(error);

    const struct {
        std::string key, message;
        int type;
    } bad[] = {
        // (the value field as stored, trailing blanks dropped)
        {"HALF", "Error decoding HALF = " + std::string(17, ' ') + "2.5 to I*4", 4},
        {"BIG", "Error decoding BIG = " + std::string(9, ' ') + "12345678901 to I*4", 4},
        {"DATE", "Error decoding DATE = '2020-05-12' to I*8", 8},
        {"DATE", "Error decoding DATE = '2020-05-12' to R*8", 1},
        {"DATE", "Error decoding DATE = '2020-05-12' to logical", 0},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.message);
        bool failed = false;
        wcs_messages_clear();
        if (b.type == 4)
            qfits_get_inte(dict, b.key, found, i4, failed);
        else if (b.type == 8)
            qfits_get_long(dict, b.key, found, i8, failed);
        else if (b.type == 1)
            qfits_get_dble(dict, b.key, found, r8, failed);
        else
            qfits_get_logi(dict, b.key, found, flag, failed);
        const auto seen = wcs_messages();
        EXPECT_TRUE(failed);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, b.message);
        EXPECT_EQ(seen[0].routine, "FITS");
    }
    EXPECT_EQ(i4, 3); // unchanged by the failures
}

TEST_F(FitsCards, EmptyAndLargeDictionaries)
{
    bool found = true, error = false;
    std::string value = "preset";
    qfits_find_value(dict, "NAXIS", found, value, error);
    EXPECT_FALSE(found);
    EXPECT_FALSE(error);

    std::vector<std::string> cards = {"SIMPLE  = T"};
    for (int i = 0; i < 500; ++i)
        cards.push_back("K" + std::to_string(1000 + i) + "   = " + std::to_string(i));
    cards.push_back("END");
    open(fits_test::header(cards));
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(dict.ncard, 501);
    EXPECT_EQ(dict.card.size(), 1000u);
    for (int i : {0, 1, 250, 499}) {
        std::int32_t v = -1;
        qfits_get_inte(dict, "K" + std::to_string(1000 + i), found, v, error);
        EXPECT_TRUE(found);
        EXPECT_EQ(v, i);
    }
}

TEST_F(FitsCards, BrokenHeadersStopTheLoad)
{
    // A header without END, cut by the end of the file.
    open(fits_test::header({"SIMPLE  = T", "BITPIX  = 8"}));
    bool error = false;
    wcs_messages_clear();
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    auto seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, 2);
    EXPECT_EQ(dict.ncard, 2);
    qfits_close(error);

    // A HIERARCH card without "=".
    qfits_records_reset_for_tests();
    open(fits_test::header({"SIMPLE  = T", "HIERARCH ESO NOTHING", "END"}));
    error = false;
    wcs_messages_clear();
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    seen = wcs_messages();
    EXPECT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Not a valid HIERARCH keyword: ESO NOTHING");
}

TEST_F(FitsCards, TranslatedKeywords)
{
    open(fits_test::header({"SIMPLE  = T", "VELO-LSR= 12.5", "END"}));
    bool error = false;
    qfits_load_header(
        dict, false,
        [](std::string_view name, std::string &replacement, bool &failed) {
            if (name == "VELO-LSR")
                replacement = "VELOCITY";
            else
                failed = true;
        },
        error);
    EXPECT_EQ(value_of("VELOCITY").substr(value_of("VELOCITY").find_first_not_of(' ')), "12.5");
}

TEST_F(FitsCards, OutputCardsFillRecords)
{
    bool error = false;
    qfits_open((dir / "out").string(), "OUT", error);
    for (int i = 0; i < 36; ++i)
        qfits_put("KEY" + std::to_string(i) + " = " + std::to_string(i), false, error);
    EXPECT_EQ(qfits_buf.ib, 0); // a full record was written
    EXPECT_EQ(qfits_buf.irec, 2);
    qfits_put(std::string(100, 'L'), false, error); // cut to 80 characters
    qfits_put("END", false, error);
    qfits_flush_header(error);
    qfits_close(error);
    EXPECT_FALSE(error);
    const std::string file = read_file(dir / "out.fits");
    ASSERT_EQ(file.size(), 2u * 2880);
    EXPECT_EQ(file.substr(0, 80), fits_test::card("KEY0 = 0"));
    EXPECT_EQ(file.substr(2880, 80), std::string(80, 'L'));
    EXPECT_EQ(file.substr(2960, 80), fits_test::card("END"));
    EXPECT_EQ(file.back(), ' ');
}

TEST_F(FitsCards, HierarchAndUnquote)
{
    std::string key, value = "ESO TEL ALT = 45.0";
    bool error = false;
    qfits_hierarch(key, value, error);
    EXPECT_EQ(rtrim(key), "ESO TEL ALT");
    EXPECT_EQ(rtrim(value), "45.0");
    std::string out;
    qfits_unquote(out, "'IMAGE   '   ");
    EXPECT_EQ(rtrim(out), "IMAGE");
    qfits_unquote(out, "plain");
    EXPECT_EQ(rtrim(out), "plain");
}

TEST_F(FitsCards, MandatoryCards)
{
    auto make = [](std::string key, std::string value) {
        qfits_card c;
        c.key = key;
        c.key.resize(15, ' ');
        c.value = value;
        c.value.resize(80, ' ');
        return c;
    };
    const struct {
        qfits_card card;
        int which; // 0 simple, 1 xtension, 2 format, 3 naxis
        std::string message; // "" when accepted
        int kind;
    } cases[] = {
        {make("SIMPLE", "                   T"), 0, "", 0},
        {make("SIMPLE", "                   F"), 0, "Not a SIMPLE FITS file, trying...", 3},
        {make("SIMPLE", "                   X"), 0, "Not a standard FITS file", 2},
        {make("BITPIX", "  8"), 0, "First keyword is not SIMPLE (got BITPIX)", 2},
        {make("XTENSION", "'IMAGE   '"), 1, "", 0},
        {make("XTENSION", "'BINTABLE'"), 1, "XTENSION kind is not IMAGE (got BINTABLE)", 2},
        {make("SIMPLE", "T"), 1, "First keyword in extension is not XTENSION (got SIMPLE)", 2},
        {make("BITPIX", "                 -64"), 2, "", 0},
        {make("BITPIX", "                  12"), 2, "Unsupported BITPIX size: 12", 2},
        {make("NAXIS", "8"), 2, "Second keyword is not BITPIX: NAXIS          ", 2},
        {make("NAXIS", "                   3"), 3, "", 0},
        {make("NAXIS", "                   8"), 3, "Unsupported NAXIS value: 8", 2},
        {make("NAXIS", "'three'"), 3, "Error decoding NAXIS = 'three'", 2},
        {make("NAXIS1", "3"), 3, "Third keyword is not NAXIS: NAXIS1", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        bool error = false;
        std::int32_t nbit = 0, format = 0, naxis = -1;
        wcs_messages_clear();
        switch (c.which) {
        case 0: qfits_check_simple(c.card, error); break;
        case 1: qfits_check_xtension(c.card, error, "IMAGE"); break;
        case 2: qfits_check_format(c.card, nbit, format, error); break;
        case 3: qfits_check_naxis(c.card, naxis, error); break;
        }
        const auto seen = wcs_messages();
        EXPECT_EQ(error, c.kind == 2);
        if (c.message.empty()) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, rtrim(c.message));
            EXPECT_EQ(seen[0].kind, c.kind);
        }
        if (c.which == 2 && c.message.empty()) {
            EXPECT_EQ(nbit, -64);
            EXPECT_EQ(format, -22);
        }
        if (c.which == 3 && c.message.empty()) {
            EXPECT_EQ(naxis, 3);
        }
    }

    // NAXISi from a dictionary; a negative length is refused.
    open(fits_test::header({"SIMPLE = T", "NAXIS1  = 5", "NAXIS3  = -2", "END"}));
    bool error = false;
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    std::int64_t dims[4] = {1, 1, 1, 1};
    wcs_messages_clear();
    qfits_check_naxisi(dict, dims, 4, error);
    const auto seen = wcs_messages();
    EXPECT_TRUE(error);
    EXPECT_EQ(dims[0], 5);
    EXPECT_EQ(dims[1], 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Unexpected NAXIS3 value");
}
