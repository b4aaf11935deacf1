#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fits_test_files.h"
#include "imageio/data/uv_tables.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/fits/to_fits.h"
#include "imageio/fits/uvfits.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "imageio_test.h"
#include "test_support.h"

namespace {


std::string be_floats(const std::vector<float> &values)
{
    std::string out;
    for (float f : values) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int k = 3; k >= 0; --k)
            out += static_cast<char>(u >> (8 * k) & 0xff);
    }
    return fits_test::data(out);
}

std::int32_t be_int(const std::string &bytes, std::size_t at, int size)
{
    std::uint32_t u = 0;
    for (int k = 0; k < size; ++k)
        u = u << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    if (size == 2)
        return static_cast<std::int16_t>(u);
    return static_cast<std::int32_t>(u);
}

std::string fcard(const std::string &key, double value)
{
    char b[96];
    std::snprintf(b, sizeof b, "%-8s= %20.12E", key.c_str(), value);
    return b;
}
std::string scard(const std::string &key, const std::string &value)
{
    return (key + "        ").substr(0, 8) + "= '" + value + "'";
}

// The cards of a random-groups primary header, BITPIX -32, without END.
struct uvfits_layout {
    std::vector<std::pair<std::string, std::int64_t>> axes{
        {"COMPLEX", 3}, {"STOKES", 1}, {"FREQ", 1}, {"RA", 1}, {"DEC", 1}};
    double stokes_first = 1.0; // CRVAL of the Stokes axis (CDELT -1 when below 0)
    std::vector<std::string> ptypes{"UU", "VV", "WW", "BASELINE", "DATE"};
    double date_zero = 2460549.5 + 100.0; // PZERO of the first DATE
    std::int64_t groups = 1;
    std::vector<std::string> extra;

    std::vector<std::string> cards() const
    {
        std::vector<std::string> c{"SIMPLE  =                    T", "BITPIX  =                  -32",
                                   "NAXIS   = " + std::to_string(axes.size() + 1),
                                   "NAXIS1  =                    0"};
        for (std::size_t j = 0; j < axes.size(); ++j)
            c.push_back("NAXIS" + std::to_string(j + 2) + "  = " + std::to_string(axes[j].second));
        c.push_back("GROUPS  =                    T");
        c.push_back("PCOUNT  = " + std::to_string(ptypes.size()));
        c.push_back("GCOUNT  = " + std::to_string(groups));
        c.push_back("BSCALE  =                  1.0");
        c.push_back("BZERO   =                  0.0");
        c.push_back(fcard("RESTFREQ", 1e11));
        for (std::size_t j = 0; j < axes.size(); ++j) {
            const std::string n = std::to_string(j + 2);
            c.push_back(scard("CTYPE" + n, axes[j].first));
            const bool stokes = axes[j].first == "STOKES";
            const bool freq = axes[j].first == "FREQ";
            c.push_back(fcard("CRVAL" + n, stokes ? stokes_first : freq ? 1e11 : 1.0));
            c.push_back(fcard("CDELT" + n, stokes ? (stokes_first < 0 ? -1.0 : 1.0)
                                          : freq ? 5e5 : 1.0));
            c.push_back(fcard("CRPIX" + n, 1.0));
        }
        for (std::size_t k = 0; k < ptypes.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            c.push_back(scard("PTYPE" + n, ptypes[k]));
            c.push_back(fcard("PSCAL" + n, 1.0));
            c.push_back(fcard("PZERO" + n, ptypes[k] == "DATE" && k == 4 ? date_zero : 0.0));
        }
        c.insert(c.end(), extra.begin(), extra.end());
        c.push_back("END");
        return c;
    }
};

struct UvFits : FitsFixture {

    // Converts a UVFITS file into the UV table out.uvt; false on failure.
    bool read_uv(const std::string &fits, const std::string &style = "")
    {
        bool error = false;
        karven_test::CaptureStdout quiet;
        fits_vorlan_sub("!" + fits, path("out.uvt"), style, {}, {}, 1, false, error,
                        qfits_getnosymbol);
        if (error)
            std::fprintf(stderr, "%s\n", ::testing::PrintToString(messages).c_str());
        return !error;
    }
    bool read_cards(const uvfits_layout &l, const std::vector<float> &values,
                    const std::string &style = "")
    {
        karven_test::write_file(dir / "in.fits", fits_test::header(l.cards()) + be_floats(values));
        return read_uv(path("in.fits"), style);
    }
    // Header and visibilities of a UV table file.
    std::vector<float> table(const std::string &file, vorlan_header &h)
    {
        vorlan_null(h);
        h.file = file;
        bool error = false;
        qdf_read_header(h, error);
        EXPECT_FALSE(error);
        std::vector<float> data(static_cast<std::size_t>(h.vrl.dim[0] * h.vrl.dim[1]));
        qdf_read_uvall(h, data.data(), error);
        EXPECT_FALSE(error);
        qdf_close_image(h, error);
        return data;
    }
    // Writes a UVT table of nchan channels: visibility i has U = 10 i - 20,
    // V = 5 i, W = 3 i - 5, DATE 100, TIME 3600 i, antennas (1, i + 1), channel k
    // (re, im, w) = (i + k, -k, 10 k).
    std::string uv_table(int nchan, int nvisi, std::vector<float> &data,
                         void (*edit)(vorlan_header &) = nullptr)
    {
        vorlan_header h;
        vorlan_null(h, "UVT");
        auto &v = h.vrl;
        v.nchan = nchan;
        v.nvisi = nvisi;
        v.dim = {7 + 3 * nchan, nvisi, 1, 1, 1, 1, 1};
        v.restfre = 100000.0;
        v.freqres = 0.5;
        v.convert[0] = {1.0, 100000.0, 0.5};
        v.f_axis = 1;
        v.version_uv = 22;
        h.source = "ORION";
        if (edit)
            edit(h);
        bool error = false;
        qdf_setuv(h, error);
        data.assign(static_cast<std::size_t>(v.dim[0] * nvisi), 0.0f);
        for (int i = 1; i <= nvisi; ++i) {
            float *vis = data.data() + (i - 1) * v.dim[0];
            vis[0] = 10.0f * i - 20.0f;
            vis[1] = 5.0f * i;
            vis[2] = 3.0f * i - 5.0f;
            vis[3] = 100.0f;
            vis[4] = 3600.0f * i;
            vis[5] = 1.0f;
            vis[6] = static_cast<float>(i + 1);
            for (int k = 1; k <= nchan; ++k) {
                vis[7 + 3 * (k - 1)] = static_cast<float>(i + k);
                vis[8 + 3 * (k - 1)] = static_cast<float>(-k);
                vis[9 + 3 * (k - 1)] = 10.0f * k;
            }
        }
        h.file = path("t.uvt");
        karven_test::CaptureStdout quiet;
        qdf_write_image(h, data.data(), error);
        EXPECT_FALSE(error);
        return h.file;
    }
    bool write_fits(const std::string &table, const std::string &style, int bits,
                    const std::string &out = "out.fits")
    {
        bool error = false;
        karven_test::CaptureStdout quiet;
        vorlan_fits_sub(table, "!" + path(out), style, bits, error);
        return !error;
    }
    static std::vector<std::string> cards_of(const std::string &bytes)
    {
        std::vector<std::string> cards;
        for (std::size_t at = 0; at + 80 <= bytes.size(); at += 80) {
            cards.push_back(bytes.substr(at, 80));
            if (cards.back().compare(0, 4, "END ") == 0)
                break;
        }
        return cards;
    }
    static std::string find(const std::vector<std::string> &cards, const std::string &key)
    {
        for (const auto &c : cards)
            if (c.compare(0, key.size(), key) == 0)
                return c;
        return {};
    }
    static void verify(const std::string &file)
    {
        if (!std::filesystem::exists("/usr/bin/fitsverify"))
            GTEST_SKIP() << "fitsverify not installed";
        const std::string out = file + ".verify";
        const std::string cmd = "/usr/bin/fitsverify -e '" + file + "' > '" + out + "' 2>&1";
        (void)std::system(cmd.c_str());
        const std::string text = karven_test::read_file(out);
        ASSERT_NE(text.find("Error Summary"), std::string::npos) << text;
        // The verifier checks the PTYPEn, PSCALn and PZEROn indexes of random
        // groups against GCOUNT instead of PCOUNT: those reports are its own
        // fault and are set aside; any other error counts.
        std::size_t at = 0;
        while ((at = text.find("*** Error:", at)) != std::string::npos) {
            const std::string line = text.substr(at, text.find('\n', at) - at);
            EXPECT_NE(line.find("(> GCOUNT ="), std::string::npos) << text;
            at += line.size();
        }
    }
};

TEST(UvFitsStokes, CodesAndTheirInverse)
{
    EXPECT_EQ(stokes_from_fits(-1.0f), -1);
    EXPECT_EQ(stokes_from_fits(3.6f), 4);
    EXPECT_EQ(stokes_from_fits(-8.4f), -8);
    EXPECT_EQ(stokes_from_fits(5.0f), 0);
    EXPECT_EQ(stokes_from_fits(-9.0f), 0);
    EXPECT_EQ(fits_from_stokes(-5), -5);
    EXPECT_EQ(fits_from_stokes(-12), 0);
}

TEST(UvFitsStokes, TwoValuesCombineByTheirWeights)
{
    // Channel 1: weights 1 and 3; channel 2: both flagged.
    const float adjacent[12] = {2, 1, 1, 6, 5, 3, 4, 4, 0, 7, 7, -1};
    float out[6];
    uvfits_stokes_select(adjacent, 4, out, 2, 2, nullptr, 0, 100);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[1], 4.0f);
    EXPECT_FLOAT_EQ(out[2], 4.0f);
    EXPECT_FLOAT_EQ(out[3], 11.0f);
    EXPECT_FLOAT_EQ(out[5], 0.0f);
    // The same values with all channels of one Stokes value adjacent.
    const float apart[12] = {2, 1, 1, 4, 4, 0, 6, 5, 3, 7, 7, -1};
    uvfits_stokes_select(apart, 4, out, 2, 2, nullptr, 0, -100);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[2], 4.0f);
    EXPECT_FLOAT_EQ(out[3], 11.0f);
}

TEST_F(UvFits, RoundTripGivesTheSameVisibilities)
{
    for (const int bits : {-32, 32}) {
        SCOPED_TRACE(bits);
        std::vector<float> data;
        const std::string table_file = uv_table(3, 4, data);
        const std::string fits = "out" + std::to_string(-bits) + ".fits";
        ASSERT_TRUE(write_fits(table_file, "UVFITS", bits, fits));
        verify(path(fits));
        std::filesystem::remove(dir / "out.uvt");
        ASSERT_TRUE(read_uv(path(fits)));
        vorlan_header h;
        const std::vector<float> back = table(path("out.uvt"), h);
        ASSERT_EQ(h.vrl.dim[0], 16);
        ASSERT_EQ(h.vrl.dim[1], 4);
        EXPECT_EQ(h.vrl.nchan, 3);
        EXPECT_EQ(h.source, "ORION");
        EXPECT_NEAR(h.vrl.restfre, 100000.0, 1e-6);
        EXPECT_NEAR(h.vrl.freqres, 0.5, 1e-9);
        for (std::size_t k = 0; k < back.size(); ++k) {
            const std::size_t w = k % 16;
            const double tolerance = w == 4 ? 0.05 : 1e-4 * (1 + std::abs(data[k]));
            EXPECT_NEAR(back[k], data[k], tolerance) << "visibility " << k / 16 + 1 << " word "
                                                     << w + 1;
        }
    }
}

TEST_F(UvFits, WriterSwapsAntennasAndConjugates)
{
    std::vector<float> data;
    const std::string table_file = uv_table(2, 2, data, [](vorlan_header &) {});
    // Visibility 2 gets IANT 3 > JANT 1.
    {
        vorlan_header h;
        vorlan_null(h);
        h.file = table_file;
        bool error = false;
        qdf_read_header(h, error);
        data[13 + 5] = 3.0f;
        data[13 + 6] = 1.0f;
        h.blc = {};
        h.trc = {};
        qdf_close_image(h, error);
        h.file = table_file;
        karven_test::CaptureStdout quiet;
        qdf_write_image(h, data.data(), error);
        ASSERT_FALSE(error);
    }
    ASSERT_TRUE(write_fits(table_file, "UVFITS", -32));
    ASSERT_TRUE(read_uv(path("out.fits")));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    const float *vis = back.data() + 13;
    EXPECT_FLOAT_EQ(vis[0], -data[13]);
    EXPECT_FLOAT_EQ(vis[1], -data[14]);
    EXPECT_FLOAT_EQ(vis[2], -data[15]); // the reversed baseline: w too
    EXPECT_FLOAT_EQ(vis[5], 1.0f);
    EXPECT_FLOAT_EQ(vis[6], 3.0f);
    EXPECT_FLOAT_EQ(vis[7], data[20]);
    EXPECT_FLOAT_EQ(vis[8], -data[21]);
}

TEST_F(UvFits, PrimaryHeaderOfBothStyles)
{
    std::vector<float> data;
    const std::string table_file = uv_table(2, 3, data);
    ASSERT_TRUE(write_fits(table_file, "UVFITS", -32, "std.fits"));
    const auto std_cards = cards_of(karven_test::read_file(dir / "std.fits"));
    EXPECT_EQ(find(std_cards, "NAXIS   ").substr(0, 40), "NAXIS   =                    6         /");
    EXPECT_EQ(find(std_cards, "BSCALE").substr(0, 30), "BSCALE  =  0.1000000000000E+01");
    EXPECT_EQ(find(std_cards, "BLANK"), "");
    EXPECT_EQ(find(std_cards, "PSCAL1").substr(0, 30), "PSCAL1  =  0.3335640951982E-08");
    EXPECT_EQ(find(std_cards, "TELESCOP").substr(0, 20), "TELESCOP= 'ULMOR   '");
    EXPECT_EQ(find(std_cards, "SSYSSRC").substr(0, 20), "SSYSSRC = 'LSRK    '");
    EXPECT_EQ(find(std_cards, "NAXIS4").substr(0, 30), "NAXIS4  =                    2");
    EXPECT_EQ(find(std_cards, "GCOUNT").substr(0, 30), "GCOUNT  =                    3");
    EXPECT_EQ(find(std_cards, "CRVAL3").substr(0, 30), "CRVAL3  =      1.0000000000000");
    EXPECT_EQ(find(std_cards, "DATE-OBS").substr(0, 35), "DATE-OBS= '2024-12-05T00:00:00.000'");
    EXPECT_NE(find(std_cards, "HISTORY   WTSCAL"), "");

    ASSERT_TRUE(write_fits(table_file, "AIPSFITS", 16, "aips.fits"));
    verify(path("aips.fits"));
    const std::string bytes = karven_test::read_file(dir / "aips.fits");
    const auto aips = cards_of(bytes);
    EXPECT_EQ(find(aips, "NAXIS   ").substr(0, 30), "NAXIS   =                    7");
    EXPECT_EQ(find(aips, "CRVAL3").substr(0, 30), "CRVAL3  =     -1.0000000000000");
    EXPECT_EQ(find(aips, "CTYPE7").substr(0, 20), "CTYPE7  = 'IF      '");
    EXPECT_EQ(find(aips, "BLANK").substr(0, 30), "BLANK   =                32767");
    // Antenna table: 3 antennas after one data record of groups.
    const std::size_t ext = bytes.find("XTENSION= 'BINTABLE'");
    ASSERT_NE(ext, std::string::npos);
    EXPECT_EQ(ext % 2880, 0u);
    const auto an = cards_of(bytes.substr(ext));
    EXPECT_EQ(find(an, "NAXIS2").substr(0, 30), "NAXIS2  =                    4");
    EXPECT_EQ(find(an, "ARRNAM").substr(0, 20), "ARRNAM  = 'ULMOR   '");
    EXPECT_EQ(find(an, "TFORM10").substr(0, 67),
              "TFORM10 = '1A      '                   / FORTRAN format of field 10");
    const std::size_t rows = ext + 2880 * ((an.size() * 80 + 2879) / 2880);
    EXPECT_EQ(bytes.size(), rows + 2880);
    EXPECT_EQ(bytes.substr(rows, 8), "A001    ");
    EXPECT_EQ(bytes.substr(rows + 74 * 3, 8), "A004    ");
    EXPECT_EQ(be_int(bytes, rows + 74 + 32, 4), 2);
    EXPECT_EQ(bytes[rows + 44], 'X');
    std::int32_t diameter_bits = be_int(bytes, rows + 70, 4);
    float diameter;
    std::memcpy(&diameter, &diameter_bits, 4);
    EXPECT_EQ(diameter, 15.0f);
}

TEST_F(UvFits, IntegerScalingOfU)
{
    // U from -100 to 300 m: U = 300 is stored as 32442 in 16 bits.
    std::vector<float> data;
    const std::string table_file = uv_table(1, 2, data, [](vorlan_header &) {});
    data[0] = -100.0f;
    data[10] = 300.0f;
    vorlan_header h;
    vorlan_null(h);
    h.file = table_file;
    bool error = false;
    {
        karven_test::CaptureStdout quiet;
        qdf_read_header(h, error);
        qdf_close_image(h, error);
        h.file = table_file;
        qdf_write_image(h, data.data(), error);
    }
    ASSERT_FALSE(error);
    ASSERT_TRUE(write_fits(table_file, "UVFITS", 16));
    const std::string bytes = karven_test::read_file(dir / "out.fits");
    const std::size_t start = 2880 * ((cards_of(bytes).size() * 80 + 2879) / 2880);
    const std::size_t group = 2 * (6 + 3);
    EXPECT_EQ(be_int(bytes, start + group, 2), 32442);
    EXPECT_EQ(be_int(bytes, start + group + 6, 2), 256 + 3) << "BASELINE";
    // Visibility 2 lies 1/24 day after the first: quarter days 0, rest 1/24.
    EXPECT_EQ(be_int(bytes, start + group + 8, 2), 0);
}

TEST_F(UvFits, EmptyOrFlatTablesFallBackToUnitScales)
{
    std::vector<float> data;
    const std::string table_file = uv_table(1, 1, data, [](vorlan_header &) {});
    // One visibility with a zero amplitude: no range of U, V or amplitude.
    data[7] = 0.0f;
    data[8] = 0.0f;
    vorlan_header h;
    vorlan_null(h);
    h.file = table_file;
    bool error = false;
    {
        karven_test::CaptureStdout quiet;
        qdf_read_header(h, error);
        qdf_close_image(h, error);
        h.file = table_file;
        qdf_write_image(h, data.data(), error);
    }
    ASSERT_TRUE(write_fits(table_file, "UVFITS", 16));
    EXPECT_TRUE(said("No valid range for the data, scale set to 1"));
    EXPECT_TRUE(said("No valid range for U, scale set to 1"));
    EXPECT_TRUE(said("weight scale set to 1"));
    const auto cards = cards_of(karven_test::read_file(dir / "out.fits"));
    EXPECT_EQ(find(cards, "BSCALE").substr(0, 30), "BSCALE  =  0.1000000000000E+01");
    EXPECT_EQ(find(cards, "HISTORY   WTSCAL").substr(0, 39), "HISTORY   WTSCAL    0.1000000000000E+07");
    verify(path("out.fits"));
}

TEST_F(UvFits, SortedStyleOrdersByTimeThenBaseline)
{
    std::vector<float> data;
    const std::string table_file = uv_table(1, 3, data, [](vorlan_header &) {});
    // All at the same time; baselines 1-2, 1-3, 1-4 written in reverse.
    for (int i = 0; i < 3; ++i) {
        data[static_cast<std::size_t>(10 * i + 4)] = 0.0f;
        data[static_cast<std::size_t>(10 * i + 6)] = static_cast<float>(4 - i);
    }
    vorlan_header h;
    vorlan_null(h);
    h.file = table_file;
    bool error = false;
    {
        karven_test::CaptureStdout quiet;
        qdf_read_header(h, error);
        qdf_close_image(h, error);
        h.file = table_file;
        qdf_write_image(h, data.data(), error);
    }
    ASSERT_TRUE(write_fits(table_file, "SORTED_AIPSFITS", -32));
    ASSERT_TRUE(read_uv(path("out.fits")));
    vorlan_header r;
    const std::vector<float> back = table(path("out.uvt"), r);
    ASSERT_EQ(back.size(), 30u);
    EXPECT_EQ(back[6], 2.0f);
    EXPECT_EQ(back[16], 3.0f);
    EXPECT_EQ(back[26], 4.0f);
}

TEST_F(UvFits, WriterRefusesDopplerColumn)
{
    std::vector<float> data;
    const std::string table_file = uv_table(1, 1, data, [](vorlan_header &h) {
        h.vrl.dim[0] = 11;
        h.vrl.column_pointer[8] = 11;
        h.vrl.column_size[8] = 1;
    });
    EXPECT_FALSE(write_fits(table_file, "UVFITS", -32));
    EXPECT_TRUE(said("Table has Doppler tracking column, information lost in UVFITS"));
}

TEST_F(UvFits, TwoStokesReducedAndFlaggedVisibilitiesDropped)
{
    uvfits_layout l;
    l.axes[1] = {"STOKES", 2};
    l.stokes_first = -1.0;
    l.groups = 2;
    l.extra = {"HISTORY   WTSCAL    0.1000000000000E+07"};
    // Group 1: RR (2, 1, w 1), LL (6, 5, w 3); group 2 all flagged.
    const std::vector<float> values{1, 2, 0, 258.01f, 0.25f, 2, 1, 1, 6, 5, 3,
                                    1, 2, 0, 258, 0.5f, 2, 1, 0, 6, 5, -1};
    ASSERT_TRUE(read_cards(l, values));
    EXPECT_TRUE(said("Treating signal as unpolarized"));
    EXPECT_TRUE(said("Extracting unpolarized signal"));
    EXPECT_TRUE(said("TOUVT: Ignored 1 flagged visibilities"));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    ASSERT_EQ(h.vrl.nvisi, 1);
    ASSERT_EQ(h.vrl.dim[0], 10);
    EXPECT_EQ(h.vrl.nstokes, 1);
    EXPECT_NEAR(back[0], 299792458.0f, 100.0f);
    EXPECT_EQ(back[3], 100.0f);
    EXPECT_NEAR(back[4], 21600.0f, 0.01f);
    EXPECT_EQ(back[5], 1.0f);
    EXPECT_EQ(back[6], 2.0f) << "the subarray part of BASELINE is dropped";
    EXPECT_FLOAT_EQ(back[7], 5.0f);
    EXPECT_FLOAT_EQ(back[8], 4.0f);
    EXPECT_FLOAT_EQ(back[9], 4.0f);
}

TEST_F(UvFits, CasaStyleKeepsBothStokesAndEveryVisibility)
{
    uvfits_layout l;
    l.axes[1] = {"STOKES", 2};
    l.stokes_first = -1.0;
    l.groups = 2;
    const std::vector<float> values{1, 2, 0, 258, 0.25f, 2, 1, 1, 6, 5, 3,
                                    1, 2, 0, 258, 0.5f, 2, 1, 0, 6, 5, -1};
    ASSERT_TRUE(read_cards(l, values, "CASA"));
    EXPECT_TRUE(said("FITS: Keeping all 2 stokes parameters"));
    EXPECT_TRUE(said("TOUVT: Keeping all Stokes parameters"));
    EXPECT_TRUE(said("More than 1 Stokes parameter, use STOKES command after"));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    EXPECT_EQ(h.vrl.nvisi, 2);
    EXPECT_EQ(h.vrl.nstokes, 2);
    ASSERT_EQ(h.vrl.stokes.size(), 2u);
    EXPECT_EQ(h.vrl.stokes[0], -1);
    EXPECT_EQ(h.vrl.stokes[1], -2);
    EXPECT_FLOAT_EQ(back[12], 3e-6f) << "weights times 1e-6 without a WTSCAL card";
}

TEST_F(UvFits, ThreeStokesAreKeptNotCombined)
{
    uvfits_layout l;
    l.axes[1] = {"STOKES", 3};
    const std::vector<float> values{1, 2, 0, 258, 0.25f, 2, 1, 1, 6, 5, 3, 4, 4, 4};
    ASSERT_TRUE(read_cards(l, values));
    EXPECT_TRUE(said("Keeping all 3 stokes parameters"));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    EXPECT_EQ(h.vrl.nstokes, 3);
    EXPECT_EQ(h.vrl.dim[0], 16);
    EXPECT_FLOAT_EQ(back[13], 4.0f);
}

TEST_F(UvFits, DatesBeforeDayZeroAndSecondDateParameter)
{
    uvfits_layout l;
    l.ptypes.push_back("DATE");
    l.date_zero = 2460549.5 - 1700.0;
    const std::vector<float> values{0, 0, 0, 258, 0, 0.3f, 1, 0, 1};
    ASSERT_TRUE(read_cards(l, values));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    EXPECT_EQ(back[3], -1700.0f);
    EXPECT_NEAR(back[4], 25920.0f, 0.01f);
}

TEST_F(UvFits, MoreThanNineParametersAreAddressedByTheirWholeIndex)
{
    uvfits_layout l;
    l.ptypes = {"UU---SIN", "VV---SIN", "WW---SIN", "P4", "P5", "P6", "P7", "P8", "P9",
                "BASELINE", "DATE"};
    const std::vector<float> values{1, 2, 3, 0, 0, 0, 0, 0, 0, 515, 10.5f, 1, 0, 1};
    l.date_zero = 0.0;
    l.extra = {fcard("PZERO11", 2460549.5 + 100.0)};
    ASSERT_TRUE(read_cards(l, values));
    EXPECT_TRUE(said("Unknown PTYPE P4       for column 4"));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    EXPECT_EQ(qio_fitsdef.lbase, 10);
    EXPECT_EQ(qio_fitsdef.ldate, 11);
    EXPECT_EQ(back[5], 2.0f);
    EXPECT_EQ(back[6], 3.0f);
    EXPECT_EQ(back[3], 110.0f);
    EXPECT_NEAR(back[4], 43200.0f, 0.1f);
}

TEST_F(UvFits, IfAxisGivesFurtherChannels)
{
    uvfits_layout l;
    l.axes = {{"COMPLEX", 3}, {"FREQ", 2}, {"STOKES", 1}, {"IF", 2}, {"RA", 1}, {"DEC", 1}};
    std::vector<float> values{1, 2, 0, 258, 0.25f};
    for (int k = 0; k < 4; ++k)
        values.insert(values.end(), {static_cast<float>(k), 0, 1});
    ASSERT_TRUE(read_cards(l, values));
    EXPECT_TRUE(said("More than 1 IF value, ignored..."));
    vorlan_header h;
    const std::vector<float> back = table(path("out.uvt"), h);
    EXPECT_EQ(h.vrl.nchan, 4);
    EXPECT_EQ(h.vrl.order, 0);
    EXPECT_EQ(back[16], 3.0f);
}

TEST_F(UvFits, BadFilesAreRefused)
{
    struct {
        const char *what;
        std::vector<std::string> replace; // card prefix -> new card
        const char *message;
    } cases[] = {
        {"bits", {"BITPIX  =                    8"}, " Cannot handle      8 bits"},
        {"naxis", {"NAXIS   =                    5"}, "No UV data in file"},
        {"naxis1", {"NAXIS1  =                    2"}, "Not a standard UVFITS file"},
        {"complex", {"NAXIS2  =                    2"}, "COMPLEX axis of length 2, 3 expected"},
        {"freq", {"CTYPE4  = 'VELO    '"}, "No FREQ axis in file"},
        {"baseline", {"PTYPE4  = 'ANTENNAS'"}, "Random parameters missing: BASELINE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        qio_image_reset_for_tests();
        uvfits_layout l;
        auto cards = l.cards();
        for (const auto &r : c.replace)
            for (auto &card : cards)
                if (card.compare(0, 8, r.substr(0, 8)) == 0)
                    card = r;
        karven_test::write_file(dir / "bad.fits",
                                fits_test::header(cards) + be_floats({1, 2, 0, 258, 0, 1, 0, 1}));
        EXPECT_FALSE(read_uv(path("bad.fits"), "UVFITS"));
        EXPECT_TRUE(said(c.message));
        EXPECT_TRUE(said("Error reading UVFITS header"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.uvt"));
    }
}

TEST_F(UvFits, FrequencyAxisIsNotCarriedToTheNextFile)
{
    uvfits_layout l;
    ASSERT_TRUE(read_cards(l, {1, 2, 0, 258, 0, 1, 0, 1}));
    std::filesystem::remove(dir / "out.uvt");
    auto cards = l.cards();
    for (auto &card : cards)
        if (card.compare(0, 8, "CTYPE4  ") == 0)
            card = "CTYPE4  = 'VRAD    '";
    karven_test::write_file(dir / "next.fits",
                            fits_test::header(cards) + be_floats({1, 2, 0, 258, 0, 1, 0, 1}));
    EXPECT_FALSE(read_uv(path("next.fits")));
    EXPECT_TRUE(said("No FREQ axis in file"));
}

TEST_F(UvFits, VelocityKeywords)
{
    struct {
        std::vector<std::string> extra;
        int vtype;
        float veloff;
        const char *message;
    } cases[] = {
        {{fcard("VELREF", 258), fcard("VELO-LSR", 5000)}, 2, 5.0f, nullptr},
        {{scard("SPECSYS", "LSRK"), fcard("VELREF", 258), fcard("VELO-LSR", 5000)},
         1,
         5.0f,
         "Velocity type already set by SPECSYS -- VELREF keyword ignored"},
        {{fcard("VELREF", 4), fcard("VELO-LSR", 5000)}, 0, 5.0f,
         "Invalid VELREF, Referential set to Unknown"},
        {{fcard("VELREF", 1500)}, 1, 0.015f, "Obsolete use of VELREF as Velocity value (cm/s)"},
        {{scard("SSYSSRC", "BARYCENT")}, 1, 0.0f,
         "Warning, no Doppler factor found, spatial resolution inaccurate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vtype);
        messages.clear();
        qio_image_reset_for_tests();
        std::filesystem::remove(dir / "out.uvt");
        uvfits_layout l;
        l.extra = c.extra;
        ASSERT_TRUE(read_cards(l, {1, 2, 0, 258, 0, 1, 0, 1}));
        vorlan_header h;
        table(path("out.uvt"), h);
        EXPECT_EQ(h.vrl.vtype, c.vtype);
        EXPECT_NEAR(h.vrl.veloff, c.veloff, 1e-6);
        if (c.message) {
            EXPECT_TRUE(said(c.message));
        }
    }
}

TEST_F(UvFits, MultiSourceFiles)
{
    for (const bool obsra : {false, true}) {
        SCOPED_TRACE(obsra);
        messages.clear();
        qio_image_reset_for_tests();
        std::filesystem::remove(dir / "out.uvt");
        uvfits_layout l;
        l.ptypes.insert(l.ptypes.end(), {"SOURCE", "INTTIM"});
        l.groups = 2;
        if (obsra)
            l.extra = {fcard("OBSRA", 30.0)};
        ASSERT_TRUE(read_cards(l, {1, 2, 0, 258, 0, 1, 10, 1, 0, 1,
                                   1, 2, 0, 259, 0, 1, 10, 1, 0, 1}));
        EXPECT_TRUE(said("Possible Multi source data: support is limited"));
        EXPECT_EQ(said("Pointing Center already set from OBSRA & OBSDEC"), obsra);
        EXPECT_EQ(said("Only one source found in MultiSource UVFITS file"), !obsra);
        int integration = 0;
        for (const auto &m : messages)
            integration += m.find("Integration time is ") != std::string::npos;
        EXPECT_EQ(integration, 1);
        vorlan_header h;
        const std::vector<float> back = table(path("out.uvt"), h);
        if (obsra) {
            EXPECT_EQ(h.vrl.dim[0], 10);
        } else {
            ASSERT_EQ(h.vrl.dim[0], 12);
            EXPECT_EQ(h.vrl.column_pointer[27], 11);
            EXPECT_EQ(h.vrl.column_pointer[10], 12);
            EXPECT_EQ(back[10], 1.0f);
            EXPECT_EQ(back[12 + 10], 1.0f);
        }
    }
}

} // namespace
