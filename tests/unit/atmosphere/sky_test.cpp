// The refractive-index profile, the sky status and the retrievals.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere/model/ATMSkyStatus.h"
#include "test_support.h"

using namespace atm;

namespace {
AtmProfile site(double humidity = 20.0) {
    return AtmProfile(Length(2.5, "km"), Pressure(750, "mb"), Temperature(275, "K"), -5.6,
                      Humidity(humidity, "%"), Length(2, "km"), Pressure(10, "mb"), 1.2, Length(48, "km"),
                      midlatSummer);
}
} // namespace

TEST(RefractiveIndexProfile, ChannelsAndWindows) {
    RefractiveIndexProfile rip(Frequency(230, "GHz"), site());
    EXPECT_EQ(rip.getDryOpacity().get(), rip.getDryOpacity(0u).get());
    EXPECT_GT(rip.getDryOpacity().get(), 0.0);
    {
        karven_test::CaptureStdout out;
        EXPECT_EQ(rip.getDryOpacity(1u).get(), -999.0);
        EXPECT_EQ(rip.getNonDispersiveDryPathLength(1u).get(), -999.0);
        EXPECT_EQ(out.take(), std::string(2, ' ').substr(1) + "RefractiveIndexProfile: ERROR: Invalid channel frequency index\n" +
                                  " RefractiveIndexProfile: ERROR: Invalid channel frequency index\n");
    }
    const double old = rip.getH2OLinesOpacity().get();
    rip.add(2, 1, Frequency(345, "GHz"), Frequency(1, "GHz"));
    {
        karven_test::CaptureStdout out;
        EXPECT_GT(rip.getH2OLinesOpacity(1, 0).get(), old);
        EXPECT_EQ(out.take(), " RefractiveIndexProfile: Requested index in a new spectral window ==> update profile\n");
    }
    EXPECT_EQ(rip.getH2OLinesOpacity().get(), old);
    EXPECT_EQ(rip.getNumComputedChannels(), 3u);
    {
        karven_test::CaptureStdout out;
        EXPECT_EQ(rip.getWetOpacity(2, 0).get(), -999.0);
        EXPECT_EQ(rip.getWetOpacity(1, 2).get(), -999.0);
        EXPECT_EQ(out.take(), " RefractiveIndexProfile: ERROR: spectral window identifier out of range \n"
                              " RefractiveIndexProfile: ERROR: channel index out of range \n");
    }
    EXPECT_NEAR(rip.getAverageH2OLinesOpacity(0).get(), old, 1e-15);
    // Unchanged values: nothing recomputed; a new humidity: every channel.
    EXPECT_FALSE(rip.updateRefractiveIndexProfile(Length(2.5, "km"), Pressure(750, "mb"), Temperature(275, "K"),
                                                  -5.6, Humidity(20, "%"), Length(2, "km")));
    EXPECT_TRUE(rip.updateRefractiveIndexProfile(Length(2.5, "km"), Pressure(750, "mb"), Temperature(275, "K"),
                                                 -5.6, Humidity(40, "%"), Length(2, "km")));
    EXPECT_NEAR(rip.getH2OLinesOpacity().get() / old, 2.0, 0.2);
}

TEST(RefractiveIndexProfile, PathOfAPhaseDelay) {
    // 360 degrees at 299.792458 GHz is one wavelength, 1 mm.
    RefractiveIndexProfile rip(Frequency(299.792458, "GHz"), site());
    const Angle a = rip.getNonDispersiveDryPhaseDelay();
    const Length l = rip.getNonDispersiveDryPathLength();
    EXPECT_NEAR(l.get("mm"), a.get("deg") / 360.0, 1e-9);
}

TEST(SkyStatus, WaterColumnScalesTheWetQuantities) {
    const RefractiveIndexProfile rip(Frequency(230, "GHz"), site());
    const double own = rip.getGroundWH2O().get();
    SkyStatus none(rip);
    EXPECT_EQ(none.getUserWH2O().get("mm"), 1e-5);
    SkyStatus zero(rip, Length(0, "mm"));
    EXPECT_EQ(zero.getUserWH2O().get("mm"), 1e-5);
    SkyStatus half(rip, Length(own / 2));
    RefractiveIndexProfile copy(rip);
    EXPECT_NEAR(half.getH2OLinesOpacity(0).get(), copy.getH2OLinesOpacity().get() / 2, 1e-12);
    {
        karven_test::CaptureStdout out;
        EXPECT_EQ(half.getH2OLinesOpacity(3).get(), -999.0);
        EXPECT_EQ(half.getDispersivePhaseDelay(3).get(), 0.0);
        EXPECT_EQ(half.getDispersivePathLength(3).get(), 0.0);
        EXPECT_EQ(half.getAverageDispersivePhaseDelay(4).get("deg"), -999.0);
        EXPECT_EQ(half.getAverageNonDispersivePhaseDelay(4).get("deg"), 0.0);
        out.take();
    }
}

TEST(SkyStatus, RadiativeTransfer) {
    SkyStatus sky(RefractiveIndexProfile(Frequency(230, "GHz"), site()), Length(1, "mm"), 1.5);
    const double f = 1e-3 / sky.getGroundWH2O().get();
    EXPECT_DOUBLE_EQ(sky.RT(f, 1.0, 10.0, 1.5, 0, 0), sky.RT(f, 1.0, 300.0, 1.5, 0, 0));
    EXPECT_NEAR(sky.RT(f, 0.0, 123.0, 1.5, 0, 0), 123.0, 1e-9);
    const double tb = sky.getTebbSky(0, 0, Length(1, "mm"), 1.5, 1.0, Temperature(100, "K")).get();
    EXPECT_GT(tb, 10.0);
    EXPECT_LT(tb, 100.0);
    EXPECT_EQ(sky.getTebbSky(0, 0, Length(1, "mm"), 0.999, 1.0, Temperature(100, "K")).get(), -999.0);
    EXPECT_NE(sky.getTebbSky(0, 0, Length(1, "mm"), 1.0, 1.0, Temperature(350, "K")).get(), -999.0);
    EXPECT_EQ(sky.getTebbSky(0, 0, Length(1, "mm"), 1.0, 1.0, Temperature(350.001, "K")).get(), -999.0);
    EXPECT_NE(sky.getTebbSky(0, 0, Length(-1, "mm"), 1.0, 1.0, Temperature(100, "K")).get(), -999.0);
    EXPECT_EQ(sky.getAverageTebbSky(0, Length(-1, "mm"), 1.0, 1.0, Temperature(100, "K")).get(), -999.0);
    // Without any absorption the background shines through.
    const AtmProfile dry(std::vector<Length>{Length(1000.0)}, std::vector<Pressure>{Pressure(0.0)},
                         std::vector<Temperature>{Temperature(250, "K")}, std::vector<MassDensity>{MassDensity(0.0)});
    SkyStatus clear(RefractiveIndexProfile(Frequency(230, "GHz"), dry));
    EXPECT_NEAR(clear.RT(0.0, 1.0, 100.0, 1.0, 0, 0), 2.73, 1e-9);
}

TEST(SkyStatus, BrightnessFitSigma) {
    SpectralGrid grid(3, 1, Frequency(225, "GHz"), Frequency(5, "GHz"));
    SkyStatus sky(RefractiveIndexProfile(grid, site()), Length(1, "mm"));
    std::vector<Temperature> m;
    for (unsigned i = 0; i < 3; ++i) m.push_back(sky.getTebbSky(0, i, Length(1, "mm"), 1.0, 1.0, Temperature(100, "K")));
    m[0] = m[0] + Temperature(1.0);
    m[1] = Temperature(0.0);
    m[2] = m[2] - Temperature(2.0);
    EXPECT_NEAR(sky.getSigmaFit(0, m, Length(1, "mm"), 1.0, 1.0, Temperature(100, "K")).get("K"), std::sqrt(2.5), 1e-9);
    m.pop_back();
    EXPECT_EQ(sky.getSigmaFit(0, m, Length(1, "mm"), 1.0, 1.0, Temperature(100, "K")).get(), -999.0);
    EXPECT_EQ(sky.getSigmaTransmissionFit(0, {1, 1, 1}, 1.0, Frequency(300, "GHz"), Frequency(200, "GHz")), -999.0);
}

TEST(SkyStatus, RetrievesTheWaterColumnFromSyntheticBrightnesses) {
    SpectralGrid grid(8, 1, Frequency(180, "GHz"), Frequency(1, "GHz"));
    const RefractiveIndexProfile rip(grid, site());
    SkyStatus truth(rip, Length(1.7, "mm"), 1.2);
    std::vector<Temperature> measured;
    for (unsigned i = 0; i < 8; ++i)
        measured.push_back(truth.getTebbSky(0, i, Length(1.7, "mm"), 1.2, 0.95, Temperature(270, "K")));
    SkyStatus sky(rip, Length(0.8, "mm"), 1.2);
    const Length w = sky.WaterVaporRetrieval_fromTEBB(0u, measured, 1.2, 0.95, Temperature(270, "K"));
    EXPECT_NEAR(w.get("mm"), 1.7, 0.02);
    EXPECT_NEAR(sky.getUserWH2O().get("mm"), w.get("mm"), 1e-12);
    EXPECT_LT(sky.getBrightnessFitSigma().get("K"), 0.1);
    // Lists that do not fit together are refused without a run.
    measured.pop_back();
    EXPECT_EQ(sky.WaterVaporRetrieval_fromTEBB(0u, measured, 1.2, 0.95, Temperature(270, "K")).get("mm"), -999.0);
    // Transmission spectrum.
    std::vector<double> trans;
    SkyStatus t2(rip, Length(1.3, "mm"), 1.0);
    for (unsigned i = 0; i < 8; ++i)
        trans.push_back(std::exp(-(t2.getDryOpacity(0, i) + t2.getH2OLinesOpacity(i) + t2.getH2OContOpacity(i)).get()));
    SkyStatus fts(rip, Length(1.0, "mm"), 1.0);
    EXPECT_NEAR(fts.WaterVaporRetrieval_fromFTS(0, trans, Frequency(0, "GHz"), Frequency(1000, "GHz")).get("mm"), 1.3, 0.02);
}

TEST(SkyStatus, RadiometerRetrieval) {
    SpectralGrid grid(4, 1, Frequency(183.31 - 1.0, "GHz"), Frequency(0.1, "GHz"));
    grid.add(4, 1, Frequency(183.31 - 7.0, "GHz"), Frequency(0.1, "GHz"));
    const RefractiveIndexProfile rip(grid, site());
    SkyStatus truth(rip, Length(2.0, "mm"));
    const double el = 30.0;
    std::vector<Temperature> measured;
    for (unsigned s = 0; s < 2; ++s)
        measured.push_back(truth.getAverageTebbSky(s, Length(2.0, "mm"), 1.0 / std::sin(el * 3.1415926 / 180.0), 1.0,
                                                   Temperature(270, "K")));
    SkyStatus sky(rip, Length(1.0, "mm"));
    const WVRMeasurement r = sky.mkWaterVaporRetrieval_fromWVR(measured, {0, 1}, {1.0, 1.0},
                                                               {Percent(100, "%"), Percent(100, "%")},
                                                               Temperature(270, "K"), Angle(el, "deg"));
    EXPECT_NEAR(r.retrievedWaterVaporColumn.get("mm"), 2.0, 0.05);
    EXPECT_EQ(r.fittedSkyBrightness.size(), 2u);
    std::vector<WVRMeasurement> list(2);
    list[0].sigmaFittedSkyBrightness = Temperature(3, "K");
    list[1].sigmaFittedSkyBrightness = Temperature(4, "K");
    EXPECT_NEAR(sky.getWVRAverageSigmaTskyFit(list, 0, 2).get(), std::sqrt(12.5), 1e-12);
    EXPECT_EQ(sky.getWVRAverageSigmaTskyFit(list, 1, 0).get(), -999.0);
}

TEST(Radiometer, ListsFittedToTheChannels) {
    const WaterVaporRadiometer plain({0, 1, 2});
    EXPECT_EQ(plain.skyCoupling, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(plain.signalGain[2].get(), 0.5);
    EXPECT_EQ(plain.spilloverTemperature.get(), -999.0);
    EXPECT_EQ(WaterVaporRadiometer({0, 1, 2}, std::vector<double>{0.9}).skyCoupling, (std::vector<double>{0.9, 0.9, 0.9}));
    EXPECT_EQ(WaterVaporRadiometer({0, 1, 2}, std::vector<double>{0.9, 0.8, 0.7, 0.6}).skyCoupling,
              (std::vector<double>{0.9, 0.8, 0.7}));
    const WaterVaporRadiometer g({0, 1, 2}, std::vector<Percent>{Percent(60, "%"), Percent(40, "%")});
    EXPECT_EQ(g.signalGain[2].get(), 0.4);
    EXPECT_TRUE(g.skyCoupling.empty());
    EXPECT_EQ(WaterVaporRadiometer().spilloverTemperature.get(), 0.0);
    const WVRMeasurement m(Angle(30, "deg"), std::vector<Temperature>(4, Temperature(50, "K")));
    EXPECT_EQ(m.fittedSkyBrightness.size(), 4u);
    EXPECT_EQ(m.fittedSkyBrightness[3].get(), -999.0);
    EXPECT_EQ(m.retrievedWaterVaporColumn.get("mm"), -999.0);
    EXPECT_EQ(m.sigmaFittedSkyBrightness.get(), -999.0);
}
