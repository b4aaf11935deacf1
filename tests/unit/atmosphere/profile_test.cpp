// Atmosphere types and the layered profile.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere/model/ATMProfile.h"

using namespace atm;

namespace {
// A profile that shows its levels: layer i lies between levels i and i+1.
struct Levels : AtmProfile {
    using AtmProfile::AtmProfile;
    const std::vector<double> &thickness() const { return layerThickness; }
    const std::vector<double> &temperature() const { return layerTemperature; }
    const std::vector<double> &pressure() const { return layerPressure; }
};

Levels midlat(double p0, double top_km = 48.0) {
    return Levels(Length(2.0, "km"), Pressure(p0, "mb"), Temperature(280, "K"), -5.6, Humidity(20, "%"),
                  Length(2.0, "km"), Pressure(10, "mb"), 1.2, Length(top_km, "km"), midlatSummer);
}
} // namespace

TEST(AtmosphereTypes, Names) {
    EXPECT_EQ(AtmosphereType::name(0), "tropical");
    EXPECT_EQ(AtmosphereType::name(4), "subarcticWinter");
    EXPECT_EQ(AtmosphereType::name(5), "");
    EXPECT_EQ(AtmosphereType::name(midlatSummer), "midlatSummer");
    EXPECT_EQ(AtmType(tropical).getAtmosphereType(), "tropical");
}

TEST(Profile, PressureStepsGrowByTheFactorThenFollowTheUpperAirTable) {
    const Levels p = midlat(720.0);
    // Layer pressures are the geometric means of their levels: 720, 710, 698, 683.6, 666.32 mb.
    const double levels[] = {720.0, 710.0, 698.0, 683.6, 666.32};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p.pressure()[i], std::sqrt(levels[i] * levels[i + 1]), 1e-9) << i;
    // The first level at or below the switch pressure (198 mb) is replaced by
    // the table's level 1 (272.1 mb), 1 km above the base and 6.5 K cooler.
    std::size_t k = 0;
    double p_level = 720.0;
    while (p_level - 10.0 * std::pow(1.2, k) > 198.0) p_level -= 10.0 * std::pow(1.2, k++);
    const std::size_t base = k; // the level where the table starts
    EXPECT_NEAR(p.thickness()[base], 1000.0, 1e-6);
    EXPECT_NEAR(p.pressure()[base], std::sqrt(p_level * 272.1), 1e-6);
    EXPECT_NEAR(p.thickness()[base + 1], 1000.0, 1e-6);               // 235 mb, 2 km above the base
    EXPECT_NEAR(p.pressure()[base + 2], std::sqrt(235.0 * 183.3), 1e-9); // 183.3 mb, 3.625 km above
    EXPECT_NEAR(p.thickness()[base + 2], 1625.0, 1e-6);
    // Table temperatures 240.3, 233.8, 227.3 K above the base: layer means 6.5 K apart.
    EXPECT_NEAR(p.temperature()[base + 1] - p.temperature()[base], -6.5, 1e-9);
}

TEST(Profile, TopsAndMissingTypes) {
    // A top below the first level: no layer, no water.
    const Levels low = midlat(720.0, 2.01);
    EXPECT_EQ(low.getNumLayer(), 0u);
    EXPECT_EQ(low.getGroundWH2O().get(), 0.0);
    // A top above the upper-air table: the profile ends at its last level.
    const Levels high = midlat(720.0, 500.0);
    double z = 2.0;
    for (double t : high.thickness()) z += t / 1000.0;
    EXPECT_GT(high.getNumLayer(), 20u);
    EXPECT_LT(z, 100.0);
    // Without a type there is nothing to build from.
    AtmProfile none(5);
    EXPECT_FALSE(none.updateAtmProfile(Length(), Pressure(), Temperature(), 0.0, Humidity(), Length()));
    EXPECT_TRUE(none.updateAtmProfile(Length(1, "km"), Pressure(800, "mb"), Temperature(270, "K"), -6,
                                      Humidity(10, "%"), Length(2, "km")));
    EXPECT_EQ(none.getNumLayer(), 0u);
}

TEST(Profile, UpdateRebuildsOnlyOnAChange) {
    AtmProfile p(Length(2, "km"), Pressure(750, "mb"), Temperature(280, "K"), -5.6, Humidity(20, "%"),
                 Length(2, "km"), midlatSummer);
    const double w = p.getGroundWH2O().get();
    EXPECT_GT(w, 0.0);
    EXPECT_FALSE(p.updateAtmProfile(Length(2, "km"), Pressure(750, "mb"), Temperature(280, "K"), -5.6,
                                    Humidity(20, "%"), Length(2, "km")));
    EXPECT_TRUE(p.updateAtmProfile(Length(2, "km"), Pressure(750, "mb"), Temperature(280, "K"), -5.6,
                                   Humidity(40, "%"), Length(2, "km")));
    EXPECT_NEAR(p.getGroundWH2O().get() / w, 2.0, 0.1);
    EXPECT_TRUE(p.getLayersRebuilt());
    // No humidity, no water anywhere.
    EXPECT_TRUE(p.updateAtmProfile(Length(2, "km"), Pressure(750, "mb"), Temperature(280, "K"), -5.6,
                                   Humidity(0, "%"), Length(2, "km")));
    EXPECT_EQ(p.getGroundWH2O().get(), 0.0);
}

TEST(Profile, WaterVapourDensityAndItsInverse) {
    EXPECT_NEAR(AtmProfile::rwat(Temperature(273, "K"), Humidity(100, "%"), Pressure(500, "mb")).get("gm**-3"),
                6.105 * 216.502 / 273.0, 1e-9);
    const MassDensity d = AtmProfile::rwat(Temperature(293, "K"), Humidity(50, "%"), Pressure(1000, "mb"));
    EXPECT_NEAR(d.get("gm**-3"), 8.76938, 5e-5);
    EXPECT_NEAR(AtmProfile::rwat_inv(Temperature(293, "K"), d, Pressure(1000, "mb")).get("%"), 50.0, 1e-9);
    EXPECT_EQ(AtmProfile::rwat(Temperature(293, "K"), Humidity(0, "%"), Pressure(1000, "mb")).get(), 0.0);
}

TEST(Profile, ReferenceProfilesOfMinorGases) {
    const auto at0 = AtmProfile::st76(Length(0, "km"), 1);
    const double rho = 2.45e19 * 28.964 * 1e6 / 6.022045e23;
    EXPECT_NEAR(at0[0].get("cm**-3"), 0.02869 * 1e-12 * rho * 6.022045e23 / 28.964, 1e3);
    EXPECT_NEAR(at0[1].get("cm**-3") / at0[0].get("cm**-3"), 0.32 / 0.02869, 1e-9);
    EXPECT_GT(AtmProfile::st76(Length(119, "km"), 1)[2].get(), 0.0);
    for (double z : {120.0, 121.0, -0.1}) EXPECT_EQ(AtmProfile::st76(Length(z, "km"), 1)[0].get(), 0.0) << z;
}

TEST(Profile, FromLayerVectors) {
    const std::vector<Length> th{Length(100.0), Length(200.0), Length(300.0)};
    const std::vector<Pressure> p{Pressure(700, "mb"), Pressure(650, "mb")};
    const std::vector<Temperature> t(3, Temperature(270, "K"));
    EXPECT_EQ(AtmProfile(th, p, t, std::vector<MassDensity>(3)).getNumLayer(), 0u);
    const std::vector<Pressure> p3{Pressure(700, "mb"), Pressure(650, "mb"), Pressure(600, "mb")};
    const AtmProfile q(th, p3, t, std::vector<NumberDensity>(3, NumberDensity(6.023e26 / 18.0)));
    EXPECT_EQ(q.getNumLayer(), 3u);
    EXPECT_NEAR(q.getGroundWH2O().get("mm"), 600.0, 1e-9);
}
