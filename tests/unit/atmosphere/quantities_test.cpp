// The physical quantities: unit texts, conversions and arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere/model/ATMAngle.h"
#include "atmosphere/model/ATMFrequency.h"
#include "atmosphere/model/ATMHumidity.h"
#include "atmosphere/model/ATMInverseLength.h"
#include "atmosphere/model/ATMLength.h"
#include "atmosphere/model/ATMMassDensity.h"
#include "atmosphere/model/ATMNumberDensity.h"
#include "atmosphere/model/ATMOpacity.h"
#include "atmosphere/model/ATMPercent.h"
#include "atmosphere/model/ATMPressure.h"
#include "atmosphere/model/ATMTemperature.h"

using namespace atm;

TEST(Quantities, UnitTextsAreExactAndUnknownMeansTheStoredUnit) {
    EXPECT_DOUBLE_EQ(Length(2.5, "km").get("m"), 2500.0);
    EXPECT_DOUBLE_EQ(Length(2.5, "Km").get(), 2.5);
    for (const char *u : {"GHZ", "GHz", "ghz"}) EXPECT_DOUBLE_EQ(Frequency(230, "GHz").get(u), 230.0);
    EXPECT_DOUBLE_EQ(Frequency(230, "thz").get(), 230.0);
    EXPECT_DOUBLE_EQ(Frequency(0.23, "THz").get("GHz"), 230.0);
    for (const char *u : {"mbar", "MBAR", "mb", "hPa"}) EXPECT_DOUBLE_EQ(Pressure(1013.25, u).get(), 101325.0);
    EXPECT_DOUBLE_EQ(Pressure(1, "atm").get("hpa"), 1013.25);
    EXPECT_DOUBLE_EQ(Pressure(1, "hpa").get(), 1.0);
    EXPECT_DOUBLE_EQ(Temperature(0, "C").get(), 273.16);
    EXPECT_NEAR(Temperature(273.16, "K").get("c"), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(Temperature(5, "mk").get(), 0.005);
    EXPECT_DOUBLE_EQ(Temperature(5, "mk").get("mk"), 0.005);
    EXPECT_DOUBLE_EQ(Temperature(5, "mk").get("mK"), 5.0);
    EXPECT_DOUBLE_EQ(InverseLength(1, "KM-1").get(), 0.001);
    EXPECT_DOUBLE_EQ(InverseLength(1, "KM-1").get("KM-1"), 1.0);
    EXPECT_DOUBLE_EQ(Angle(180, "deg").get(), 3.1415926);
    EXPECT_NEAR(Angle(180, "deg").get("DEG"), 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(Opacity(3, "dB").get(), 3.0);
    EXPECT_DOUBLE_EQ(Opacity(4.34294482, "db").get(), 1.0);
    EXPECT_DOUBLE_EQ(Percent(50, "%").get(), 0.5);
    EXPECT_DOUBLE_EQ(Percent(0.05, "x").get("%"), 5.0);
    EXPECT_DOUBLE_EQ(Humidity(50, "%").get(), 50.0);
    EXPECT_DOUBLE_EQ(Humidity(50, "xyz").get("%"), 50.0);
    EXPECT_DOUBLE_EQ(MassDensity(1, "g m**-3").get(), 0.001);
    EXPECT_DOUBLE_EQ(MassDensity(1, "gcm**-3").get("KGM**-3"), 1000.0);
    EXPECT_DOUBLE_EQ(NumberDensity(1, "cm**-3").get(), 1e6);
    EXPECT_DOUBLE_EQ(Length::sput(3, "mm"), 0.003);
    EXPECT_DOUBLE_EQ(Length::sget(3, "mm"), 3000.0);
}

TEST(Quantities, FormattedValuesAreWhole) {
    EXPECT_EQ(Length(1.5).get("anything", "mm"), "1500.000000 mm");
    const std::string big = Length(1e30).get("", "m");
    EXPECT_EQ(big.substr(big.size() - 9), ".000000 m");
    EXPECT_EQ(big.size(), 31u + 9u);
}

TEST(Quantities, ArithmeticAndComparisons) {
    const Length ten(10.0);
    EXPECT_DOUBLE_EQ((ten / 4u).get(), 2.5);
    EXPECT_DOUBLE_EQ((ten * 3).get(), 30.0);
    EXPECT_DOUBLE_EQ((ten * 0.5f).get(), 5.0);
    EXPECT_DOUBLE_EQ((Frequency(4294967295.0) / 4294967295u).get(), 1.0);
    EXPECT_DOUBLE_EQ((ten + Length(1.0) - Length(2.0)).get(), 9.0);
    EXPECT_TRUE(Length(1.0) < ten && ten > Length(1.0) && ten >= ten && ten <= ten && ten == ten);
    const Length nan(std::nan(""));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    Length l;
    EXPECT_EQ(l.get(), 0.0);
    l = 7.0;
    EXPECT_EQ(l.get(), 7.0);
}
