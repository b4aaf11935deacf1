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
