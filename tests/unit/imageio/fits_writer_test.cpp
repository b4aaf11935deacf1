#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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


std::string trim(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

struct FitsWriter : FitsFixture {

    // A 2-D image of 4-byte reals 0..n-1 (n = nx * ny), with a map header.
    vorlan_header image(std::int64_t nx, std::int64_t ny)
    {
        vorlan_header h;
        vorlan_null(h);
        h.vrl.ndim = 2;
        h.vrl.dim = {nx, ny, 1, 1, 1, 1, 1};
        h.code[0] = "RA";
        h.code[1] = "DEC";
        h.system = "EQUATORIAL";
        h.source = "ORION";
        h.unit = "K";
        h.vrl.epoc = 2000.0f;
        h.vrl.ra = M_PI / 2;
        h.vrl.dec = M_PI / 6;
        h.vrl.convert[0] = {2.0, 0.0, -1e-5};
        h.vrl.convert[1] = {3.0, 2e-5, 1e-5};
        h.vrl.ptyp = 1;
        h.vrl.x_axis = 1;
        h.vrl.y_axis = 2;
        h.vrl.a0 = M_PI / 2;
        h.vrl.d0 = M_PI / 6;
        return h;
    }
    void save(vorlan_header &h, const std::string &name, std::vector<float> data)
    {
        h.file = path(name);
        bool error = false;
        qdf_write_image(h, data.data(), error);
        ASSERT_FALSE(error);
    }
    // An image of 8-byte reals, which the writer does not take.
    void save_doubles(const std::string &name)
    {
        vorlan_header h;
        vorlan_null(h);
        h.vrl.ndim = 1;
        h.vrl.dim = {4, 1, 1, 1, 1, 1, 1};
        h.vrl.form = -12;
        save(h, name, std::vector<float>(8, 0.0f));
    }
    // Header cards of a written file, up to END.
    static std::vector<std::string> cards(const std::string &bytes)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i + 80 <= bytes.size(); i += 80) {
            out.push_back(bytes.substr(i, 80));
            if (bytes.compare(i, 3, "END") == 0 && bytes[i + 3] == ' ')
                break;
        }
        return out;
    }
    static std::string find(const std::vector<std::string> &cards, std::string_view key)
    {
        for (const auto &c : cards)
            if (c.compare(0, key.size(), key) == 0 &&
                (key.size() == 8 || c[key.size()] == ' '))
                return c;
        return {};
    }
    // Data section: the bytes after the header records.
    static std::string data_part(const std::string &bytes, std::size_t ncards)
    {
        return bytes.substr((ncards * 80 + 2879) / 2880 * 2880);
    }
    static std::int64_t be(const std::string &d, std::size_t i, int bytes)
    {
        std::uint64_t v = 0;
        for (int k = 0; k < bytes; ++k)
            v = v << 8 | static_cast<unsigned char>(d[i * bytes + k]);
        if (bytes == 2)
            return static_cast<std::int16_t>(v);
        return static_cast<std::int32_t>(v);
    }
};

TEST(FitsCardForms, LayoutOfEachForm)
{
    EXPECT_EQ(fits_real_value(0.1f), " 0.1000000014901E+00");
    EXPECT_EQ(fits_real_value(-1.5e-120), "-0.1500000000000-119");
    EXPECT_EQ(fits_real_value(0.0), " 0.0000000000000E+00");
    EXPECT_EQ(fits_real_value(32768.0), " 0.3276800000000E+05");
    EXPECT_EQ(fits_card_integer("BITPIX", -32),
              std::string("BITPIX  =                  -32         / ") + std::string(39, ' '));
    EXPECT_EQ(fits_card_integer("BLANK", 32767, "Blanking value").substr(0, 55),
              "BLANK   =                32767         / Blanking value");
    EXPECT_EQ(fits_card_real("BSCALE", 1.0).substr(0, 41),
              "BSCALE  =  0.1000000000000E+01         / ");
    EXPECT_EQ(trim(fits_card_text("BUNIT", "K")),
              "BUNIT   = 'K           '               /");
    EXPECT_EQ(trim(fits_card_tabbed("RADESYS", "FK5", "Coordinate system")),
              "RADESYS = 'FK5'                        / Coordinate system");
    for (const auto &c : {fits_card_integer("A", 1), fits_card_real("A", 1), fits_card_text("A", ""),
                          fits_card_tabbed("A", "B", "C")})
        EXPECT_EQ(c.size(), 80u);
}

TEST_F(FitsWriter, SixteenBitsScalingBlankingAndCards)
{
    auto h = image(4, 3);
    h.vrl.blank = {-1.0f, 0.0f};
    std::vector<float> data(12);
    for (int i = 0; i < 12; ++i)
        data[i] = static_cast<float>(i);
    data[5] = -1.0f; // blanked
    save(h, "map", data);
    bool error = false;
    vorlan_fits_sub(path("map"), path("map"), "", 16, error);
    ASSERT_FALSE(error);
    const std::string bytes = karven_test::read_file(path("map.fits"));
    EXPECT_EQ(bytes.size() % 2880, 0u);
    const auto c = cards(bytes);
    EXPECT_EQ(trim(c[0]), "SIMPLE  =                    T         /");
    EXPECT_EQ(trim(c[1]), "BITPIX  =                   16         /");
    EXPECT_EQ(trim(find(c, "BLANK")), "BLANK   =                32767         / Blanking value");
    EXPECT_EQ(trim(find(c, "CTYPE1")), "CTYPE1  = 'RA---TAN    '               /");
    EXPECT_EQ(trim(find(c, "CTYPE2")), "CTYPE2  = 'DEC--TAN    '               /");
    EXPECT_EQ(find(c, "CRVAL1").substr(10, 20), fits_real_value(90.0));
    // CRPIX = ref - val / inc.
    EXPECT_EQ(find(c, "CRPIX2").substr(10, 20), fits_real_value(1.0));
    EXPECT_EQ(find(c, "CRPIX1").substr(10, 20), fits_real_value(2.0));
    EXPECT_EQ(trim(find(c, "RADESYS")), "RADESYS = 'FK5'                        / Coordinate system");
    EXPECT_EQ(find(c, "EQUINOX").substr(10, 20), fits_real_value(2000.0));
    EXPECT_EQ(trim(find(c, "ORIGIN")), "ORIGIN  = 'VORLAN Consortium  '        /");
    EXPECT_EQ(find(c, "DATE").size(), 80u);
    EXPECT_EQ(find(c, "DATE")[34], '\'');
    // Extrema recomputed without the blank: 0..11; min becomes -32768.
    EXPECT_EQ(find(c, "DATAMIN").substr(10, 20), fits_real_value(0.0));
    EXPECT_EQ(find(c, "DATAMAX").substr(10, 20), fits_real_value(11.0));
    const std::string d = data_part(bytes, c.size());
    EXPECT_EQ(be(d, 0, 2), -32768);
    EXPECT_EQ(be(d, 5, 2), 32767);
    const float bscal = 11.0f / 65534.0f;
    const float bzero = 0.0f + 32768.0f * bscal;
    EXPECT_EQ(be(d, 11, 2), std::lround((11.0f - bzero) / bscal));
    verify(path("map.fits"));
}

TEST_F(FitsWriter, ConstantImageThirtyTwoAndIeeeOutput)
{
    auto h = image(3, 2);
    h.vrl.blank = {-1.0f, 0.0f};
    save(h, "flat", {5, 5, 5, -1, 5, 5});
    bool error = false;
    vorlan_fits_sub(path("flat"), "!" + path("flat16.fits"), "", 16, error);
    ASSERT_FALSE(error);
    auto bytes = karven_test::read_file(path("flat16.fits"));
    auto c = cards(bytes);
    EXPECT_EQ(find(c, "BSCALE").substr(10, 20), fits_real_value(1.0));
    EXPECT_EQ(find(c, "BZERO").substr(10, 20), fits_real_value(32773.0));
    auto d = data_part(bytes, c.size());
    EXPECT_EQ(be(d, 0, 2), -32768);
    EXPECT_EQ(be(d, 3, 2), 32767);
    verify(path("flat16.fits"));

    vorlan_fits_sub(path("flat"), path("flat32"), "", 32, error);
    ASSERT_FALSE(error);
    bytes = karven_test::read_file(path("flat32.fits"));
    c = cards(bytes);
    EXPECT_EQ(trim(find(c, "BLANK")), "BLANK   =           2147483647         / Blanking value");
    d = data_part(bytes, c.size());
    EXPECT_EQ(be(d, 0, 4), -2147483647 - 1);
    EXPECT_EQ(be(d, 3, 4), 2147483647);
    verify(path("flat32.fits"));

    vorlan_fits_sub(path("flat"), path("flatr"), "", -32, error);
    ASSERT_FALSE(error);
    bytes = karven_test::read_file(path("flatr.fits"));
    c = cards(bytes);
    EXPECT_TRUE(find(c, "BSCALE").empty());
    EXPECT_TRUE(find(c, "BZERO").empty());
    EXPECT_TRUE(find(c, "BLANK").empty());
    d = data_part(bytes, c.size());
    EXPECT_EQ(static_cast<std::uint32_t>(be(d, 3, 4)), 0xFFC00000u);
    float first;
    const std::uint32_t u = static_cast<std::uint32_t>(be(d, 0, 4));
    std::memcpy(&first, &u, 4);
    EXPECT_EQ(first, 5.0f);
    verify(path("flatr.fits"));
}

TEST_F(FitsWriter, SpectralCubeGalacticAndBeam)
{
    vorlan_header h;
    vorlan_null(h);
    h.vrl.ndim = 3;
    h.vrl.dim = {2, 2, 4, 1, 1, 1, 1};
    h.code = {"L", "B", "VELOCITY", "", "", "", ""};
    h.system = "GALACTIC";
    h.vrl.lii = 10.0 * M_PI / 180;
    h.vrl.bii = 1.0 * M_PI / 180;
    h.vrl.epoc = 2000.0f;
    h.vrl.convert[2] = {1.0, 5.0, 0.5};
    h.vrl.f_axis = 3;
    h.vrl.restfre = 115271.2018;
    h.vrl.veloff = 5.0f;
    h.vrl.vtype = 1;
    h.vrl.reso_words = 3;
    h.vrl.major = static_cast<float>(M_PI / 180 / 3600);
    h.line = "CO(1-0)";
    save(h, "cube", std::vector<float>(16, 1.0f));
    bool error = false;
    vorlan_fits_sub(path("cube"), path("cube"), "xyz", -32, error);
    ASSERT_FALSE(error);
    const auto c = cards(karven_test::read_file(path("cube.fits")));
    EXPECT_EQ(trim(find(c, "CTYPE1")), "CTYPE1  = 'GLON        '               /");
    EXPECT_EQ(trim(find(c, "CTYPE3")), "CTYPE3  = 'VRAD        '               /");
    EXPECT_EQ(find(c, "CRVAL3").substr(10, 20), fits_real_value(5000.0));
    EXPECT_EQ(trim(find(c, "GLAT")).substr(0, 30), "GLAT    =  0.1000000000000E+01");
    EXPECT_EQ(find(c, "GLON").substr(10, 20), fits_real_value(10.0));
    EXPECT_EQ(find(c, "VELO-LSR").substr(10, 20), fits_real_value(5000.0));
    EXPECT_EQ(trim(find(c, "VELREF")).substr(0, 30), "VELREF  =                  257");
    EXPECT_EQ(trim(find(c, "SPECSYS")), "SPECSYS = 'LSRK        '               /");
    EXPECT_EQ(find(c, "RESTFREQ").substr(10, 20), fits_real_value(115271.2018 * 1e6));
    EXPECT_FALSE(find(c, "BMAJ").empty());
    EXPECT_EQ(qio_fitsdef.a_style, 0);
    verify(path("cube.fits"));
}

TEST_F(FitsWriter, RefusalsLeaveNoFile)
{
    bool error = false;
    vorlan_fits_sub(path("none"), path("bits"), "", 8, error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(std::filesystem::exists(path("bits.fits")));
    EXPECT_EQ(messages.back(), "VORLAN_FITS: Invalid number of bits");

    // A non-REAL*4 image is refused rather than written as garbage.
    save_doubles("dbl");
    error = false;
    vorlan_fits_sub(path("dbl"), path("dbl"), "", -32, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(qfits_buf.unit, 0);
}

} // namespace

namespace {

// The pixels and the BSCALE/BZERO that a reader gets back from a written file.
struct ReadBack {
    std::vector<float> data;
    double bscal = 0, bzero = 0;
    vorlan_header header;
};

struct FitsWriterData : FitsWriter {
    ReadBack read_back(const std::string &fits)
    {
        ReadBack r;
        bool error = false;
        fits_vorlan_sub(fits, path("back"), "", {}, {}, 1, false, error, qfits_getnosymbol);
        EXPECT_FALSE(error) << ::testing::PrintToString(messages);
        r.bscal = qio_fitsdef.fd.bscal;
        r.bzero = qio_fitsdef.fd.bzero;
        vorlan_null(r.header);
        r.header.file = path("back.qdf");
        qdf_read_header(r.header, error);
        r.data.resize(static_cast<std::size_t>(r.header.data_size));
        qdf_read_data(r.header, r.data.data(), error);
        qdf_close_image(r.header, error);
        EXPECT_FALSE(error);
        std::filesystem::remove(path("back.qdf"));
        return r;
    }
    static std::vector<std::string> names_in(const std::filesystem::path &dir)
    {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(FitsWriterData, IntegerScalingComesFromTheDataWritten)
{
    // Extrema in the header that the data have left behind (the data were
    // multiplied by 10 since), and data of a narrow range far from zero.
    struct Case {
        const char *what;
        std::vector<float> data;
    };
    std::vector<float> tenfold(12), narrow(12);
    for (int i = 0; i < 12; ++i) {
        tenfold[i] = 10.0f * static_cast<float>(i) - 30.0f;
        narrow[i] = 1000.0f + static_cast<float>(i) * 0x1p-14f;
    }
    for (const auto &c : {Case{"stale extrema", tenfold}, Case{"narrow range", narrow}}) {
        auto h = image(4, 3);
        h.vrl.extr_words = 6;
        h.vrl.min = -3.0f;
        h.vrl.max = 8.0f;
        h.vrl.minloc = {1, 1, 1, 1, 1, 1, 1};
        h.vrl.maxloc = {4, 3, 1, 1, 1, 1, 1};
        save(h, "s", c.data);
        for (const int bits : {16, 32}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bits));
            const std::string fits =
                path(std::string(c.what).substr(0, 6) + std::to_string(bits) + ".fits");
            bool error = false;
            vorlan_fits_sub(path("s"), fits, "", bits, error);
            ASSERT_FALSE(error);
            const double bscal = qio_fitsdef.fd.bscal, bzero = qio_fitsdef.fd.bzero;
            const auto cards_ = cards(karven_test::read_file(fits));
            const auto [lo, hi] = std::minmax_element(c.data.begin(), c.data.end());
            EXPECT_EQ(find(cards_, "DATAMIN").substr(10, 20), fits_real_value(*lo));
            EXPECT_EQ(find(cards_, "DATAMAX").substr(10, 20), fits_real_value(*hi));
            verify(fits);
            const ReadBack r = read_back(fits);
            // The reader uses the writer's own scale and offset.
            EXPECT_EQ(r.bscal, bscal);
            EXPECT_EQ(r.bzero, bzero);
            EXPECT_EQ(r.header.vrl.blan_words == 0 ? 0 : 1, 1);
            for (std::size_t i = 0; i < c.data.size(); ++i) {
                EXPECT_NE(r.data[i], r.header.vrl.blank[0]) << i;
                EXPECT_NEAR(r.data[i], c.data[i], 0.5 * bscal + 1e-6 * std::abs(c.data[i])) << i;
            }
        }
    }
}

TEST_F(FitsWriterData, QuotesInStringsAreDoubled)
{
    auto h = image(2, 2);
    h.source = "O'NEIL";
    save(h, "q", {1, 2, 3, 4});
    bool error = false;
    vorlan_fits_sub(path("q"), path("q"), "", -32, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(trim(find(cards(karven_test::read_file(path("q.fits"))), "OBJECT")),
              "OBJECT  = 'O''NEIL      '               /");
    verify(path("q.fits"));
    EXPECT_EQ(read_back(path("q.fits")).header.source, "O'NEIL");
    EXPECT_EQ(trim(fits_card_tabbed("DATE", "a'b", "c")),
              "DATE    = 'a''b'                       / c");
}

TEST_F(FitsWriterData, AFileAppearsWholeOrNotAtAll)
{
    auto h = image(2, 2);
    save(h, "good", {1, 2, 3, 4});
    // A source the writer refuses after the FITS file is opened.
    save_doubles("dbl");
    const auto before = names_in(dir.path());

    bool error = false;
    vorlan_fits_sub(path("dbl"), path("new"), "", -32, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(names_in(dir.path()), before); // no empty file, no temporary one

    // An existing file: refused without overwriting, kept when the
    // conversion fails, replaced only by a complete file.
    karven_test::write_file(dir / "old.fits", "old contents");
    for (const bool overwrite : {false, true}) {
        messages.clear();
        error = false;
        vorlan_fits_sub(path("dbl"), path("old"), "", 16, error, overwrite);
        EXPECT_TRUE(error);
        EXPECT_EQ(karven_test::read_file(dir / "old.fits"), "old contents");
    }
    error = false;
    karven_test::CaptureStdout screen;
    vorlan_fits_sub(path("good"), path("old"), "", 16, error);
    const std::string text = screen.take();
    EXPECT_TRUE(error);
    EXPECT_NE(text.find("E-OPEN,  Error opening " + path("old.fits")), std::string::npos) << text;
    EXPECT_EQ(karven_test::read_file(dir / "old.fits"), "old contents");
    error = false;
    vorlan_fits_sub(path("good"), path("old"), "", 16, error, true);
    ASSERT_FALSE(error);
    EXPECT_EQ(karven_test::read_file(dir / "old.fits").compare(0, 6, "SIMPLE"), 0);
    auto after = before;
    after.push_back("old.fits");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(names_in(dir.path()), after);
    EXPECT_EQ(qfits_buf.unit, 0);
    verify(path("old.fits"));
}

} // namespace
