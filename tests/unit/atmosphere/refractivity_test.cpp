// Line shapes, widths and the line sums of the refractivity.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere/model/ATMRefractiveIndex.h"

using atm::RefractiveIndex;

TEST(Refractivity, ShapesAndWidths) {
    const RefractiveIndex ri;
    const double nul = 100.0, g = 0.5;
    const auto f = ri.lineshape(nul, nul, g, 0.0);
    EXPECT_NEAR(f.real(), -(2 * nul) / (g * g + 4 * nul * nul), 1e-15);
    EXPECT_NEAR(f.imag(), 1 / g + g / (g * g + 4 * nul * nul), 1e-12);
    // A pressure width well above the Doppler width is returned as it is.
    EXPECT_DOUBLE_EQ(ri.linebroadening(100.0, 300.0, 1000.0, 28.0, 0.0025, 0.76), 0.0025 * 1000.0);
    const double gd = 4.3e-7 * 100.0 * std::sqrt(300.0 / 28.0);
    EXPECT_NEAR(ri.linebroadening(100.0, 300.0, 0.0, 28.0, 0.0025, 0.76), std::sqrt(0.6931) * gd, 1e-18);
    EXPECT_NEAR(ri.interf_o2(300.0, 500.0, 0.3, -0.1), 0.001 * 500.0 * 0.2, 1e-15);
}

TEST(Refractivity, NothingAbove999Point9GHz) {
    const RefractiveIndex ri;
    EXPECT_EQ(ri.mkSpecificRefractivity_hh16o(280, 800, 5, 1000.0), std::complex<double>(0, 0));
    EXPECT_EQ(ri.mkSpecificRefractivity_16o16o(280, 800, 5, 1000.0), std::complex<double>(0, 0));
    EXPECT_EQ(ri.mkSpecificRefractivity_n2o(280, 800, 1000.0), std::complex<double>(0, 0));
    EXPECT_NE(ri.mkSpecificRefractivity_hh16o(280, 800, 5, 999.9), std::complex<double>(0, 0));
}

TEST(Refractivity, SelectionOfCarbonMonoxideAndNitrousOxideLines) {
    const RefractiveIndex ri;
    // Below the bins that name a second line, line 1 alone contributes nothing.
    EXPECT_EQ(ri.mkSpecificRefractivity_co(280, 800, 111.9).imag(), 0.0);
    EXPECT_GT(ri.mkSpecificRefractivity_co(280, 800, 112.0).imag(), 0.0);
    EXPECT_EQ(ri.mkSpecificRefractivity_co(280, 200, 113.9).imag(), 0.0);
    EXPECT_GT(ri.mkSpecificRefractivity_co(280, 200, 114.0).imag(), 0.0);
    EXPECT_EQ(ri.mkSpecificRefractivity_n2o(280, 800, 21.9).imag(), 0.0);
    EXPECT_GT(ri.mkSpecificRefractivity_n2o(280, 800, 22.0).imag(), 0.0);
    EXPECT_EQ(ri.mkSpecificRefractivity_n2o(280, 200, 23.9).imag(), 0.0);
    EXPECT_GT(ri.mkSpecificRefractivity_n2o(280, 200, 24.0).imag(), 0.0);
}

TEST(Refractivity, OxygenBandAndLineMixing) {
    const RefractiveIndex ri;
    // At 118 GHz the 60-GHz band lies more than 50 GHz away from its first
    // line's side: the sum is over lines 38 to 41, so the band's mixing
    // coefficients do not enter; at 60 GHz they do.
    const double t = 280, p = 1013, e = 0;
    const auto at118 = ri.mkSpecificRefractivity_16o16o(t, p, e, 118.0);
    EXPECT_GT(at118.imag(), 0.0);
    EXPECT_GT(ri.mkSpecificRefractivity_16o16o(t, p, e, 118.75).imag(), at118.imag());
    EXPECT_GT(ri.mkSpecificRefractivity_16o16o(t, p, e, 60.0).imag(),
              10.0 * ri.mkSpecificRefractivity_16o16o(t, p, e, 90.0).imag());
}

TEST(Refractivity, DryAirAndWaterVapourOfALayer) {
    const RefractiveIndex ri;
    EXPECT_EQ(ri.getRefractivity_h2o(280, 800, 0, 230), std::complex<double>(0, 0));
    EXPECT_EQ(ri.mkSpecificRefractivity_cnth2o(280, 800, 0, 230), std::complex<double>(0, 0));
    EXPECT_NE(ri.mkSpecificRefractivity_hh16o(280, 800, 0, 230), std::complex<double>(0, 0));
    // With e = 0 the dry continuum sees the full pressure.
    EXPECT_EQ(ri.mkSpecificRefractivity_cntdry(280, 800, 0, 230), ri.mkSpecificRefractivity_cntdry(280, 800, 0.0, 230));
    EXPECT_GT(ri.mkSpecificRefractivity_cntdry(280, 800, 0, 230).imag(),
              ri.mkSpecificRefractivity_cntdry(280, 800, 10, 230).imag());
    // Where the excited states are negligible, the main isotopologues dominate.
    const double T = 150.0;
    const auto o2 = ri.getRefractivity_o2(T, 800, 0, 118.75);
    const double N = 0.2092 * 800 * 100 / (1.380662e-23 * T);
    EXPECT_NEAR(o2.imag() / (N * 0.9951622 * ri.mkSpecificRefractivity_16o16o(T, 800, 0, 118.75).imag()), 1.0, 1e-3);
}
