// Binned noise estimates of gridded data: bin geometry, the four estimators,
// the pixel loop and the STATISTICS /MODE MEDIAN option reader.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "interpreter/core/command_parser.h"
#include "karven/core/languages.h"
#include "karven/core/numerics/noise.h"
#include "karven_fixture.h"

namespace {

constexpr double blankv = -99999999.5, lo = blankv - 0.01, hi = blankv + 0.01;

struct NoiseTest : KarvenTest {
    // One pixel's map of nx x ny values after a header.
    static std::vector<double> map(int nx, int ny, double value, int head = 0) {
        return std::vector<double>(static_cast<std::size_t>(head + nx * ny), value);
    }
};

// The sample rms about the mean of the values.
double rms_about(const std::vector<double> &v, double m) {
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

} // namespace

TEST_F(NoiseTest, BinsLeaveTheHighEndColumnsUnused) {
    // 10 x 10 map, bins of 3: columns 1..9 only. A huge value in column 10
    // changes nothing.
    auto d = map(10, 10, 0.0);
    std::mt19937 g(1);
    std::normal_distribution<double> n(0, 1);
    for (auto &v : d) v = n(g);
    std::vector<double> work(9);
    int count = 0, flag = 0;
    double rms = 0, level = 0;
    mimedrmsrgbin(d, work, 0, 10, 10, 100, lo, hi, false, 0, 0, 3, 3, count, rms, level, flag);
    auto e = d;
    for (int j = 0; j < 10; ++j) e[static_cast<std::size_t>(j * 10 + 9)] = 1.0e6;
    int c2 = 0;
    double r2 = 0, l2 = 0;
    mimedrmsrgbin(e, work, 0, 10, 10, 100, lo, hi, false, 0, 0, 3, 3, c2, r2, l2, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(rms, r2);
    EXPECT_EQ(count, 9);
    // A bin size beyond the map is cut to the map: binx = 20 on 10 columns.
    std::vector<double> big(30);
    int c3 = 0;
    double r3 = 0, l3 = 0;
    mimedrmsrgbin(d, big, 0, 10, 10, 100, lo, hi, false, 0, 0, 20, 3, c3, r3, l3, flag);
    EXPECT_EQ(c3, 30);
}

TEST_F(NoiseTest, TheQuietestBinIsThePixelsNoise) {
    // Two bins of 2 x 2 side by side; the first holds a source.
    const std::vector<double> d{10, 20, 1, 2, 30, 40, 3, 5};  // rows of 4
    std::vector<double> work(4);
    int count = 0, flag = 0;
    double rms = 0, level = 0;
    mimedrmsrgbin(d, work, 0, 4, 2, 8, lo, hi, false, 0, 0, 2, 2, count, rms, level, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(count, 4);
    EXPECT_DOUBLE_EQ(level, 2.5);
    EXPECT_DOUBLE_EQ(rms, rms_about({1, 2, 3, 5}, 2.5));
    // Equal bins: count and level of the first.
    const std::vector<double> twin{1, 2, 11, 12, 3, 5, 13, 15};
    mimedrmsrgbin(twin, work, 0, 4, 2, 8, lo, hi, false, 0, 0, 2, 2, count, rms, level, flag);
    EXPECT_DOUBLE_EQ(level, 2.5);
}

TEST_F(NoiseTest, SamplesABinNeeds) {
    // 2 x 4 bins (8 samples): 2 counted suffice; 3 x 3 (9): 3 are needed.
    std::vector<double> d = map(4, 3, blankv);
    d[0] = 1;
    d[1] = 2;
    std::vector<double> work(9);
    int count = 0, flag = 0;
    double rms = 0, level = 0;
    mimedrmsrgbin(d, work, 0, 4, 2, 8, lo, hi, false, 0, 0, 4, 2, count, rms, level, flag);
    EXPECT_EQ(count, 2);
    std::vector<double> e = map(3, 3, blankv);
    e[0] = 1;
    e[1] = 2;
    count = 0;
    mimedrmsrgbin(e, work, 0, 3, 3, 9, lo, hi, false, 0, 0, 3, 3, count, rms, level, flag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rms, 1.0e38);
    // The lower side of the median: 3 samples and 2 at or below the median.
    e[2] = 4;
    mirmsnmergbin(e, work, 0, 3, 3, 9, lo, hi, false, 0, 0, 3, 3, count, rms, level, flag);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(level, 2);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(2.0 * 1.0 / 3.0));
    // Below zero: two negative values give no estimate in a bin.
    const std::vector<double> neg{-1, -2, 3, 4};
    count = 7;
    mirmsn0rgbin(neg, 0, 2, 2, 4, lo, hi, false, 0, 0, 2, 2, count, rms);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(rms, 1.0e38);
    const std::vector<double> neg3{-1, -2, -2, 4};
    mirmsn0rgbin(neg3, 0, 2, 2, 4, lo, hi, false, 0, 0, 2, 2, count, rms);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(2.0 * 9.0 / 5.0));
    // Unbinned: the count also when too small.
    mirmsn0rgbin(neg, 0, 2, 2, 4, lo, hi, false, 0, 0, 1, 1, count, rms);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rms, 1.0e38);
}

TEST_F(NoiseTest, GateAndOverflow) {
    const std::vector<double> d{1, 2, 3, 50, 4, 5};
    std::vector<double> work(6);
    int count = 0, flag = 0;
    double rms = 0, level = 0;
    mimedrmsrgbin(d, work, 0, 6, 1, 6, lo, hi, true, 0.5, 10, 1, 1, count, rms, level, flag);
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(level, 3);
    std::vector<double> small(3);
    karven_test::CaptureStdout cap;
    mimedrmsrgbin(d, small, 0, 6, 1, 6, lo, hi, false, 0, 0, 1, 1, count, rms, level, flag);
    EXPECT_EQ(cap.take(), "medRMSrgBin: MEDIAN buffer too small\n             Defined dim.            3\n");
    EXPECT_EQ(flag, 8);
}

TEST_F(NoiseTest, MeanWeightOfTheBestBin) {
    karven_rmspar.calcmeanrgw = true;
    const std::vector<double> d{10, 20, 1, 2, 30, 40, 3, 5};
    karven_grsw.grw8 = {1, 1, 4, 4, 1, 1, 16, 16};
    std::vector<double> work(4);
    int count = 0, flag = 0;
    double rms = 0, level = 0;
    {
        karven_test::CaptureStdout cap;
        mimedrmsrgbin(d, work, 0, 4, 2, 8, lo, hi, false, 0, 0, 2, 2, count, rms, level, flag);
        EXPECT_EQ(cap.take(), "medRMSrgBin: rgWeights not 1/rms^2\n");
        EXPECT_EQ(flag, 1);
    }
    karven_tdhea.nrwting = 9;
    flag = 0;
    mimedrmsrgbin(d, work, 0, 4, 2, 8, lo, hi, false, 0, 0, 2, 2, count, rms, level, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(karven_rmspar.meanrgw, (2 + 2 + 4 + 4) / 4.0);
    karven_test::CaptureStdout cap;
    mimedrmsrgbin(d, work, 0, 4, 2, 8, lo, hi, true, 0, 100, 2, 2, count, rms, level, flag);
    EXPECT_EQ(cap.take(), "medRMSrgBin: Not ready to calculate also meanRGW\n");
}

TEST_F(NoiseTest, PixelLoopStoresEachPixelsRms) {
    // Three pixels of 4 x 2 after a header of 2; pixel 2 is blanked.
    karven_febe.nurps = 3;
    karven_febe.nrrps[0] = 5;
    karven_febe.nrrps[1] = 7;
    karven_febe.nrrps[2] = 9;
    std::vector<double> d(2 + 3 * 8, 0.0);
    const double p1[] = {1, 2, 3, 5, 2, 4, 6, 8};
    for (int k = 0; k < 8; ++k) d[static_cast<std::size_t>(2 + k)] = p1[k];
    for (int k = 0; k < 8; ++k) d[static_cast<std::size_t>(10 + k)] = blankv;
    double rms = 0, level = 0;
    int flag = 0;
    karven_test::CaptureStdout cap;
    mimedrmsrg(d, 2, 4, 2, 8, lo, hi, 1, 1, false, 0, 0, 0, rms, level, flag);
    EXPECT_EQ(cap.take(), "miprrmsstwting: not available in this build\nmedRMSrg: No usable pixels !\n");
    EXPECT_EQ(flag, 2);
    EXPECT_DOUBLE_EQ(karven_febe.rprms[4], rms_about({1, 2, 3, 5, 2, 4, 6, 8}, 3.5));  // kept from pixel 1
    EXPECT_EQ(karven_febe.rprms[6], 0.0);
    // A flat pixel: no noise.
    for (int k = 0; k < 8; ++k) d[static_cast<std::size_t>(10 + k)] = 2.0;
    flag = 0;
    karven_test::CaptureStdout cap2;
    mirmsnmerg(d, 2, 4, 2, 8, lo, hi, 1, 1, false, 0, 0, 0, rms, level, flag);
    EXPECT_EQ(flag, 3);
    EXPECT_NE(cap2.take().find("rmsNmeRG: No noise in the data !"), std::string::npos);
}

TEST_F(NoiseTest, StatisticsModeMedianOptions) {
    load_karven();
    karven_dasrg.nx = 4;
    karven_dasrg.ny = 2;
    karven_dasrg.nprp = 8;
    karven_dasrg.dasrgs8 = {1, 2, 3, 5, 2, 4, 6, 8};
    karven_dasrg.rgs8 = karven_dasrg.dasrgs8;
    karven_dasrg.dimrg = 8;
    karven_febe.nurps = 1;
    karven_febe.nrrps[0] = 1;
    struct row {
        const char *line;
        int irg;
        const char *message;
        int flag, binx, biny, range;
        bool gate;
    };
    const row rows[] = {
        {"OLVU\\STATISTICS /MODE MEDIAN /BINS 4", 1, "", 0, 4, 4, 11, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /BINS 4 2", 1, "", 0, 4, 2, 11, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /BINS 0", 1, "medRMS: X Bin < 0 ?\n", 1, 0, 0, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /BINS 2 -1", 1, "medRMS: Y Bin < 0 ?\n", 1, 2, -1, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /BINS", 1, "medRMS: BIN size not defined !\n", 1, 0, 0, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /BINS 1 2 3", 1, "medRMS: Max. 2 arguments for /BIN\n", 1, 0, 0, 0, false},
        {"OLVU\\STATISTICS x /MODE MEDIAN", 1, "medRMS: No arguments for STATISTICS /MODE MEDIAN\n", 1, 0, 0, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /GATE", 1, "medRMS: GATE values not defined !\n", 1, 1, 1, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /SPECTRA", 1, "medRMS: Not finished\n", 1, 1, 1, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /SPECTRA 3", 1, "medRMS: No arguments for /SPECTRA\n", 1, 1, 1, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN", 0, "medRMS: Not finished\n", 1, 1, 1, 0, false},
        {"OLVU\\STATISTICS /MODE MEDIAN /GATE 0.1 20", 1, "", 0, 1, 1, 0, true},
    };
    for (const auto &r : rows) {
        karven_rmspar.statbinx = karven_rmspar.statbiny = 0;
        karven_rmspar.statnrrange = 0;
        parse(r.line);
        int flag = 0;
        karven_test::CaptureStdout cap;
        mimedrms(r.irg, 0, lo, hi, 0, line_, flag);
        std::string out = cap.take();
        const std::string skip = "miprrmsstwting: not available in this build\n";
        if (out.find(skip) == 0) out = out.substr(skip.size());
        EXPECT_EQ(out, r.message) << r.line;
        EXPECT_EQ(flag, r.flag) << r.line;
        if (r.message[0] != '\0' && r.binx == 0 && r.biny == 0) continue;
        EXPECT_EQ(karven_rmspar.statbinx, r.binx) << r.line;
        EXPECT_EQ(karven_rmspar.statbiny, r.biny) << r.line;
        EXPECT_EQ(karven_rmspar.statnrrange, r.range) << r.line;
        EXPECT_EQ(static_cast<bool>(karven_rmspar.statgate), r.gate) << r.line;
    }
    // A single gate value keeps the upper bound of the last gate.
    parse("OLVU\\STATISTICS /MODE MEDIAN /GATE 0.5");
    int flag = 0;
    karven_test::CaptureStdout cap;
    mimedrms(1, 0, lo, hi, 0, line_, flag);
    cap.take();
    EXPECT_EQ(karven_rmspar.statgatemn, 0.5);
    EXPECT_EQ(karven_rmspar.statgatemx, 20.0);
    EXPECT_TRUE(karven_rmspar.statgate);
    // The result of the first row: one bin of all 8 samples.
    parse("OLVU\\STATISTICS /MODE MEDIAN");
    flag = 0;
    karven_test::CaptureStdout cap2;
    mimedrms(1, 0, lo, hi, 0, line_, flag);
    cap2.take();
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(karven_rmspar.drms, rms_about({1, 2, 3, 5, 2, 4, 6, 8}, 3.5));
    EXPECT_DOUBLE_EQ(karven_rmspar.dmedian, 3.5);
    // No gridded data.
    karven_dasrg.dimrg = -1;
    flag = 0;
    karven_test::CaptureStdout cap3;
    mimedrms(1, 0, lo, hi, 0, line_, flag);
    EXPECT_EQ(cap3.take(), "medRMS: No RG defined !\n");
}

TEST_F(NoiseTest, HistogramEstimatorNeedsBinsAndItsHistogram) {
    const std::vector<double> d{1, 2, 3, 4};
    std::vector<double> hx(10), hy(10), work(4), w(5);
    double gmn = 0, gmx = 0, rms = 0, level = 0;
    int count = 0, flag = 0;
    karven_test::CaptureStdout cap;
    mirmsnpsrgbin(d, hx, hy, 10, work, 0, 2, 2, lo, hi, false, gmn, gmx, 0.5, 1, 1, count, rms, level, w, w, w, w, w,
                  flag);
    EXPECT_EQ(flag, 1);
    flag = 0;
    mirmsnpsrgbin(d, hx, hy, 10, work, 0, 2, 2, lo, hi, false, gmn, gmx, 0.5, 2, 2, count, rms, level, w, w, w, w, w,
                  flag);
    EXPECT_EQ(cap.take(), "rmsNpsRGbin: Not finished\nmicalcpsb: not available in this build\n");
    EXPECT_NE(flag, 0);
    EXPECT_EQ(gmn, 1);  // the bin's extremes became the histogram's range
    EXPECT_EQ(gmx, 4);
}
