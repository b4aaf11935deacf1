// Position lines, the report of the projection centre and of the telescope.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/projection_show.h"
#include "karven/core/logmes.h"
#include "karven_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;

struct MessagesTest : KarvenTest {
    template <class F> static std::string out(F &&f) {
        karven_test::CaptureStdout cap;
        f();
        return cap.take();
    }
    static std::string line_d(std::string_view prefix, int n, int system, double x, double y, double pa) {
        return out([&] { micntrmesd(prefix, n, system, x, y, pa, n); });
    }
};

} // namespace

TEST_F(MessagesTest, PositionLinesInTheNotationOfTheSystem) {
    struct { int system; double x, y, pa; const char *line; } rows[] = {
        {1, 187.70593, 12.39112, 0.0, "(R.A.,Dec.) = (12 30 49.4232,  12 23 28.032) PA   0.0000000000\n"},
        {3, 187.70593, -12.39112, 12.5, "(R.A.,Dec.) = (12 30 49.4232, -12 23 28.032) PA  12.5000000000\n"},
        {0, 120.5, -2.25, 0.0, "(lII,bII) = ( 120  30  0.000,  -2  15  0.000) PA   0.0000000000\n"},
        {0, -150.7226, -0.5, 0.0, "(lII,bII) = (-150  43 21.360,   0 -30  0.000) PA   0.0000000000\n"},
        {2, 10.0, -0.001, 0.0, "(lI,bI) = (  10   0  0.000,   0   0 -3.600) PA   0.0000000000\n"},
        {6, 200.0, 45.0, -1.0, "(Az,El) = ( 200   0  0.000,  45   0  0.000) PA  -1.0000000000\n"},
        {7, 1.0, 2.0, 0.0, "(x,y) = (   1   0  0.000,   2   0  0.000) PA   0.0000000000\n"},
        {9, 1.0, 2.0, 0.0, "(x,y) = (   1   0  0.000,   2   0  0.000) PA   0.0000000000\n"},
        // A negative hour below -9 overflows I2; seconds that round to 60
        // print so: only the split carries.
        {1, -150.0, 0.0, 0.0, "(R.A.,Dec.) = (**  0  0.0000,   0  0  0.000) PA   0.0000000000\n"},
        {1, (1.0 + 59.99996 / 3600.0) * 15.0, 0.0, 0.0,
         "(R.A.,Dec.) = ( 1  0 60.0000,   0  0  0.000) PA   0.0000000000\n"},
    };
    for (const auto &r : rows) EXPECT_EQ(line_d("", 0, r.system, r.x, r.y, r.pa), r.line) << r.system;
    EXPECT_EQ(line_d("        ", 8, 1, 187.70593, 12.39112, 0.0),
              "        (R.A.,Dec.) = (12 30 49.4232,  12 23 28.032) PA   0.0000000000\n");
    EXPECT_EQ(line_d("abc", 0, 7, 1.0, 2.0, 0.0), "(x,y) = (   1   0  0.000,   2   0  0.000) PA   0.0000000000\n");
    EXPECT_EQ(line_d("ab", 4, 7, 1.0, 2.0, 0.0), "ab  (x,y) = (   1   0  0.000,   2   0  0.000) PA   0.0000000000\n");
    // Out of range: an unset centre (the blanking value) and its cousins.
    EXPECT_EQ(line_d("        ", 8, 1, 360.5, 0.0, 0.0), "        Centre POSITION not set\n");
    EXPECT_EQ(line_d("", 0, 1, -99999999.5, -99999999.5, 0.0), "Centre POSITION not set\n");
    EXPECT_EQ(line_d("", 0, 0, 10.0, 90.5, 0.0), "Centre POSITION not set\n");
    EXPECT_EQ(out([] { micntrmesr("x: ", 3, 1, 7.0, 0.0, 0.0, 3); }), "x: Centre POSITION not set\n");
    EXPECT_EQ(out([] { micntrmesr("", 0, 1, 187.70593 * pi / 180.0, 12.39112 * pi / 180.0, pi / 2.0, 0); }),
              "(R.A.,Dec.) = (12 30 49.4232,  12 23 28.032) PA  90.0000000000\n");
    // The radian range holds its bounds.
    EXPECT_EQ(out([] { micntrmesr("", 0, 0, -2.0 * pi, -pi / 2.0, 0.0, 0); }),
              "(lII,bII) = (-360   0  0.000, -90   0  0.000) PA   0.0000000000\n");
}

TEST_F(MessagesTest, LinesGoToTheMesFileToo) {
    bool error = false;
    out([&] { mioplm(5, error); });
    ASSERT_FALSE(error);
    const std::string terminal = line_d("", 0, 1, 187.70593, 12.39112, 0.0);
    zib_close(karven_message.lunmes);
    EXPECT_EQ(karven_test::read_file("OLVU.MES"), "opLM: The new MES file is OLVU.MES\n" + terminal);
}

TEST_F(MessagesTest, ProjectionCentre) {
    const double bv = -99999999.5, bt = 0.01;
    EXPECT_EQ(out([&] { mishowproj(1, 187.70593, 12.39112, 0.0, 2000.0, 187.8, 12.3, 0.0, 2000.00009, bv, bt); }),
              "showProj: Centre POSITION (2000.000000000)\n"
              "          (R.A.,Dec.) = (12 30 49.4232,  12 23 28.032) PA   0.0000000000\n"
              "          Epoch of observation = epoch of coordinates\n");
    EXPECT_EQ(out([&] { mishowproj(1, 187.70593, 12.39112, 0.0, 2000.0, 187.8, 12.3, 0.0, 2000.001, bv, bt); }),
              "showProj: Centre POSITION (2000.000000000)\n"
              "          (R.A.,Dec.) = (12 30 49.4232,  12 23 28.032) PA   0.0000000000\n"
              "          Precessed to 2000.001000000\n"
              "          (R.A.,Dec.) = (12 31 12.0000,  12 18  0.000) PA   0.0000000000\n");
    EXPECT_EQ(out([&] { mishowproj(4, 187.70593, 12.39112, 0.0, 2000.0, 0, 0, 0, 0.0, bv, bt); }),
              "showProj: Centre POSITION (2000.000000000)\n"
              "          (R.A.,Dec.) = (12 30 49.4232,  12 23 28.032) PA   0.0000000000\n");
    EXPECT_EQ(out([&] { mishowproj(0, 120.5, -2.25, 0.0, 2000.0, 0, 0, 0, 2013.0, bv, bt); }),
              "showProj: Centre POSITION is:\n"
              "          (lII,bII) = ( 120  30  0.000,  -2  15  0.000) PA   0.0000000000\n");
    EXPECT_EQ(out([&] { mishowproj(1, bv, bv, 0.0, 2000.0, bv, bv, 0, 2013.0, bv, bt); }),
              "showProj: Centre POSITION is not defined\n");
    EXPECT_EQ(out([&] { mishowproj(1, 10.0, bv + 0.005, 0.0, 2000.0, 0, 0, 0, 2013.0, bv, bt); }),
              "showProj: Centre POSITION is not defined\n");
}

TEST_F(MessagesTest, Telescope) {
    EXPECT_EQ(out([] { mishowtel(0, "", 0, 0, 0, 0, 0); }), "showTel: Telescope: NOT SET\n");
    EXPECT_EQ(out([] { mishowtel(-1, "", 0, 0, 0, 0, 0); }), "showTel: Telescope: UNKNOWN\n");
    EXPECT_EQ(out([] { mishowtel(13, "", 0, 0, 0, 0, 0); }), "showTel: Wrong telescope NUMBER !\n");
    EXPECT_EQ(out([] { mishowtel(-2, "", 0, 0, 0, 0, 0); }), "showTel: Wrong telescope NUMBER !\n");
    EXPECT_EQ(out([] { mishowtel(12, "VLT-U1 8.4m     ", -70.4025, -24.6275, -4.0, 2635.0, 8.2); }),
              "showTel: Telescope: VLT-U1 8.4m\n"
              "         diameter   8.2m  altitude 2635.0m  zone -4.0hours\n"
              "         longitude  -70  24  9.000 latitude -24  37 39.000\n");
    EXPECT_EQ(out([] { mishowtel(2, "KRT 40m", -3.5, 40.5, 1.0, 990.0, 40.0); }),
              "showTel: Telescope: KRT 40m\n"
              "         diameter  40.0m  altitude  990.0m  zone  1.0hours\n"
              "         longitude   -3  30  0.000 latitude  40  30  0.000\n");
}
