// World coordinates of FITS images: headers read as the FITS conventions
// mean them (a table of reference positions made independently of the
// library), and maps of every projection written and read back with the
// same pixel-to-world transformation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fits_test_files.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/fits/to_fits.h"
#include "imageio/header/image_ops.h"
#include "imageio/wcs/wcs_projection.h"
#include "imageio_test.h"
#include "test_support.h"
#include "wcs_reference_table.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double deg = pi / 180;
constexpr double arcsec = deg / 3600;

// Angular distance of two positions (radians), accurate at small separations.
double separation(double a1, double d1, double a2, double d2)
{
    const double sd = std::sin((d2 - d1) / 2), sa = std::sin((a2 - a1) / 2);
    return 2 * std::asin(std::sqrt(sd * sd + std::cos(d1) * std::cos(d2) * sa * sa));
}

// The library's position of pixel (p1, p2) of an image header (radians).
void pixel_to_world(const vorlan_header &h, double p1, double p2, double &a, double &d)
{
    const auto &v = h.vrl;
    qwcs_projection proj;
    bool error = false;
    karven_test::CaptureStdout quiet; // set-up warnings of the projection
    qwcs_projec(v.a0, v.d0, v.angle, v.ptyp, proj, error);
    const int xa = v.x_axis - 1, ya = v.y_axis - 1;
    const double x = v.val(xa) + v.inc(xa) * (p1 - v.ref(xa));
    const double y = v.val(ya) + v.inc(ya) * (p2 - v.ref(ya));
    rel_to_abs_0d(proj, x, y, a, d);
}

struct FitsWcs : FitsFixture {
    static std::vector<std::string> primary(int n1, int n2, const std::vector<std::string> &more)
    {
        std::vector<std::string> c{"SIMPLE  =                    T", "BITPIX  = -32",
                                   "NAXIS   = 2", "NAXIS1  = " + std::to_string(n1),
                                   "NAXIS2  = " + std::to_string(n2)};
        c.insert(c.end(), more.begin(), more.end());
        c.push_back("END");
        return c;
    }
    // Header cards of a FITS file, up to END.
    static std::vector<std::string> cards_of(const std::string &file)
    {
        const std::string bytes = karven_test::read_file(file);
        std::vector<std::string> out;
        for (std::size_t i = 0; i + 80 <= bytes.size(); i += 80) {
            out.push_back(bytes.substr(i, 80));
            if (bytes.compare(i, 4, "END ") == 0)
                break;
        }
        return out;
    }
    static std::string card(const std::vector<std::string> &cards, const std::string &key)
    {
        for (const auto &c : cards)
            if (c.compare(0, 8, (key + "        ").substr(0, 8)) == 0)
                return c;
        return {};
    }
    static double number(const std::string &card)
    {
        return card.empty() ? NAN : std::strtod(card.c_str() + 10, nullptr);
    }
    // An RA/DEC map of nx x ny pixels in the projection code about
    // (a0, d0), turned by angle (radians); offsets as in convert.
    vorlan_header map(const std::string &name, int code, double a0, double d0, double angle,
                      std::int64_t nx, std::int64_t ny, std::array<double, 3> x,
                      std::array<double, 3> y)
    {
        vorlan_header h;
        vorlan_null(h);
        h.file = path(name + ".qdf");
        std::filesystem::remove(h.file);
        auto &v = h.vrl;
        v.ndim = 2;
        v.dim = {nx, ny, 1, 1, 1, 1, 1};
        h.code[0] = "RA";
        h.code[1] = "DEC";
        h.system = "EQUATORIAL";
        v.epoc = 2000.0f;
        v.ptyp = code;
        v.x_axis = 1;
        v.y_axis = 2;
        v.a0 = a0;
        v.d0 = d0;
        v.ra = a0;
        v.dec = d0;
        v.angle = angle;
        v.convert[0] = x;
        v.convert[1] = y;
        v.desc_words = 1;
        std::vector<float> data(static_cast<std::size_t>(nx * ny));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<float>(i) * 0.25f;
        bool error = false;
        qdf_write_image(h, data.data(), error);
        EXPECT_FALSE(error);
        return h;
    }
};

TEST_F(FitsWcs, HeadersReadAsTheFitsConventionsMeanThem)
{
    // CROTA2, CDi_j and PCi_j headers of the zenithal, cylindrical and
    // whole-sky projections: corners, centre and off-centre pixels.
    for (const auto &c : wcs_reference_cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        bool error = false;
        const vorlan_header h = translate(primary(c.naxis1, c.naxis2, c.cards), error);
        ASSERT_FALSE(error) << ::testing::PrintToString(messages);
        EXPECT_FALSE(said("Unsupported")) << ::testing::PrintToString(messages);
        EXPECT_FALSE(said("Unrecognized")) << ::testing::PrintToString(messages);
        for (const auto &p : c.points) {
            double a = 0, d = 0;
            pixel_to_world(h, p.p1, p.p2, a, d);
            EXPECT_LT(separation(a, d, p.lon * deg, p.lat * deg) / arcsec, 1e-9)
                << "pixel " << p.p1 << "," << p.p2 << ": " << a / deg << " " << d / deg;
        }
    }
}

TEST_F(FitsWcs, MatricesAndKeywordsTheLibraryDoesNotFollow)
{
    const std::vector<std::string> tan{"CTYPE1  = 'RA---TAN'", "CTYPE2  = 'DEC--TAN'",
                                       "CRVAL1  = 10.0", "CRVAL2  = 47.0", "CDELT1  = -0.01",
                                       "CDELT2  = 0.01"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> c = tan;
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    struct Case {
        std::vector<std::string> cards;
        bool error;
        std::vector<std::string> said, not_said;
    };
    const std::vector<Case> cases{
        // Columns of equal length, in the ratio of the diagonal, turned by
        // +10 and -10 degrees: skewed.
        {with({"CD1_1   = 0.009848078", "CD1_2   = 0.001736482", "CD2_1   = 0.001736482",
               "CD2_2   = 0.009848078"}),
         true, {"CDi_j matrix is skewed"}, {}},
        {with({"PC1_1   = 1.0", "PC1_2   = 0.5", "PC2_1   = 0.0", "PC2_2   = 1.0"}), true,
         {"Using PC Matrix", "CDi_j matrix is skewed"}, {}},
        {with({"CD1_1   = -0.01", "CD2_2   = 0.01", "PC1_2   = 0.3"}), false,
         {"CD Matrix is incomplete", "PCi_j matrix ignored, CDi_j matrix used"}, {}},
        // Defaults are accepted silently; other values are named once.
        {with({"LONPOLE = 180.0", "LATPOLE = 12.0", "PV1_2   = 90.0", "PV2_1   = 0.0"}), false,
         {}, {"Unsupported"}},
        {with({"LONPOLE = 90.0"}), false,
         {"Unsupported LONPOLE = 90.0 ignored: positions may differ from other FITS readers"},
         {}},
        {with({"PV2_1   = 0.25", "PV1_3   = 'abc'"}), false,
         {"Unsupported PV2_1 = 0.25 ignored", "Unsupported PV1_3 = 'abc' ignored"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cards));
        messages.clear();
        bool error = false;
        translate(primary(8, 8, c.cards), error);
        EXPECT_EQ(error, c.error) << ::testing::PrintToString(messages);
        for (const auto &text : c.said)
            EXPECT_TRUE(said(text)) << text << ::testing::PrintToString(messages);
        for (const auto &text : c.not_said)
            EXPECT_FALSE(said(text)) << text << ::testing::PrintToString(messages);
    }
    // A cylindrical map with LATPOLE below the equator, and standard whole-
    // sky and CAR maps off the equator: the library places them otherwise.
    messages.clear();
    bool error = false;
    translate(primary(8, 8, {"CTYPE1  = 'RA---CAR'", "CTYPE2  = 'DEC--CAR'", "CRVAL2  = 20.0",
                             "LATPOLE = -90.0"}),
              error);
    EXPECT_TRUE(said("Unsupported LATPOLE = -90.0 ignored"));
    EXPECT_TRUE(said("CAR centre off the equator read as plain offsets"));
    const vorlan_header ait =
        translate(primary(8, 8, {"CTYPE1  = 'RA---AIT'", "CTYPE2  = 'DEC--AIT'", "CRVAL2  = 20.0"}),
                  error);
    EXPECT_EQ(ait.vrl.ptyp, qwcs_proj_aitoff);
    EXPECT_TRUE(said("AIT projection centre moved to the equator"));
    EXPECT_FALSE(error);
}

TEST_F(FitsWcs, FilesOfTheFormerWriterReadAsBefore)
{
    // Aitoff as ATF with its centre's declination, Lambert and the other
    // projections without a suffix: the same header fields as always.
    bool error = false;
    messages.clear();
    vorlan_header h = translate(primary(8, 8, {"CTYPE1  = 'RA---ATF'", "CTYPE2  = 'DEC--ATF'",
                                               "CRVAL1  = 30.0", "CRVAL2  = 47.0",
                                               "CROTA2  = 0.0"}),
                                error);
    EXPECT_EQ(h.vrl.ptyp, qwcs_proj_aitoff);
    EXPECT_DOUBLE_EQ(h.vrl.d0, 47 * deg);
    EXPECT_FALSE(said("moved") || said("Unsupported") || said("Unrecognized"))
        << ::testing::PrintToString(messages);
    h = translate(primary(8, 8, {"CTYPE1  = 'RA---   '", "CTYPE2  = 'DEC--   '",
                                 "CRVAL2  = 47.0"}),
                  error);
    EXPECT_EQ(h.vrl.ptyp, 0);
    EXPECT_DOUBLE_EQ(h.vrl.d0, 47 * deg);
    for (const auto &[suffix, code] : std::vector<std::pair<std::string, int>>{
             {"ZEA", 5}, {"AIT", 6}, {"MOL", 9}, {"SFL", 8}, {"NCP", 10}, {"GLS", 7}}) {
        h = translate(primary(8, 8, {"CTYPE1  = 'RA---" + suffix + "'",
                                     "CTYPE2  = 'DEC--" + suffix + "'", "CRVAL2  = 10.0"}),
                      error);
        EXPECT_EQ(h.vrl.ptyp, code) << suffix;
    }
    EXPECT_FALSE(error);
}

// Maps of every projection, rotated and not, at d0 = 47 deg and on the
// equator: written as FITS, checked by the verifier, read back with the
// same projection and the same pixel-to-world transformation.
TEST_F(FitsWcs, EveryProjectionRoundTrips)
{
    const std::vector<double> angles{0.0, 30 * deg};
    const std::vector<double> centres{47 * deg, 0.0};
    const std::vector<std::pair<double, double>> pixels{
        {1, 1}, {40, 1}, {1, 30}, {40, 30}, {20.5, 15.5}, {12.3, 25.7}, {33.0, 4.2}};
    int files = 0;
    for (int code = 1; code < qwcs_projection_count; ++code)
        for (const double d0 : centres)
            for (const double angle : angles) {
                const std::string name = "p" + std::to_string(code) + "_" +
                                         std::to_string(static_cast<int>(d0 / deg)) + "_" +
                                         std::to_string(static_cast<int>(angle / deg));
                SCOPED_TRACE(name);
                // A 1-degree field, its centre off the reference pixel.
                const vorlan_header h = map(name, code, 83.6 * deg, d0, angle, 40, 30,
                                            {20.5, 3 * arcsec, -90 * arcsec},
                                            {15.5, -2 * arcsec, 90 * arcsec});
                bool error = false;
                karven_test::CaptureStdout quiet;
                vorlan_fits_sub(h.file, path(name + ".fits"), "", -32, error);
                ASSERT_FALSE(error) << ::testing::PrintToString(messages);
                fits_vorlan_sub(path(name + ".fits"), path(name + "_back"), "", {}, {}, 1, false,
                                error, qfits_getnosymbol);
                ASSERT_FALSE(error) << ::testing::PrintToString(messages);
                quiet.take();
                verify(path(name + ".fits"));
                vorlan_header b;
                vorlan_null(b);
                b.file = path(name + "_back.qdf");
                qdf_read_header(b, error);
                qdf_close_image(b, error);
                ASSERT_FALSE(error);
                EXPECT_EQ(b.vrl.ptyp, code);
                // The reference pixel of a Cartesian map off the equator
                // moves by d0 / CDELT; the 13 digits of its card keep it to
                // 5e-13 d0 (8e-8 arcsec at 47 degrees).
                const bool shifted = code == qwcs_proj_cartesian && d0 != 0;
                const double tolerance = shifted ? 1e-7 : 1e-8;
                for (const auto &[p1, p2] : pixels) {
                    double a1, d1, a2, d2;
                    pixel_to_world(h, p1, p2, a1, d1);
                    pixel_to_world(b, p1, p2, a2, d2);
                    EXPECT_LT(separation(a1, d1, a2, d2) / arcsec, tolerance)
                        << "pixel " << p1 << "," << p2;
                }
                ++files;
            }
    EXPECT_EQ(files, 44);
}

TEST_F(FitsWcs, WriterStatesWhatTheProjectionDoes)
{
    struct Case {
        int code;
        double d0, angle;
        std::string ctype1, ctype2;
        double crval2, crota2;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases{
        {qwcs_proj_lambert, 47, 30, "RA---ZEA", "DEC--ZEA", 47, 30, {}},
        {qwcs_proj_aitoff, 47, 30, "RA---AIT", "DEC--AIT", 0, 0,
         {"TO_IMFITS: AITOFF does not support a projection angle: written without it",
          "TO_IMFITS: AITOFF projection centre moved to the equator"}},
        {qwcs_proj_mollweide, 0, 0, "RA---MOL", "DEC--MOL", 0, 0, {}},
        {qwcs_proj_radio, 47, 10, "RA---GLS", "DEC--GLS", 47, 0,
         {"TO_IMFITS: RADIO does not support a projection angle: written without it"}},
        {qwcs_proj_sfl, 47, 0, "RA---SFL", "DEC--SFL", 47, 0,
         {"TO_IMFITS: SFL centre off the equator: other FITS readers take it for another "
          "projection"}},
        {qwcs_proj_ncp, 47, 30, "RA---NCP", "DEC--NCP", 47, 30, {}},
        {qwcs_proj_ncp, -10, 0, "RA---NCP", "DEC--NCP", 90, 0,
         {"TO_IMFITS: NCP projection centre moved to the pole"}},
        {qwcs_proj_cartesian, 47, 0, "RA---CAR", "DEC--CAR", 0, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ctype1 + " " + std::to_string(c.d0));
        std::filesystem::remove(path("w.fits"));
        const vorlan_header h = map("w", c.code, 1.0, c.d0 * deg, c.angle * deg, 4, 4,
                                    {2.0, 0.0, -10 * arcsec}, {3.0, 0.0, 10 * arcsec});
        bool error = false;
        messages.clear();
        vorlan_fits_sub(h.file, path("w"), "", -32, error);
        ASSERT_FALSE(error);
        const auto cards = cards_of(path("w.fits"));
        EXPECT_EQ(card(cards, "CTYPE1").substr(11, 8), c.ctype1);
        EXPECT_EQ(card(cards, "CTYPE2").substr(11, 8), c.ctype2);
        EXPECT_NEAR(number(card(cards, "CRVAL2")), c.crval2, 1e-11);
        EXPECT_NEAR(number(card(cards, "CROTA2")), c.crota2, 1e-11);
        std::vector<std::string> warnings;
        for (const auto &m : messages)
            if (m != "TO_IMFITS: No frequency axis")
                warnings.push_back(m);
        EXPECT_EQ(warnings, c.warnings);
        if (c.code == qwcs_proj_cartesian) {
            // The reference pixel moves by -d0 / CDELT2 to the equator.
            EXPECT_NEAR(number(card(cards, "CRPIX2")), 3.0 - 47.0 * 3600 / 10, 1e-8);
            EXPECT_NEAR(number(card(cards, "CRPIX1")), 2.0, 1e-12);
        }
    }
}

} // namespace
