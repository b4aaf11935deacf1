// Means and rms values, plain, windowed and weighted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "karven/core/numerics/means.h"
#include "numerics_fixture.h"

namespace {
using vec = std::vector<double>;
}  // namespace

TEST_F(NumericsTest, WindowedMeanAndRms) {
    vec x{1, 2, 3, 4};
    double mean = 9, rms = 9;
    int flag = 0;
    mimeanrms3(x, 0, 4, lo_blank, hi_blank, mean, rms, flag);
    EXPECT_EQ(mean, 2.5);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(5.0 / 3.0));
    EXPECT_EQ(flag, 0);

    vec b{blank, blank, qnan};
    EXPECT_EQ(printed([&] { mimeanrms3(b, 0, 3, lo_blank, hi_blank, mean, rms, flag); }),
              "meanRMS3: Only blanked data !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(rms, 0);

    vec one{blank, 7.5, blank};
    flag = 0;
    mimeanrms3(one, 0, 3, lo_blank, hi_blank, mean, rms, flag);
    EXPECT_EQ(mean, 7.5);
    EXPECT_EQ(rms, 0);
    EXPECT_EQ(flag, 0);

    std::int64_t count = -1;
    mimeanrms4(x, 1, 3, lo_blank, hi_blank, mean, rms, count, flag);
    EXPECT_EQ(mean, 3);
    EXPECT_EQ(rms, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(printed([&] { mimeanrms4(b, 0, 3, lo_blank, hi_blank, mean, rms, count, flag); }), "");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(count, 0);

    // 4-byte: the sum rounded to 4 bytes after each addition.
    std::vector<float> f{1.0e8f, 1.0f, 1.0f, float(blank)};
    float fm = 0, fr = 5;
    flag = 0;
    mimeanrms34(f, 0, 4, float(lo_blank), float(hi_blank), fm, fr, flag);
    EXPECT_EQ(fm, 1.0e8f / 3.0f);  // 1e8 + 1 + 1 stays 1e8 in 4 bytes
    std::vector<float> fb{float(blank)};
    EXPECT_EQ(printed([&] { mimeanrms34(fb, 0, 1, float(lo_blank), float(hi_blank), fm, fr, flag); }),
              "meanRMS34: Only blanked data !\n");
    EXPECT_EQ(fm, 0.0f);
}

TEST_F(NumericsTest, WindowedMeans) {
    vec x{blank, 2, 4, blank};
    double mean = 9;
    std::int64_t count = -1;
    int flag = 0;
    mimean4(x, 1, 1, lo_blank, hi_blank, mean, count, flag);
    EXPECT_EQ(mean, 2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag, 0);
    mimean4(x, 0, 1, lo_blank, hi_blank, mean, count, flag);
    EXPECT_EQ(mean, blank);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(flag, 2);
    flag = 0;
    mimean3(x, 0, 4, lo_blank, hi_blank, mean, flag);
    EXPECT_EQ(mean, 3);
    EXPECT_EQ(printed([&] { mimean3(x, 3, 1, lo_blank, hi_blank, mean, flag); }), "");
    EXPECT_EQ(flag, 2);

    open_mes();
    flag = 0;
    const std::string out = printed([&] { mimean4(x, 0, 0, lo_blank, hi_blank, mean, count, flag); });
    EXPECT_EQ(out.substr(0, 18), "mean4: # of data =");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(count, 0);
    vec b{blank, blank};
    flag = 0;
    mean = 5;
    EXPECT_EQ(printed([&] { mimean3(b, 0, 2, lo_blank, hi_blank, mean, flag); }), "");
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(mean, 0);
    flag = 0;
    EXPECT_EQ(printed([&] { mimean4(b, 0, 2, lo_blank, hi_blank, mean, count, flag); }), "mean4: Only blanked data !\n");
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(mes_text(), out + "mean4: Only blanked data !\n");
}

TEST_F(NumericsTest, PlainMeansAndTheirChecks) {
    vec x{1, 2, 3, 4};
    double mean = 0, rms = 0;
    mimean0(x, 2, 1, mean);
    EXPECT_EQ(mean, 3);
    mimean0(x, 0, 4, mean);
    EXPECT_EQ(mean, 2.5);
    mimean0(x, 0, 0, mean);
    EXPECT_TRUE(std::isnan(mean));

    int flag = 0;
    open_mes();
    std::string out = printed([&] { mimean1(x, 2, 3, mean, flag); });
    EXPECT_EQ(out.substr(0, 26), "mean1: Dimensions ERROR !\n");
    EXPECT_NE(out.find("      available"), std::string::npos);
    EXPECT_NE(out.find(" required"), std::string::npos);
    EXPECT_EQ(flag, 1);
    flag = 0;
    EXPECT_EQ(printed([&] { mimean1(x, 0, 0, mean, flag); }), "mean1: ERROR ! nDat =  0\n");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(mes_text(), out + "mean1: ERROR ! nDat =  0\n");

    flag = 0;
    mimeanrms2(x, 1, 2, mean, rms, flag);
    EXPECT_EQ(mean, 2.5);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(0.5));
    out = printed([&] { mimeanrms2(x, 1, 0, mean, rms, flag); });
    EXPECT_EQ(out.substr(0, 18), "meanRMS2: ERROR !\n");
    EXPECT_NE(out.find("         # of data ="), std::string::npos);
    EXPECT_EQ(printed([&] { mimeanrms1(x, -1, mean, rms, flag); }).substr(0, 18), "meanRMS1: ERROR !\n");
    mimeanrms1(x, 1, mean, rms, flag);
    EXPECT_EQ(mean, 1);
    EXPECT_EQ(rms, 0);
    mimeanrms0(x, 0, mean, rms);
    EXPECT_EQ(mean, 0);
    mimeanrms0(x, 4, mean, rms);
    EXPECT_EQ(mean, 2.5);
}

TEST_F(NumericsTest, ResidualRms) {
    vec x{1, 2, 3}, y{3, 5.5, 7};  // residuals about 1 + 2x: 0, 0.5, 0
    double rms = 9, mean = 0;
    mimeanrms1su1(x, y, 3, 1, 2, rms);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(0.25 / 2));
    mimeanrms1su1(x, y, 1, 1, 2, rms);
    EXPECT_EQ(rms, 0);
    mimeanrms1su2(x, y, 3, 2, mean, rms);
    EXPECT_DOUBLE_EQ(mean, 3.5 / 3);  // y - 2x: 1, 1.5, 1
    mimeanrms1su2(x, y, 0, 2, mean, rms);
    EXPECT_EQ(mean, 3);
    EXPECT_EQ(rms, 0);
}

TEST_F(NumericsTest, WeightedMeans) {
    vec x{2, 4}, w{1, 1};
    double r = 0;
    mcmeanw(x, w, 2, 3, -1, r);
    EXPECT_EQ(r, -1);
    mcmeanw(x, w, 2, 2, -1, r);
    EXPECT_EQ(r, 3);
    mcmeanw(x, w, 0, 0, -1, r);  // no weight at all: the default, not 0 / 0
    EXPECT_EQ(r, -1);

    vec xs{5, 1, 3}, ws{1, 1, 1};
    mcmeanw2(xs, ws, 3, 2, 0, -1, r);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(xs, (vec{1, 3, 5}));
    EXPECT_EQ(ws, (vec{1, 1, 1}));
    vec x1{6}, w1{2};
    mcmeanw2(x1, w1, 1, 5, 1, -1, r);
    EXPECT_EQ(r, 3);
    mcmeanw2(x1, w1, 1, 5, 3, -1, r);
    EXPECT_EQ(r, -1);
    vec x3{5, 1, 3}, w3{1, 2, 3};
    mcmeanw2(x3, w3, 3, 0, 0, -1, r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(w3, (vec{2, 3, 1}));
}
