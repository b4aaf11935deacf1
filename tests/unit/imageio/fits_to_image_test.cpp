#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "fits_test_files.h"
#include "imageio/fits/fits2qdf.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/fits/to_fits.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "imageio_test.h"
#include "test_support.h"

namespace {

using fits_test::card;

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

std::string be_shorts(const std::vector<std::int16_t> &values)
{
    std::string out;
    for (auto v : values) {
        out += static_cast<char>(static_cast<std::uint16_t>(v) >> 8);
        out += static_cast<char>(v & 0xff);
    }
    return fits_test::data(out);
}

// Primary header of an image of BITPIX bitpix and the given axes, then extra cards.
std::vector<std::string> primary(int bitpix, std::vector<int> dims, std::vector<std::string> more = {})
{
    std::vector<std::string> c{"SIMPLE  =                    T",
                               "BITPIX  = " + std::to_string(bitpix),
                               "NAXIS   = " + std::to_string(dims.size())};
    for (std::size_t i = 0; i < dims.size(); ++i)
        c.push_back("NAXIS" + std::to_string(i + 1) + "  = " + std::to_string(dims[i]));
    c.insert(c.end(), more.begin(), more.end());
    c.push_back("END");
    return c;
}

struct FitsToImage : FitsFixture {
    void write(const std::string &name, const std::vector<std::string> &cards,
               const std::string &data = {})
    {
        karven_test::write_file(dir / name, fits_test::header(cards) + data);
    }
    // Reads an image file: its header and all its data.
    std::vector<float> read_image(const std::string &file, vorlan_header &h)
    {
        vorlan_null(h);
        h.file = file;
        bool error = false;
        qdf_read_header(h, error);
        EXPECT_FALSE(error);
        std::vector<float> data(static_cast<std::size_t>(h.data_size));
        qdf_read_data(h, data.data(), error);
        EXPECT_FALSE(error);
        qdf_close_image(h, error);
        return data;
    }
};

constexpr double pi = 3.14159265358979323846;

TEST_F(FitsToImage, ProjectionsAndCelestialSystems)
{
    bool error = false;
    auto h = translate(primary(-32, {10, 10},
                               {"CTYPE1  = 'RA---TAN'", "CTYPE2  = 'DEC--TAN'", "CRVAL1  = 180.0",
                                "CRVAL2  = 30.0", "CDELT1  = -0.001", "CRPIX1  = 5.0"}),
                       error);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said("Coordinate system assumed EQUATORIAL"));
    EXPECT_EQ(h.system, "EQUATORIAL");
    EXPECT_EQ(h.vrl.epoc, -1000.0f);
    EXPECT_EQ(h.vrl.ptyp, 1);
    EXPECT_DOUBLE_EQ(h.vrl.a0, pi);
    EXPECT_DOUBLE_EQ(h.vrl.d0, pi / 6);
    EXPECT_EQ(h.vrl.val(0), 0.0);
    EXPECT_DOUBLE_EQ(h.vrl.inc(0), -0.001 * pi / 180);
    EXPECT_EQ(h.vrl.ref(0), 5.0);
    EXPECT_EQ(h.vrl.lii, 0.0);
    EXPECT_EQ(h.code[0], "RA");
    EXPECT_EQ(h.vrl.x_axis, 1);
    EXPECT_EQ(h.vrl.y_axis, 2);

    h = translate(primary(-32, {10, 10},
                          {"CTYPE1  = 'RA---SIN'", "CTYPE2  = 'DEC--SIN'", "CRVAL1  = 180.0",
                           "CRVAL2  = 30.0", "EQUINOX = 2000.0"}),
                  error);
    EXPECT_EQ(h.vrl.ptyp, 2);
    EXPECT_NE(h.vrl.lii, 0.0);

    h = translate(primary(-32, {10, 10},
                          {"CTYPE1  = 'GLON-CAR'", "CTYPE2  = 'GLAT-CAR'", "CRVAL1  = 10.0"}),
                  error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.system, "GALACTIC");
    EXPECT_EQ(h.vrl.epoc, 2000.0f);
    EXPECT_EQ(h.vrl.ptyp, 11);
    EXPECT_EQ(h.code[0], "LII");
    EXPECT_NE(h.vrl.ra, 0.0);

    messages.clear();
    h = translate(primary(-32, {10, 10},
                          {"CTYPE1  = 'RA---XYZ'", "CTYPE2  = 'DEC--XYZ'", "RADESYS = 'ICRS'",
                           "EQUINOX = 'J2000'"}),
                  error);
    EXPECT_TRUE(said("Unrecognized projection XYZ"));
    EXPECT_EQ(h.system, "ICRS");
    EXPECT_EQ(h.vrl.epoc, 2000.0f);
    EXPECT_EQ(h.vrl.ptyp, 0);
    EXPECT_FALSE(error);
}

TEST_F(FitsToImage, CdMatrix)
{
    bool error = false;
    auto h = translate(primary(-32, {4, 4},
                               {"CD1_1   = -1.0E-4", "CD2_2   = 1.0E-4", "CD1_2   = 0.0",
                                "CD2_1   = 0.0"}),
                       error);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said("Using CD Matrix"));
    EXPECT_DOUBLE_EQ(h.vrl.inc(0), -1e-4);
    EXPECT_DOUBLE_EQ(h.vrl.inc(1), 1e-4);
    EXPECT_EQ(h.vrl.angle, 0.0);

    messages.clear();
    h = translate(primary(-32, {4, 4}, {"CD1_1   = 2.0E-4", "CD2_2   = 1.0E-4"}), error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(said("CD Matrix is incomplete"));
    EXPECT_DOUBLE_EQ(h.vrl.inc(0), 2e-4);

    h = translate(primary(-32, {4, 4},
                          {"CD1_1   = 1.0E-4", "CD2_2   = 1.0E-4", "CD1_2   = 5.0E-4",
                           "CD2_1   = 0.0"}),
                  error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("CDi_j matrix is skewed"));
}

TEST_F(FitsToImage, BlankingAndScaling)
{
    struct Case {
        std::vector<std::string> cards;
        int bitpix;
        int blan_words;
        float blank;
        float bval; // NaN: NaN
        const char *warning;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        // BLANK-coded integers are read as NaN (not as their scaled value,
        // -65536 here, which a valid pixel may share in 4-byte reals).
        {{"BLANK   = -32768", "BSCALE  = 2.0", "BZERO   = 0.0", "DATAMIN = -5000.0",
          "DATAMAX = 100.0"},
         16, 2, -10000.0f, nan, "Removing NaN with blanking value -10000.0"},
        {{}, 16, 0, 1.23456e38f, 0.0f, nullptr},
        {{}, -32, 2, -1000.0f, nan, "Removing NaN with default blanking value -1000.0"},
        // A minimum equal to the power of ten: the blanking value goes one further.
        {{"DATAMIN = -1000.0", "DATAMAX = 5.0"}, -32, 2, -10000.0f, nan,
         "Removing NaN with blanking value -10000.0"},
        {{"DATAMIN = -1.0", "DATAMAX = 5.0"}, -32, 2, -1000.0f, nan,
         "Removing NaN with blanking value -1000.0"},
    };
    for (const auto &c : cases) {
        messages.clear();
        bool error = false;
        auto h = translate(primary(c.bitpix, {2, 2}, c.cards), error);
        ASSERT_FALSE(error);
        EXPECT_EQ(h.vrl.blan_words, c.blan_words) << c.bitpix;
        EXPECT_EQ(h.vrl.blank[0], c.blank);
        if (c.blan_words) {
            EXPECT_EQ(h.vrl.blank[1], 0.0f);
        }
        if (std::isnan(c.bval)) {
            EXPECT_TRUE(std::isnan(qio_fitsdef.fd.bval));
        } else {
            EXPECT_EQ(qio_fitsdef.fd.bval, c.bval);
        }
        // The header alone warns of nothing: the warning waits for a NaN in the data.
        EXPECT_FALSE(said("Removing NaN"));
        const int pending = c.warning == nullptr ? 0 : std::string(c.warning).find("default") != std::string::npos ? 2 : 1;
        EXPECT_EQ(qio_fitsdef.fd.nan_warning, pending) << (c.warning ? c.warning : "");
        EXPECT_EQ(qio_fitsdef.fd.blank_coded, c.bitpix > 0 && c.blan_words != 0);
        if (qio_fitsdef.fd.blank_coded) {
            EXPECT_EQ(qio_fitsdef.fd.blank_code, -32768);
        }
    }
}

TEST_F(FitsToImage, SpectralAxesUnitsAndRestFrequency)
{
    bool error = false;
    auto h = translate(primary(-32, {2, 2, 8},
                               {"CTYPE1  = 'RA---TAN'", "CTYPE2  = 'DEC'", "CTYPE3  = 'VELO-LSR'", "CUNIT3  = 'm/s'", "CRVAL3  = 5000.0",
                                "CDELT3  = 250.0", "RESTFRQ = 1.15271202E11", "BUNIT   = 'K'",
                                "TEMPSCAL= 'TA*'", "SPECSYS = 'HELIOCEN'", "OBJECT  = 'ORION'",
                                "LINENAME= 'CO'", "BMAJ    = 0.001"}),
                       error);
    ASSERT_FALSE(error);
    EXPECT_DOUBLE_EQ(h.vrl.val(2), 5.0);
    EXPECT_DOUBLE_EQ(h.vrl.inc(2), 0.25);
    EXPECT_EQ(h.vrl.velres, 0.25f);
    EXPECT_EQ(h.vrl.f_axis, 3);
    EXPECT_EQ(h.vrl.veloff, 5.0f);
    EXPECT_EQ(h.code[2], "VELOCITY");
    EXPECT_DOUBLE_EQ(h.vrl.restfre, 115271.202);
    EXPECT_NEAR(h.vrl.freqres, -115271.202 * 0.25 / 299792.458, 1e-9);
    EXPECT_EQ(h.unit, "K (TA*)");
    EXPECT_TRUE(said("SPECSYS HELIOCEN not understood"));
    EXPECT_EQ(h.source, "ORION");
    EXPECT_EQ(h.line, "CO");
    EXPECT_EQ(h.vrl.reso_words, 3);
    // DEC takes the projection of RA; the velocity suffix is no projection.
    EXPECT_EQ(h.vrl.ptyp, 1);
    EXPECT_FALSE(said("Unrecognized projection"));

    h = translate(primary(-32, {2, 2, 8},
                          {"CTYPE3  = 'FREQ'", "CUNIT3  = 'GHz'", "CRVAL3  = 115.0",
                           "CDELT3  = 0.001", "RESTFREQ= 1.15E11", "VELREF  = 258"}),
                  error);
    EXPECT_DOUBLE_EQ(h.vrl.val(2), 115000.0);
    EXPECT_DOUBLE_EQ(h.vrl.freqres, 1.0);
    EXPECT_EQ(h.vrl.vtype, 2);
    EXPECT_TRUE(said("Missing velocity description"));

    messages.clear();
    h = translate(primary(-32, {2, 2, 8},
                          {"CTYPE3  = 'VRAD'", "CUNIT3  = 'KM/S'", "CRVAL3  = 5.0",
                           "CDELT3  = 1.0"}),
                  error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(said("Non-supported prefix in unit KM/S"));
    EXPECT_DOUBLE_EQ(h.vrl.val(2), 0.005);
    // No rest frequency anywhere: no division by zero.
    EXPECT_TRUE(said("Deriving rest frequency from ALTRVAL/ALTRPIX"));
    EXPECT_TRUE(said("Rest frequency is zero"));
    EXPECT_EQ(h.vrl.freqres, 0.0);
    EXPECT_TRUE(std::isfinite(h.vrl.velres));

    double f = 0;
    unit_prefix_scale("dam/s", "m/s", f, error);
    EXPECT_EQ(f, 10.0);
    unit_prefix_scale("Jy", "Hz", f, error);
    EXPECT_EQ(f, 1.0);
    EXPECT_TRUE(said("Non-supported unit Jy"));
}

TEST_F(FitsToImage, HeaderErrors)
{
    bool error = false;
    translate(primary(-32, {}), error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("No image in Primary HDU"));
    error = false;
    translate(primary(-32, {3, 0}), error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("One or more dimensions are zero-sized in Primary HDU"));
}

TEST_F(FitsToImage, OpeningFitsAsImageConvertsWithoutTouchingExistingFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    write("m.fits", primary(-32, {3, 2}, {"CTYPE1  = 'X'"}), be_floats({1, 2, nan, 4, 5, 6}));
    karven_test::write_file(dir / "m.fits.qdf", "keep me");
    vorlan_header h;
    const auto data = read_image(path("m.fits"), h);
    EXPECT_EQ(karven_test::read_file(dir / "m.fits.qdf"), "keep me");
    EXPECT_TRUE(said("Successful completion"));
    ASSERT_EQ(data.size(), 6u);
    EXPECT_EQ(data[0], 1.0f);
    EXPECT_EQ(data[2], -1000.0f);
    EXPECT_EQ(h.vrl.min, 1.0f);
    EXPECT_EQ(h.vrl.max, 6.0f);
    EXPECT_EQ(h.vrl.extr_words, 6);
    EXPECT_EQ(h.vrl.maxloc[0], 3);
    EXPECT_EQ(h.vrl.maxloc[1], 2);

    // Without a file in the way the converted image is beside the FITS file.
    std::string name = path("m.fits");
    std::filesystem::remove(dir / "m.fits.qdf");
    bool error = false;
    fits2qdf(name, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(name, path("m.fits.qdf"));
    EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(FitsToImage, AllBlankImageHasNoExtrema)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    write("n.fits", primary(-32, {2, 2}), be_floats({nan, nan, nan, nan}));
    bool error = false;
    fits_vorlan_sub(path("n"), path("n"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    vorlan_header h;
    const auto data = read_image(path("n.qdf"), h);
    EXPECT_EQ(h.vrl.extr_words, 0);
    EXPECT_EQ(data, std::vector<float>(4, -1000.0f));
}

TEST_F(FitsToImage, NanWarningOnlyWhenTheDataHoldNans)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto count = [&](const std::string &text) {
        return std::count_if(messages.begin(), messages.end(),
                             [&](const std::string &m) { return m.find(text) != std::string::npos; });
    };
    write("clean.fits", primary(-32, {2, 2}, {"DATAMIN = -1.0", "DATAMAX = 5.0"}), be_floats({1, 2, 3, 4}));
    bool error = false;
    messages.clear();
    fits_vorlan_sub(path("clean"), path("clean"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    EXPECT_EQ(count("Removing NaN"), 0);

    // NaNs in several blocks: one warning.
    std::vector<float> big(300 * 300, 2.5f);
    big[3] = nan;
    big[80000] = nan;
    write("nans.fits", primary(-32, {300, 300}, {"DATAMIN = -1.0", "DATAMAX = 5.0"}), be_floats(big));
    messages.clear();
    fits_vorlan_sub(path("nans"), path("nans"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    EXPECT_EQ(count("Removing NaN with blanking value -1000.0"), 1);
}

TEST_F(FitsToImage, ScaledIntegersWithBlank)
{
    write("i.fits",
          primary(16, {2, 2}, {"BLANK   = -32768", "BSCALE  = 2.0", "DATAMIN = -5000.0",
                               "DATAMAX = 100.0"}),
          be_shorts({-32768, 1, -2500, 50}));
    bool error = false;
    fits_vorlan_sub(path("i"), path("i"), "STANDARD", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    vorlan_header h;
    const auto data = read_image(path("i.qdf"), h);
    EXPECT_EQ(data, (std::vector<float>{-10000.0f, 2.0f, -5000.0f, 100.0f}));
    EXPECT_EQ(h.vrl.blank[0], -10000.0f);
    EXPECT_EQ(h.vrl.min, -5000.0f);
}

TEST_F(FitsToImage, SubCube)
{
    std::vector<float> values(4 * 3 * 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    write("c.fits", primary(-32, {4, 3, 2}, {"CRPIX1  = 3.0"}), be_floats(values));
    bool error = false;
    fits_vorlan_sub(path("c"), path("c"), "", {2, 2, 0, 0, 0, 0, 0}, {0, 9, 1, 0, 0, 0, 0}, 1,
                    false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said("TRC(2) is greater than image dimension      3 truncated"));
    vorlan_header h;
    const auto data = read_image(path("c.qdf"), h);
    EXPECT_EQ(h.vrl.dim[0], 3);
    EXPECT_EQ(h.vrl.dim[1], 2);
    EXPECT_EQ(h.vrl.dim[2], 1);
    EXPECT_EQ(h.vrl.ref(0), 2.0);
    EXPECT_EQ(data, (std::vector<float>{5, 6, 7, 9, 10, 11}));
    EXPECT_EQ(h.vrl.min, 5.0f);

    messages.clear();
    fits_vorlan_sub(path("c"), path("c2"), "", {3, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0}, 1,
                    false, error, qfits_getnosymbol);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("TRC(1) is smaller than BLC(1)"));
    EXPECT_FALSE(std::filesystem::exists(path("c2.qdf")));
    EXPECT_EQ(qfits_buf.unit, 0);
}

TEST_F(FitsToImage, TruncatedDataFailsAndLeavesNothing)
{
    write("t.fits", primary(-32, {100, 100}), be_floats({1, 2, 3}));
    std::string name = path("t.fits");
    bool error = false;
    fits2qdf(name, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Conversion failed"));
    EXPECT_FALSE(std::filesystem::exists(path("t.fits.qdf")));
    EXPECT_EQ(qfits_buf.unit, 0);
    error = false;
    fits_vorlan_sub(path("t"), path("t"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    EXPECT_TRUE(error);
    EXPECT_FALSE(std::filesystem::exists(path("t.qdf")));
    for (int s = 1; s <= qio_max_image_slots; ++s)
        EXPECT_EQ(qdf_stis(s), 0);
}

TEST_F(FitsToImage, WrittenFitsReadsBack)
{
    vorlan_header h;
    vorlan_null(h);
    h.file = path("src");
    h.vrl.ndim = 2;
    h.vrl.dim = {3, 2, 1, 1, 1, 1, 1};
    h.code[0] = "RA";
    h.code[1] = "DEC";
    h.system = "EQUATORIAL";
    h.vrl.epoc = 2000.0f;
    h.vrl.ptyp = 1;
    h.vrl.x_axis = 1;
    h.vrl.y_axis = 2;
    h.vrl.a0 = 1.0;
    h.vrl.d0 = 0.5;
    h.vrl.convert[0] = {2.0, 0.0, -1e-5};
    h.vrl.convert[1] = {1.0, 0.0, 1e-5};
    std::vector<float> in{1, 2, 3, 4, 5, 6};
    bool error = false;
    qdf_write_image(h, in.data(), error);
    ASSERT_FALSE(error) << ::testing::PrintToString(messages);
    vorlan_fits_sub(path("src"), path("out"), "", -32, error);
    ASSERT_FALSE(error) << ::testing::PrintToString(messages);
    fits_vorlan_sub(path("out"), path("back"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error) << ::testing::PrintToString(messages);
    vorlan_header b;
    EXPECT_EQ(read_image(path("back.qdf"), b), in);
    EXPECT_EQ(b.code[0], "RA");
    EXPECT_EQ(b.vrl.ptyp, 1);
    EXPECT_NEAR(b.vrl.a0, 1.0, 1e-12);
    EXPECT_NEAR(b.vrl.d0, 0.5, 1e-12);
    EXPECT_NEAR(b.vrl.inc(0), -1e-5, 1e-15);
    EXPECT_NEAR(b.vrl.ref(0), 2.0, 1e-9);
}

} // namespace

namespace {

TEST_F(FitsToImage, ImageExtensionAndStyleGuess)
{
    const std::string ext =
        fits_test::header({"XTENSION= 'IMAGE   '", "BITPIX  = -32", "NAXIS   = 2", "NAXIS1  = 2",
                           "NAXIS2  = 1", "PCOUNT  = 0", "GCOUNT  = 1", "END"}) +
        be_floats({7, 8});
    karven_test::write_file(dir / "x.fits", fits_test::header(primary(8, {})) + ext);
    bool error = false;
    fits_vorlan_sub(path("x"), path("x"), "", {}, {}, 2, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error) << ::testing::PrintToString(messages);
    EXPECT_TRUE(said("FITS file may be IMAGE, trying..."));
    vorlan_header h;
    EXPECT_EQ(read_image(path("x.qdf"), h), (std::vector<float>{7, 8}));

    // The primary HDU holds no image.
    fits_vorlan_sub(path("x"), path("y"), "ST", {}, {}, 1, false, error, qfits_getnosymbol);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("No image in Primary HDU"));
    EXPECT_TRUE(said("Error reading header in file "));
    EXPECT_EQ(qfits_buf.unit, 0);

    messages.clear();
    error = false;
    fits_vorlan_sub(path("x"), path("y"), "", {}, {}, 3, false, error, qfits_getnosymbol);
    EXPECT_TRUE(error);
    EXPECT_EQ(qfits_buf.unit, 0);

    // Random groups take the UV path.
    write("g.fits", primary(-32, {0, 3}, {"GROUPS  =                    T", "PCOUNT  = 0",
                                          "GCOUNT  = 1"}));
    messages.clear();
    error = false;
    fits_vorlan_sub(path("g"), path("g"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    EXPECT_TRUE(said("FITS file may be UVFITS, trying..."));
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("Error reading UVFITS header"));
}

} // namespace

namespace {

std::string be_ints(const std::vector<std::int32_t> &values)
{
    std::string out;
    for (auto v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 3; k >= 0; --k)
            out += static_cast<char>(u >> (8 * k) & 0xff);
    }
    return fits_test::data(out);
}

TEST_F(FitsToImage, ScalingInEightByteReals)
{
    // BZERO 12345.678901 and 32-bit integers: every pixel is the 4-byte
    // real nearest to BZERO + BSCALE x code; a valid code next to the BLANK
    // code stays valid.
    const std::vector<std::int32_t> codes{0, 1000000, -1000000, 123456789, 2147483646,
                                          2147483647};
    write("z.fits",
          primary(32, {3, 2}, {"BSCALE  = 1.0E-6", "BZERO   = 12345.678901",
                               "BLANK   = 2147483647"}),
          be_ints(codes));
    bool error = false;
    fits_vorlan_sub(path("z"), path("z"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error) << ::testing::PrintToString(messages);
    vorlan_header h;
    const auto data = read_image(path("z.qdf"), h);
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(data[i], static_cast<float>(12345.678901 + 1.0e-6 * codes[i])) << i;
    EXPECT_EQ(data[5], h.vrl.blank[0]);
    EXPECT_NE(data[4], h.vrl.blank[0]);
    EXPECT_EQ(h.vrl.max, data[4]);
}

TEST_F(FitsToImage, BlankingValueIsNoPixelValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char *moved = "Blanking value -1000.0 is a data value, -10000.0 used instead";
    // Whole image and sub-cube, without DATAMIN: -1000 is a valid pixel.
    write("b.fits", primary(-32, {3, 2}), be_floats({nan, -1000.0f, 5.0f, 6.0f, nan, 7.0f}));
    bool error = false;
    fits_vorlan_sub(path("b"), path("b"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said(moved));
    vorlan_header h;
    EXPECT_EQ(read_image(path("b.qdf"), h),
              (std::vector<float>{-10000.0f, -1000.0f, 5.0f, 6.0f, -10000.0f, 7.0f}));
    EXPECT_EQ(h.vrl.blank[0], -10000.0f);
    EXPECT_EQ(h.vrl.min, -1000.0f);

    messages.clear();
    fits_vorlan_sub(path("b"), path("bs"), "", {1, 1, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0, 0}, 1,
                    false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said(moved));
    EXPECT_EQ(read_image(path("bs.qdf"), h),
              (std::vector<float>{-10000.0f, -1000.0f, 6.0f, -10000.0f}));
    EXPECT_EQ(h.vrl.blank[0], -10000.0f);

    // Several blocks: the value turns up after the first block was written.
    std::vector<float> big(300 * 300, 2.5f);
    big[3] = nan;
    big[70000] = -1000.0f;
    write("c.fits", primary(-32, {300, 300}), be_floats(big));
    messages.clear();
    fits_vorlan_sub(path("c"), path("c"), "", {}, {}, 1, false, error, qfits_getnosymbol);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said(moved));
    const auto data = read_image(path("c.qdf"), h);
    EXPECT_EQ(data[3], -10000.0f);
    EXPECT_EQ(data[70000], -1000.0f);
    EXPECT_EQ(data[4], 2.5f);
    EXPECT_EQ(h.vrl.min, -1000.0f);
    EXPECT_EQ(h.vrl.max, 2.5f);
    EXPECT_EQ(h.vrl.minloc[0], 70000 % 300 + 1);

    // A pixel of the default value with DATAMIN below it is kept as well.
    EXPECT_EQ(fitscube2qdf_blank_below(-1000.0f), -10000.0f);
    EXPECT_EQ(fitscube2qdf_blank_below(5.0f), -1000.0f);
    EXPECT_LT(fitscube2qdf_blank_below(-2e38f), -2e38f);
}

} // namespace
