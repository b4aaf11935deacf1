// Spectral windows and channels.
#include <gtest/gtest.h>

#include "atmosphere/model/ATMSpectralGrid.h"
#include "test_support.h"

using namespace atm;

TEST(SpectralGrid, SingleFrequency) {
    const SpectralGrid g(Frequency(230, "GHz"));
    EXPECT_EQ(g.getNumSpectralWindow(), 1u);
    EXPECT_EQ(g.getChanFreq(0).get(), 2.3e11);
    EXPECT_EQ(g.getRefChan(), 0);
    EXPECT_EQ(g.getChanSep().get(), 0.0);
    EXPECT_EQ(g.getLoFrequency(), 2.3e11);
    EXPECT_FALSE(g.isRegular());
    EXPECT_EQ(g.getChanNum(1.0), 1.0);
    EXPECT_EQ(g.getBandwidth().get(), 0.0);
}

TEST(SpectralGrid, RegularAndListWindows) {
    SpectralGrid g(4, 2, Frequency(100, "GHz"), Frequency(1, "GHz"));
    EXPECT_EQ(g.getSpectralWindow(0), (std::vector<double>{99e9, 100e9, 101e9, 102e9}));
    EXPECT_EQ(g.getMinFreq().get("GHz"), 99.0);
    EXPECT_EQ(g.getMaxFreq().get("GHz"), 102.0);
    EXPECT_DOUBLE_EQ(g.getChanNum(101.5e9), 1.5);
    const unsigned down = g.add(4, 2, Frequency(100, "GHz"), Frequency(-1, "GHz"));
    EXPECT_EQ(g.getSpectralWindow(down), (std::vector<double>{101e9, 100e9, 99e9, 98e9}));
    EXPECT_EQ(g.getMinFreq(down).get("GHz"), 98.0);
    EXPECT_EQ(g.getMaxFreq(down).get("GHz"), 101.0);
    EXPECT_EQ(g.firstChannel(down), 4u);
    EXPECT_EQ(g.getChanFreq(1, 0).get("GHz"), 101.0);
    EXPECT_EQ(g.getBandwidth(1).get("GHz"), 3.0);
    const double f[] = {1, 2, 4};
    const unsigned irr = g.add(3, 1.0, f, "GHz");
    EXPECT_FALSE(g.isRegular(irr));
    EXPECT_EQ(g.getRefChan(irr), 0);
    EXPECT_EQ(g.getRefFreq(irr).get(), 1e9);
    EXPECT_EQ(g.getMinFreq(irr).get("GHz"), 1.0);
    EXPECT_EQ(g.getMaxFreq(irr).get("GHz"), 4.0);
    EXPECT_EQ(g.getChanNum(irr, 3.9e9), 3.0);
    const unsigned hz = g.add(3, 1.0, f, "ghz");
    EXPECT_EQ(g.getMaxFreq(hz).get(), 4.0);
}

TEST(SpectralGrid, WrongWindowsAnswerNeutralValues) {
    const SpectralGrid g(std::vector<double>{1, 2}, "GHz");
    karven_test::CaptureStdout out;
    EXPECT_EQ(g.getNumChan(5), 0u);
    EXPECT_TRUE(g.isRegular(5));
    EXPECT_EQ(g.getChanSep(5).get(), 32767.0);
    EXPECT_EQ(out.take(), " SpectralGrid: ERROR: 5 is a wrong spectral window identifier\n"
                          " SpectralGrid: ERROR: 5 is a wrong spectral window identifier\n"
                          " SpectralGrid: ERROR: 5 is a wrong spectral window identifier\n");
}

TEST(SpectralGrid, SidebandPairsMirrorAboutTheLocalOscillator) {
    const SpectralGrid lsb(10, 5, Frequency(100, "GHz"), Frequency(0.1, "GHz"), Frequency(4, "GHz"), LSB, DSB);
    EXPECT_NEAR(lsb.getChanFreq(0, 0).get("GHz"), 99.6, 1e-9);
    EXPECT_NEAR(lsb.getChanFreq(0, 9).get("GHz"), 100.5, 1e-9);
    EXPECT_EQ(lsb.getLoFrequency(0), 104e9);
    EXPECT_EQ(lsb.getRefChan(1), 85);
    EXPECT_NEAR(lsb.getChanFreq(1, 0).get("GHz"), 108.4, 1e-9);
    EXPECT_NEAR(lsb.getChanFreq(1, 9).get("GHz"), 107.5, 1e-9);
    EXPECT_EQ(lsb.getAssocSpwId(0), std::vector<unsigned>{1});
    EXPECT_EQ(lsb.getAssocNature(0), std::vector<std::string>{"USB"});
    EXPECT_EQ(lsb.getAssocSpwId(1), std::vector<unsigned>{0});
    const auto sb = lsb.getSbChanFreq(0, 0, "GHz");
    ASSERT_EQ(sb.size(), 2u);
    EXPECT_NEAR(sb[1], 108.4, 1e-9);
    const SpectralGrid usb(10, 5, Frequency(100, "GHz"), Frequency(0.1, "GHz"), Frequency(4, "GHz"), USB, DSB);
    EXPECT_NEAR(usb.getChanFreq(0, 0).get("GHz"), 99.6, 1e-9);
    EXPECT_EQ(usb.getLoFrequency(1), 96e9);
    EXPECT_EQ(usb.getRefChan(1), -75);
    EXPECT_NEAR(usb.getChanFreq(1, 0).get("GHz"), 92.4, 1e-9);
    EXPECT_NEAR(usb.getChanFreq(1, 9).get("GHz"), 91.5, 1e-9);
}
