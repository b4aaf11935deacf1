// The hardcopy drivers on real files: PostScript (its text against a golden
// file, its rendering by Ghostscript against a reference picture), SVG (read
// back by an XML parser) and PNG (decoded by libpng), and the rasteriser's
// and writer's edge cases.
#include "graphics_fixture.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/drivers/drivers.h"
#include "graphics/drivers/png_writer.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/tree/polygon.h"
#include "graphics/tree/redraw.h"
#include "system/logname.h"
#include "system/lun.h"

namespace {
namespace fs = std::filesystem;

struct picture {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> bytes;  // rows from the top, channels interleaved
    bool ok = false;
    std::uint8_t at(int x, int y, int c) const {  // x, y from 0 at the top left
        return bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                         static_cast<std::size_t>(channels) +
                     static_cast<std::size_t>(c)];
    }
};

// Decodes a PNG in its own channel layout.
picture decode(const void *data, std::size_t size) {
    picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return p;
    p.channels = static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format));
    p.width = static_cast<int>(image.width), p.height = static_cast<int>(image.height);
    p.bytes.resize(PNG_IMAGE_SIZE(image));
    p.ok = png_image_finish_read(&image, nullptr, p.bytes.data(), 0, nullptr) != 0;
    return p;
}
picture decode_file(const fs::path &file) {
    const std::string s = karven_test::read_file(file);
    return decode(s.data(), s.size());
}

std::vector<std::string> lines_of(const fs::path &file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

const fs::path fixtures = fs::path(KARVEN_TEST_FIXTURES_DIR) / "graphics";

class DriverTest : public GraphicsTest {
protected:
    karven_test::TempDir dir_;
    fs::path saved_cwd_;
    void SetUp() override {
        GraphicsTest::SetUp();
        saved_cwd_ = fs::current_path();
        fs::current_path(dir_.path());
    }
    void TearDown() override {
        fs::current_path(saved_cwd_);
        zib_logname_reset_for_tests();
        GraphicsTest::TearDown();
    }
    // A drawing of every kind of element: polylines in two widths and a
    // dash, a filled polygon, points and a small indexed image.
    void drawing() {
        bool error = false;
        segment("BOX", {1, 1, 2, 1});
        auto open = [&](const char *name, float weight, int dash, int colour) {
            orbu_buffers.cattr.weight = weight;
            orbu_buffers.cattr.dash = dash;
            orbu_buffers.cattr.colour = colour;
            gtsegm(name, error);
        };
        open("WIDE", 0.12f, 1, 2);
        std::vector<float> x = {3, 27, 27, 3, 3}, y = {3, 3, 18, 18, 3};
        gtpolyl(5, x.data(), y.data(), error);
        gtsegm_close(error);
        open("DASHED", 0.015f, 2, 4);
        x = {4, 26}, y = {10, 12};
        gtpolyl(2, x.data(), y.data(), error);
        gtsegm_close(error);
        open("FILL", 0.015f, 1, 3);
        x = {5, 9, 7}, y = {5, 5, 8};
        orbu_fillpoly(3, x.data(), y.data(), false, error);
        gtsegm_close(error);
        open("DOTS", 0.015f, 1, 1);
        x = {20, 21, 22}, y = {15, 15, 15};
        orbu_points(3, x.data(), y.data(), error);
        gtsegm_close(error);
        ASSERT_FALSE(error);
    }
    static void image_segment() {
        bool error = false;
        gtsegm("IMAGE", error);
        std::vector<float> v(16);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i);
        orbu_image(4, 4, v.data(), {12, 16, 12, 16}, {0.5f, 4.5f, 0.5f, 4.5f}, {1, 1, 1, 1, 1, 1}, 1, {0, 15},
                   {0, 15}, {0, -1, 0}, false, error);
        gtsegm_close(error);
        ASSERT_FALSE(error);
    }
};

TEST_F(DriverTest, PostScriptLinesAndRendering) {
    drawing();
    image_segment();
    ASSERT_TRUE(run("ORBUL\\HARDCOPY plot /DEVICE PS /EXACT"));
    auto lines = lines_of("plot.ps");
    ASSERT_GT(lines.size(), 30u);
    for (auto &l : lines)
        if (l.rfind("%%CreationDate: ", 0) == 0) l = "%%CreationDate: (masked)";
    std::ostringstream text;
    for (const auto &l : lines) text << l << '\n';
    const fs::path golden = fixtures / "plot.ps";
    if (std::getenv("KARVEN_UPDATE_GOLDEN")) karven_test::write_file(golden, text.str());
    EXPECT_EQ(text.str(), karven_test::read_file(golden));
    for (const auto &l : lines) EXPECT_LE(l.size(), 192u);
    // Landscape: the point (x, y) cm is written as ((21 - y) * 200, x * 200).
    EXPECT_NE(std::find(lines.begin(), lines.end(), "4000 200 m 4000 400 l "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[] DS "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 3.00 WS"), lines.end());
    // Ghostscript's rendering, without anti-aliasing, pixel for pixel.
    const int status = std::system("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=png16m -dTextAlphaBits=1 "
                                   "-dGraphicsAlphaBits=1 -r30 -sOutputFile=plot_ps.png plot.ps >/dev/null 2>&1");
    ASSERT_EQ(status, 0) << "ghostscript";
    const fs::path reference = fixtures / "plot_ps.png";
    if (std::getenv("KARVEN_UPDATE_GOLDEN")) fs::copy_file("plot_ps.png", reference, fs::copy_options::overwrite_existing);
    const picture got = decode_file("plot_ps.png"), want = decode_file(reference);
    ASSERT_TRUE(got.ok && want.ok);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_TRUE(got.bytes == want.bytes);
}
} // namespace

namespace {
TEST_F(DriverTest, EncapsulatedExactAndPageSetUp) {
    segment("BOX", {0, 1, 2, 1});
    ASSERT_TRUE(run("ORBUL\\HARDCOPY enc /DEVICE EPS /EXACT"));
    const auto lines = lines_of("enc.eps");
    auto has = [&](const std::string &l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    // The extent starts at x = 0: the box begins at point 1.
    const auto box = std::find_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("%%BoundingBox:", 0) == 0; });
    ASSERT_NE(box, lines.end());
    EXPECT_EQ(*box, "%%BoundingBox:        1       28       58       29");
    EXPECT_TRUE(has(" 0.141732283465  0.141732283465 scale"));
    EXPECT_TRUE(has("0 200 m 400 200 l "));
    EXPECT_TRUE(has("%!PS-Adobe-3.0 EPSF-3.0"));
    EXPECT_EQ(lines.back(), "%%EOF");
    // Without ZUN_VERSION the creator line keeps its blanks.
    zib_setlog("ZUN_VERSION", "");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY enc2 /DEVICE EPS /EXACT"));
    EXPECT_EQ(lines_of("enc2.eps")[1], "%%Creator: ORBUVX 1.3 VORLAN       VORLAN_GROUP 15-Dec-2010");
}

TEST_F(DriverTest, MissingPrologAndFullDiskFailTheHardcopy) {
    zib_setlog("DATA#DIR:", dir_.str() + "/");
    segment("BOX", {1, 1, 2, 1});
    EXPECT_FALSE(run("ORBUL\\HARDCOPY p /DEVICE PS"));
    EXPECT_TRUE(said("E-PS,  zun_ps_header not found"));
    EXPECT_TRUE(said("E-HARDCOPY,  Postscript open error"));
    zib_logname_reset_for_tests();
}

// A full disk: the drivers check their writes and fail instead of "created".
TEST_F(DriverTest, WritesThatFailAreReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    static gt_device device;
    bool error = false;
    gt_output o;
    gt_output_reset(o);
    gtx_setup("SVG", device, error);
    o.device = &device;
    o.px1 = 0, o.px2 = 99, o.py1 = 99, o.py2 = 0, o.gx2 = 10, o.gy2 = 10;
    o.file = "/dev/full", o.to_file = true;
    ASSERT_EQ(zib_getlun(o.unit), 1);
    svg_open(o, error, nullptr);
    ASSERT_FALSE(error);
    svg_moveto(o, 1, 1, false);
    svg_lineto(o, 2, 2);
    svg_close(error);
    zib_frelun(o.unit);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-SVG,  Write error on /dev/full"));
    static gt_device png_device;
    gt_output p;
    gt_output_reset(p);
    gtx_setup("PNG", png_device, error);
    p.device = &png_device;
    p.px1 = 1, p.px2 = 200, p.py1 = 1, p.py2 = 200, p.gx2 = 10, p.gy2 = 10;
    p.file = "/dev/full", p.to_file = true;
    error = false;
    png_open(p, error, nullptr);
    ASSERT_FALSE(error);
    testing::internal::CaptureStderr();
    png_close(p, nullptr, error);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-PNG_CLOSE,  Write error on /dev/full"));
    EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(DriverTest, SvgDocumentReadsAsXml) {
    drawing();
    image_segment();
    ASSERT_TRUE(run("ORBUL\\HARDCOPY plot /DEVICE SVG"));
    const auto lines = lines_of("plot.svg");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(lines.back(), "</svg>");
    int circles = 0, images = 0;
    for (const auto &l : lines) {
        if (l.rfind("<svg", 0) != 0 && l.rfind("<image", 0) != 0) {
            EXPECT_LE(l.size(), 80u) << l;
        }
        if (l.find("<circle") != std::string::npos) {
            ++circles;
            EXPECT_NE(l.find("r=\".4\""), std::string::npos);
        }
        if (l.find("xlink:href=\"data:image/png;base64,") != std::string::npos) ++images;
    }
    EXPECT_EQ(circles, 3);
    EXPECT_EQ(images, 1);
    const std::string check =
        "python3 -c \"import sys, xml.etree.ElementTree as E, base64; r = E.parse('plot.svg').getroot(); "
        "ns = '{http://www.w3.org/2000/svg}'; "
        "assert len(r.findall('.//' + ns + 'polyline')) >= 4; "
        "im = r.find('.//' + ns + 'image'); "
        "data = im.get('{http://www.w3.org/1999/xlink}href').split(',', 1)[1]; "
        "assert base64.b64decode(data)[:8] == b'\\x89PNG\\r\\n\\x1a\\n'\"";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(DriverTest, SvgGroupsAndLimits) {
    gt_output o;
    gt_output_reset(o);
    static gt_device device;
    bool error = false;
    gtx_setup("SVG", device, error);
    o.device = &device;
    o.px1 = 0, o.px2 = 9, o.py1 = 9, o.py2 = 0;  // narrower than 32 pixels
    o.gx1 = 0, o.gx2 = 10, o.gy1 = 0, o.gy2 = 10;
    o.file = "g.svg";
    o.to_file = true;
    ASSERT_EQ(zib_getlun(o.unit), 1);
    svg_open(o, error, nullptr);
    ASSERT_FALSE(error);
    svg_pen_rgb(255, 0, 16);
    svg_weigh(o, 0.01f);
    svg_moveto(o, 0, 0, false);
    svg_lineto(o, 5, 5);
    svg_weigh(o, 0.05f);  // still 0.7 pixel or less: same group
    svg_moveto(o, 1, 1, false);
    for (int i = 0; i < 30; ++i) svg_lineto(o, static_cast<float>(i % 10), 3);
    const float px[3] = {1, 2, 3}, py[3] = {1, 1, 1};
    svg_points(o, 3, px, py);
    svg_moveto(o, 2, 2, false);
    svg_close(error);
    zib_frelun(o.unit);
    ASSERT_FALSE(error);
    const auto lines = lines_of("g.svg");
    EXPECT_NE(lines[0].find("width=\"32\" height=\"32\""), std::string::npos);
    EXPECT_EQ(lines[1], "<g stroke=\"#FF0010\" stroke-width=\"0.70\" fill=\"none\">");
    EXPECT_EQ(lines[2], "<polyline points=\"0.01,10.00 5.00,5.00\"/>");
    int groups = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto &l = lines[i];
        EXPECT_LE(l.size(), 80u);
        if (l.rfind("<g stroke=", 0) == 0) ++groups;
    }
    EXPECT_EQ(groups, 3);  // the lines, the point set, the last polyline
    EXPECT_EQ(lines[lines.size() - 2], "</g>");
}

TEST_F(DriverTest, PngRasteriser) {
    gt_output o;
    gt_output_reset(o);
    static gt_device device;
    bool error = false;
    gtx_setup("PNG", device, error);
    o.device = &device;
    o.px1 = 1, o.px2 = 40, o.py1 = 1, o.py2 = 30;
    o.gx1 = 0, o.gx2 = 40, o.gy1 = 0, o.gy2 = 30;
    o.colour = false, o.transparent = true, o.to_file = true, o.file = "r.png";
    png_open(o, error, nullptr);
    ASSERT_FALSE(error);
    orbu_png_raster &r = *png_raster(o);
    EXPECT_EQ(r.channels, 2);
    auto grey = [&](int x, int y) { return r.pixel(x, y)[0]; };
    auto alpha = [&](int x, int y) { return r.pixel(x, y)[1]; };
    png_pen_rgb(o, 0, 0, 0);
    png_wline(o, 10.4f, 5, 20.6f, 5);
    for (int x = 9; x <= 22; ++x) EXPECT_EQ(alpha(x, 5), x >= 10 && x <= 21 ? 255 : 0) << x;
    // Width 3 either way covers rows 9 to 11; width 2 rows 14 and 15.
    png_weigh(o, 3);
    png_wline(o, 30, 10, 5, 10);
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(alpha(15, y), y >= 9 && y <= 11 ? 255 : 0) << y;
    png_weigh(o, 2);
    png_wline(o, 5, 15, 30, 15);
    EXPECT_EQ(alpha(15, 13), 0);
    EXPECT_EQ(alpha(15, 14), 255);
    EXPECT_EQ(alpha(15, 15), 255);
    EXPECT_EQ(alpha(15, 16), 0);
    // A zero-length line paints one pixel; the negative pen twice restores the grey.
    png_weigh(o, 1);
    png_wline(o, 3, 25, 3, 25);
    EXPECT_EQ(grey(3, 25), 0);
    png_pen_negative(o);
    png_line(o, 1, 28, 40, 28);
    png_line(o, 1, 28, 40, 28);
    EXPECT_EQ(grey(20, 28), 255);
    EXPECT_EQ(alpha(20, 28), 255);
    // A polygon partly outside fills only the raster part.
    png_pen_rgb(o, 100, 100, 100);
    const float fx[4] = {35, 50, 50, 35}, fy[4] = {20, 20, 35, 35};
    png_fill(o, 4, fx, fy);
    EXPECT_EQ(grey(40, 30), 100);
    EXPECT_EQ(grey(37, 23), 100);
    EXPECT_EQ(grey(33, 25), 255);
    png_close(o, nullptr, error);
    ASSERT_FALSE(error);
    const picture p = decode_file("r.png");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.at(39, 0, 0), 100);  // the top row is the raster's last
    EXPECT_EQ(p.at(10, 25, 1), 255);
    EXPECT_EQ(p.at(0, 0, 1), 0);
}

TEST_F(DriverTest, PngHardcopyOfTheDrawing) {
    drawing();
    image_segment();
    ASSERT_TRUE(run("ORBUL\\HARDCOPY plot /DEVICE PNG"));
    const picture got = decode_file("plot.png");
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.channels, 3);
    EXPECT_EQ(got.width, 800);
    EXPECT_EQ(got.height, 560);
    const fs::path reference = fixtures / "plot.png";
    if (std::getenv("KARVEN_UPDATE_GOLDEN")) fs::copy_file("plot.png", reference, fs::copy_options::overwrite_existing);
    const picture want = decode_file(reference);
    ASSERT_TRUE(want.ok);
    EXPECT_TRUE(got.bytes == want.bytes);
}

TEST_F(DriverTest, PngWriterInMemoryAndItsFailures) {
    const std::uint8_t row[3] = {1, 2, 3}, dummy = 0;
    ASSERT_EQ(qpng_zopen("", 0, 1, 2, 3), 0);
    ASSERT_EQ(qpng_copy_data(2, row, row + 1, row + 2, &dummy), 0);
    ASSERT_EQ(qpng_copy_data(1, row, row + 1, row + 2, &dummy), 0);
    ASSERT_EQ(qpng_finish(), 0);
    std::int32_t n = 0;
    const std::uint8_t *bytes = nullptr;
    qpng_getbuf(n, bytes);
    ASSERT_GT(n, 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes) + n - 8, 4), "IEND");
    EXPECT_EQ(bytes[25], 2);  // IHDR colour type: RGB
    const picture p = decode(bytes, static_cast<std::size_t>(n));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ((std::vector<int>{p.at(0, 0, 0), p.at(0, 0, 1), p.at(0, 0, 2)}), (std::vector<int>{1, 2, 3}));
    qpng_cleanup();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qpng_zopen("", 0, 4, 4, 5), 11);
    EXPECT_EQ(qpng_zopen("no/such/dir/x.png", 17, 4, 4, 1), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("qpng_zopen:  internal logic error (unexpected PNM type)\n"), std::string::npos);
    EXPECT_NE(err.find("qpng_zopen: can't open output file [no/such/dir/x.png]"), std::string::npos);
    qpng_cleanup();
}

TEST_F(DriverTest, Base64Lines) {
    std::FILE *f = std::fopen("b64.txt", "w");
    ASSERT_NE(f, nullptr);
    int unit = 0;
    ASSERT_EQ(zib_getlun(unit), 1);
    std::fclose(f);
    ASSERT_EQ(zib_open(unit, "b64.txt", "UNKNOWN", false), 0);
    const std::uint8_t five[5] = {'h', 'e', 'l', 'l', 'o'}, three[3] = {'a', 'b', 'c'};
    base64_encode(five, 5, unit);
    base64_encode(three, 3, unit);
    std::vector<std::uint8_t> many(100, 0xff);
    base64_encode(many.data(), many.size(), unit);
    zib_close(unit);
    zib_frelun(unit);
    const auto lines = lines_of("b64.txt");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "aGVsbG8=");
    EXPECT_EQ(lines[1], "YWJj");
    EXPECT_EQ(lines[2].size(), 76u);
    EXPECT_EQ(lines[3].size(), 136u - 76u);
}
} // namespace

namespace {
TEST_F(DriverTest, SvgFileAsTheInteractiveDevice) {
    bool error = false;
    gtopen("SVG", "screen.svg", "", error);
    ASSERT_FALSE(error);
    segment("BOX", {1, 1, 10, 10});
    gtview("R");  // the directory drawn on the device
    gtclos(error);
    ASSERT_FALSE(error);
    const auto lines = lines_of("screen.svg");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front().rfind("<svg ", 0), 0u);
    EXPECT_EQ(lines.back(), "</svg>");
    bool polyline = false;
    for (const auto &l : lines) polyline = polyline || l.rfind("<polyline points=", 0) == 0;
    EXPECT_TRUE(polyline);
}
} // namespace
