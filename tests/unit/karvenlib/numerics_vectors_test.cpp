// Statistics of vectors, the on-off estimate, copies, flips and small utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "karven/core/numerics/text_utils.h"
#include "karven/core/numerics/vector_stats.h"
#include "karven/core/numerics/vectors.h"
#include "karven/input/miloadv.h"
#include "numerics_fixture.h"

namespace {
using vec = std::vector<double>;
}  // namespace

TEST_F(NumericsTest, NoiseFromNonPositiveValues) {
    vec x{-1, -1, 5, qnan};
    double rms = 0;
    int flag = 0;
    mirmsneg0(x, 4, rms, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(4.0 / 3.0));
    vec one{-2, 3};
    EXPECT_EQ(printed([&] { mirmsneg0(one, 2, rms, flag); }), "rmsNeg0: No usable data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rms, 4);  // the sum of squares, not an rms
    vec zero{0, 3};
    flag = 0;
    EXPECT_EQ(printed([&] { mirmsneg0(zero, 2, rms, flag); }),
              "rmsNeg0: No usable data !\nrmsNeg0: No noise in the data !\n");
    EXPECT_EQ(flag, 2);
}

TEST_F(NumericsTest, MeanRmsSumAndPairedExtremes) {
    vec x{blank, 4, 6, blank};
    double mean = 0, rms = 9, sum = 0;
    std::int64_t count = 0;
    int flag = 0;
    mimeanrmssum4(x, 0, 4, lo_blank, hi_blank, mean, rms, sum, count, flag);
    EXPECT_EQ(mean, 5);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(2.0));
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(count, 2);
    mimeanrmssum4(x, 1, 1, lo_blank, hi_blank, mean, rms, sum, count, flag);
    EXPECT_EQ(mean, 4);
    EXPECT_EQ(sum, 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rms, 0);
    rms = 3;
    EXPECT_EQ(printed([&] { mimeanrmssum4(x, 3, 1, lo_blank, hi_blank, mean, rms, sum, count, flag); }),
              "meanRMSsum4: Only blanked data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rms, 3);
    EXPECT_EQ(mean, 0);

    vec px{2, blank, 1}, py{blank, blank, 7};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    flag = 0;
    mixymnmx8(px, py, 0, 3, lo_blank, hi_blank, x0, x1, y0, y1, flag);
    EXPECT_EQ(x0, 1);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(y0, 7);
    EXPECT_EQ(y1, 7);
    mixymnmx8(py, px, 0, 2, lo_blank, hi_blank, x0, x1, y0, y1, flag);
    EXPECT_EQ(x0, 1.0e38);
    EXPECT_EQ(x1, -1.0e37);
    EXPECT_EQ(y0, 2);
    EXPECT_EQ(printed([&] { mixymnmx8(px, py, 0, 0, lo_blank, hi_blank, x0, x1, y0, y1, flag); }),
              "xyMnMx8: No data !\n");
    EXPECT_EQ(flag, 1);
}

TEST_F(NumericsTest, OnOffEstimate) {
    // One receiver pixel after a header of 2: 5 subscans of 4 samples;
    // subscans 1, 3, 5 at the first offset (ON), 2 and 4 away (OFF).
    open_mes();
    const double offsets[] = {0, 100, 2, 100, -1};
    for (int j = 0; j < 5; ++j) karven_subspar.x1[static_cast<std::size_t>(j)] = offsets[j];
    vec data{0, 0};
    for (int j = 0; j < 5; ++j) {
        const bool on = j % 2 == 0;
        for (const double v : on ? vec{4, 6, 4, 6} : vec{1, 1, 1, 1}) data.push_back(v);
    }
    vec work(20);
    int flag = 0;
    const std::string out = printed([&] {
        mirmsoo(data, work, 2, 4, 5, 1, 20, 20, blank, lo_blank, hi_blank, false, true, 1, 0.0, flag);
    });
    EXPECT_EQ(flag, 0);
    const std::string report = "rmsOO: Cancelled OO or blanked subscans ?\n"
                               "          3 ON and   2 OFF\n"
                               "rmsOO: OO  0.2000000E+01 rms ON  0.1154701E+01 rms OFF  0.0000000E+00\n";
    EXPECT_EQ(out.substr(out.find('\n') + 1), report);
    EXPECT_EQ(out.substr(0, 10), " rmsoo: rp");
    EXPECT_EQ(mes_text(), report);

    // Beams of 30" make the limit 10, so subscan 3 at offset 5 stays ON; a
    // blanked first row still classifies against the first offset: 2 ON, 2 OFF.
    karven_subspar.x1[2] = 5;
    karven_tdhea.hpbwmajorigas = 30;
    karven_tdhea.hpbwminorigas = 30;
    for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(2 + i)] = blank;
    const std::string out2 = printed([&] {
        mirmsoo(data, work, 2, 4, 5, 1, 20, 20, blank, lo_blank, hi_blank, false, true, 1, 0.0, flag);
    });
    EXPECT_EQ(out2.find("Cancelled"), std::string::npos);
    EXPECT_NE(out2.find("rmsOO: OO  0.2000000E+01"), std::string::npos);
    EXPECT_EQ(flag, 0);

    for (int j = 0; j < 5; ++j) karven_subspar.x1[static_cast<std::size_t>(j)] = 0;
    const std::string out3 = printed([&] {
        mirmsoo(data, work, 2, 4, 5, 1, 20, 20, blank, lo_blank, hi_blank, false, true, 1, 0.0, flag);
    });
    EXPECT_NE(out3.find("rmsOO: NO usable OFFs !\n"), std::string::npos);
    EXPECT_EQ(out3.find("rmsOO: OO"), std::string::npos);
    EXPECT_EQ(flag, 1);
}

TEST(VectorsTest, CopiesAndFlips) {
    std::vector<std::int32_t> i4{1, -2, 3};
    vec d(3);
    micpi4tor8v(i4, d, 3);
    EXPECT_EQ(d, (vec{1, -2, 3}));
    vec r{2.7, -2.7, 1.0e12, qnan};
    std::vector<std::int32_t> t(4);
    micpr8toi4v(r, t, 4);
    EXPECT_EQ(t, (std::vector<std::int32_t>{2, -2, 2147483647, 0}));
    std::vector<float> f(3, 9.0f);
    micpr8tor4v(vec{0.1, 1.0e300, -1.0e300}, f, 3);
    EXPECT_EQ(f[0], 0.1f);
    EXPECT_TRUE(std::isinf(f[1]) && f[1] > 0);
    EXPECT_TRUE(std::isinf(f[2]) && f[2] < 0);
    micpr8tor4v(vec{5}, f, 0);
    EXPECT_EQ(f[0], 0.1f);
    vec c(2);
    mifitdiff(vec{5, 7}, vec{1, 2}, c, 2);
    EXPECT_EQ(c, (vec{4, 5}));
    double a = 1, b = 2;
    miswopr8(a, b);
    EXPECT_EQ(a, 2);

    vec v{1, 2, 3, 4, 5};
    miflipvec1(v, 0, 5);
    EXPECT_EQ(v, (vec{5, 4, 3, 2, 1}));
    miflipvec1(v, 1, 1);
    EXPECT_EQ(v, (vec{5, 4, 3, 2, 1}));
    miflipvec1(v, 1, 2);
    EXPECT_EQ(v, (vec{5, 3, 4, 2, 1}));
    vec dst(5, 0);
    miflipvec2(vec{1, 2, 3, 4, 5}, dst, 1, 3);
    EXPECT_EQ(dst, (vec{0, 4, 3, 2, 0}));
    miflipvec2(vec{1, 2}, dst, 0, 1);
    EXPECT_EQ(dst[0], 0);

    // Two pixels of one 2 x 3 plane each after one value, pixel stride 7.
    std::vector<float> g{0, 1, 2, 3, 4, 5, 6, 99, 11, 12, 13, 14, 15, 16};
    miflipy4(g, 1, 2, 3, 1, 2, 6, 7);
    EXPECT_EQ(g, (std::vector<float>{0, 5, 6, 3, 4, 1, 2, 99, 15, 16, 13, 14, 11, 12}));
}

TEST_F(NumericsTest, ClearingAndSmallUtilities) {
    std::vector<float> s(6, 1.0f), w(2, 1.0f);
    EXPECT_EQ(printed([&] { miinitsw4(s, w, 2, 2, true); }), "initSW4: SIGNALS and WEIGHTS initialized\n");
    EXPECT_EQ(s, (std::vector<float>{0, 0, 0, 0, 1, 1}));
    std::vector<double> s8(3, 1.0), w8(2, 1.0), guard(1, 5.0);
    EXPECT_EQ(printed([&] { miinitsw8(s8, w8, 2, 3, false); }), "initSW8: ERROR !\n");
    EXPECT_EQ(s8, (vec{0, 0, 0}));  // what fits is cleared, nothing beyond
    EXPECT_EQ(w8, (vec{0, 0}));

    double mn = 0, mx = 0;
    std::int64_t imn = 0, imx = 0;
    mivecextr1(vec{3, 1, 1, 5, 5}, 5, mn, mx, imn, imx);
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(imn, 2);
    EXPECT_EQ(mx, 5);
    EXPECT_EQ(imx, 4);
    mivecextr1(vec{3}, 1, mn, mx, imn, imx);
    EXPECT_EQ(imn, 1);
    EXPECT_EQ(imx, 1);

    vec d{-3, -1.0e38, 2, -4};
    int flag = 0;
    miabs(d, 0, 3, -1.1e38, -0.9e38, flag);
    EXPECT_EQ(d, (vec{3, -1.0e38, 2, -4}));
    EXPECT_EQ(printed([&] { miabs(d, 2, 3, -1.1e38, -0.9e38, flag); }), "abs: ERROR !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(d[3], -4);

    std::int64_t hx = 0, hy = 0;
    flag = 0;
    mifitsubf(11, 11, 2, 2, 10, 10, 0, hx, hy, false, flag);
    EXPECT_EQ(hx, 5);
    EXPECT_EQ(hy, 5);
    mifitsubf(101, 101, 2, -2, 10, 4, 0, hx, hy, true, flag);
    EXPECT_EQ(hx, 10);
    EXPECT_EQ(hy, 4);
    mifitsubf(101, 9, 2, 2, 0, 0, 40, hx, hy, true, flag);
    EXPECT_EQ(hx, 10);
    EXPECT_EQ(hy, 4);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(printed([&] { mifitsubf(11, 11, 2, 2, 10, 10, 5, hx, hy, false, flag); }),
              "fitSubf: FIELD too small !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(printed([&] { mifitsubf(11, 11, 2, 2, 0, 10, 0, hx, hy, false, flag); }),
              "fitSubf: Resolution (BEAM or SEEING) unknown !\n");
    EXPECT_EQ(flag, 2);
    mifitsubf(11, 11, 0, 2, 10, 10, 0, hx, hy, false, flag);  // a zero pixel size stays finite
    EXPECT_EQ(hx, 5);
}

TEST_F(NumericsTest, TextUtilities) {
    std::string t = "  1.2345678E-02";
    std::int64_t l = 15;
    micutvalr4(t, l);
    EXPECT_EQ(l, 11);
    EXPECT_EQ(t.substr(0, 11), "  1.234E-02");
    t = "  12.34567";
    l = 10;
    micutvalr4(t, l);
    EXPECT_EQ(l, 8);
    EXPECT_EQ(t.substr(0, 8), "  12.345");

    open_mes();
    EXPECT_EQ(printed([] {
                  mimessage1(" ", "indented");
                  mimessage1("", "plain");
                  mimessage1("pre: ", "text");
              }),
              " indented\nplain\npre: text\n");
    EXPECT_EQ(mes_text(), " indented\nplain\npre: text\n");

    vec ramp(4, 9);
    miloadv8(ramp, 3, 1, 0.5);
    EXPECT_EQ(ramp, (vec{1, 1.5, 2, 9}));
    std::vector<float> r4(2);
    miloadv4(r4, 2, 0.1f, 0.2f);
    EXPECT_EQ(r4[1], 0.1f + 0.2f);
    miloadv8(ramp, 0, 7, 7);
    EXPECT_EQ(ramp[0], 1);
}

TEST_F(NumericsTest, BasePlusOrMinusANumber) {
    std::int64_t r = 0;
    int flag = 9;
    milessmore("LAST-2", 1, 6, 40, r, flag);
    EXPECT_EQ(r, 38);
    EXPECT_EQ(flag, 0);
    milessmore("FIRST+3", 1, 7, 1, r, flag);
    EXPECT_EQ(r, 4);
    milessmore("LAST", 1, 4, 40, r, flag);
    EXPECT_EQ(r, 40);
    r = 5;
    printed([&] { milessmore("LAST-x", 1, 6, 40, r, flag); });
    EXPECT_NE(flag, 0);
    EXPECT_EQ(r, 5);
}
