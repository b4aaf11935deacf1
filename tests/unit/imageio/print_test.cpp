#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "imageio/header/print.h"
#include "imageio/header/spectral.h"
#include "test_support.h"

namespace {

std::vector<std::string> printed(const vorlan_header &h) {
    karven_test::CaptureStdout cap;
    qdf_print_header(h);
    std::istringstream in(cap.take());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

vorlan_header cube() {
    vorlan_header h;
    vorlan_null(h);
    h.file = "/data/" + std::string(70, 'a') + "/cube.qdf";
    h.vrl.ndim = 2;
    h.vrl.dim = {256, 128, 1, 1, 1, 1, 1};
    h.vrl.convert[0] = {128.5, 0.0, -1e-6};
    h.code[0] = "RA";
    h.system = "EQUATORIAL";
    h.source = "ORION";
    h.vrl.ra = 1.4;
    h.vrl.dec = -0.1;
    h.vrl.epoc = -1000.0f;
    return h;
}

TEST(PrintHeader, LayoutOfAnEquatorialImage) {
    const auto lines = printed(cube());
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0], "File : /data/aaaaaaaaaaaaaa..." + std::string(27, 'a') + "/cube.qdf   REAL*4");
    EXPECT_EQ(lines[1], "Size        Reference Pixel           Value                  Increment");
    EXPECT_EQ(lines[2].substr(0, 10), "       256");
    EXPECT_EQ(lines[2].size(), 79u);
    EXPECT_EQ(lines[4].substr(0, 33), "Blanking value and tolerance     ");
    EXPECT_EQ(lines[5], "Source name         ORION");
    EXPECT_EQ(lines[7], "Axis type           RA           Unknown");
    EXPECT_EQ(lines[8], "Coordinate system   EQUATORIAL          Velocity    LSR");
    EXPECT_EQ(lines[11], "Equinox             Unknown");
    EXPECT_EQ(lines[12].substr(0, 45), "Projection type     NONE                Angle");
    EXPECT_EQ(lines.back(), "NO Telescope section");
}

TEST(PrintHeader, GalacticUvAndFiveAxes) {
    vorlan_header g = cube();
    g.system = "GALACTIC";
    g.vrl.a0 = 3.141592653589793 / 2;
    auto lines = printed(g);
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[11].substr(0, 15), "Projection type"); // no Equinox line
    EXPECT_EQ(lines[12].substr(17, 15), "   90.00000    ");

    vorlan_header u;
    vorlan_null(u, "UVT");
    u.vrl.ndim = 2;
    u.vrl.dim = {10, 100, 1, 1, 1, 1, 1};
    u.vrl.uvda_words = 1;
    u.vrl.nchan = 1;
    u.vrl.nvisi = 100;
    u.vrl.column_pointer = {};
    u.vrl.column_pointer[0] = 1;
    u.vrl.column_size[0] = 10;
    lines = printed(u);
    bool baselines = false, column = false;
    for (const auto &l : lines) {
        baselines = baselines || l.rfind("Baselines ", 0) == 0;
        if (l.rfind("Column ", 0) == 0) {
            EXPECT_EQ(l.substr(0, 29), "Column            1 (Size *) ");
            column = true;
        }
    }
    EXPECT_TRUE(baselines);
    EXPECT_TRUE(column);

    vorlan_header f = cube();
    f.vrl.ndim = 5;
    f.vrl.dim = {2, 3, 4, 5, 6, 1, 1};
    f.vrl.extr_words = 1;
    f.vrl.minloc = {1, 2, 3, 4, 5, 0, 0};
    lines = printed(f);
    bool fifth = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("Minimum", 0) == 0) {
            EXPECT_EQ(lines[i + 1], std::string(43, ' ') + "       5");
            fifth = true;
        }
    EXPECT_TRUE(fifth);
}

TEST(PrintHeader, ManyTelescopesNeverOverrunTheLines) {
    vorlan_header h = cube();
    h.vrl.ndim = 7;
    h.vrl.dim = {2, 2, 2, 2, 2, 2, 2};
    h.vrl.tele_words = 1;
    h.vrl.nteles = 40;
    h.vrl.teles.resize(40);
    for (auto &t : h.vrl.teles) t.name = "SVKI";
    const auto lines = printed(h);
    EXPECT_GT(lines.size(), 60u);
}

} // namespace
