// Observatory table, sexagesimal strings and geodetic <-> geocentric
// conversions (checked against an independent geodesy implementation).
#include <gtest/gtest.h>

#include <cmath>
#include <erfa.h>
#include <string>

#include "imageio/wcs/wcs_observatory.h"
#include "system/text.h"
#include "wcs_messages.h"

namespace {

constexpr double pi = 3.141592653589793;

class WcsObservatory : public ::testing::Test {
protected:
    void TearDown() override { wcs_messages(); }
};

} // namespace

TEST_F(WcsObservatory, LookUpByTheFirstFourCharacters)
{
    const struct {
        const char *name;
        double lon, lat, altitude, limit;
        float diameter;
    } cases[] = {
        {"SARV", 5 + 54 / 60.0 + 28.5 / 3600, 44 + 38 / 60.0 + 2.0 / 3600, 2.56, 32, 15.0f},
        {"ULMO", 5 + 54 / 60.0 + 28.5 / 3600, 44 + 38 / 60.0 + 2.0 / 3600, 2.56, 32, 15.0f},
        {"VLA", -(107 + 37 / 60.0 + 6 / 3600.0), 34 + 4 / 60.0 + 42 / 3600.0, 2.124, 0, 25.0f},
        {"ALMA-ACA", -(67 + 45 / 60.0 + 11.6 / 3600), -(23 + 1 / 60.0 + 11.7 / 3600), 5, 0, 12.0f},
        {"ACA", -(67 + 45 / 60.0 + 11.6 / 3600), -(23 + 1 / 60.0 + 11.7 / 3600), 5, 0, 7.0f},
        {"GBT", -(79 + 50 / 60.0 + 23.406 / 3600), 38 + 25 / 60.0 + 59.236 / 3600, 0.80743, 0,
         100.0f},
        {"MEDI", 11 + 38 / 60.0 + 49 / 3600.0, 44 + 31 / 60.0 + 15 / 3600.0, 0.025, 30, 0.0f},
        {"YEBE", -(3 + 5 / 60.0 + 12.71 / 3600), 40 + 31 / 60.0 + 28.78 / 3600, 0.99, 2, 40.0f},
        {"FAST", 106 + 51 / 60.0 + 24.0 / 3600, 25 + 39 / 60.0 + 10.6 / 3600,
         static_cast<double>(1.1100287f), 5, 300.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double lonlat[2], altitude, limit;
        float diameter;
        bool error = false;
        qwcs_observatory_parameters(c.name, lonlat, altitude, limit, diameter, error);
        EXPECT_FALSE(error);
        EXPECT_NEAR(lonlat[0], c.lon, 1e-12);
        EXPECT_NEAR(lonlat[1], c.lat, 1e-12);
        EXPECT_EQ(altitude, c.altitude);
        EXPECT_EQ(limit, c.limit);
        EXPECT_EQ(diameter, c.diameter);
    }
}

TEST_F(WcsObservatory, UnknownNameIsAnError)
{
    double lonlat[2] = {7, 7}, altitude = 7, limit = 7;
    float diameter = 7;
    bool error = false;
    // Lower case and partial keys are not found.
    for (const char *name : {"vla", "GB", ""}) {
        error = false;
        wcs_messages_clear();
        qwcs_observatory_parameters(name, lonlat, altitude, limit, diameter, error);
        ASSERT_EQ(wcs_messages().size(), 1u);
        EXPECT_TRUE(error);
        // (The writer drops trailing blanks.)
        EXPECT_EQ(wcs_messages()[0].text, *name ? "Unknown telescope name " + std::string(name)
                                                : "Unknown telescope name");
        EXPECT_EQ(wcs_messages()[0].routine, "OBSERVATORY");
        EXPECT_EQ(wcs_messages()[0].kind, 2);
    }
    EXPECT_EQ(lonlat[0], 7);
    EXPECT_EQ(altitude, 7);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(diameter, 0);
}

TEST_F(WcsObservatory, SexagesimalStrings)
{
    const struct {
        const char *text;
        double value;
    } good[] = {
        {"-00:30:00", -0.5}, {"12:30", 12.5},           {"1.5", 1.5},
        {" -12:30:36 ", -12.51}, {"-3:05:12.71", -(3 + 5 / 60.0 + 12.71 / 3600)},
        {"0:0:36", 0.01},    {"+7:30", 7.5},            {"2d1", 20.0},
        {"-0:30", -0.5},
    };
    for (const auto &g : good) {
        SCOPED_TRACE(g.text);
        double v = 99;
        bool error = false;
        qwcs_sexa(g.text, v, error);
        EXPECT_FALSE(error);
        EXPECT_NEAR(v, g.value, 1e-13);
    }

    const struct {
        const char *text;
        const char *message; // nullptr: refused without a message
    } bad[] = {
        {"12:60:00", "Invalid minute field in 12:60:00"},
        {"12:-1", "Invalid minute field in 12:-1"},
        {"12:30:60", "Invalid second field in 12:30:60"},
        {"12::30", "Syntax error"},
        {":12", "Syntax error"},
        {"12:", "Syntax error"},
        {"12:30:", "Syntax error"},
        {"abc", nullptr},
        {"", nullptr},
        {"12:3x", nullptr},
        {"x:30", nullptr},
        {"1:2:y", nullptr},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.text);
        double v = 99;
        bool error = false;
        wcs_messages_clear();
        qwcs_sexa(b.text, v, error);
        wcs_messages();
        EXPECT_TRUE(error);
        EXPECT_EQ(v, 99);
        if (b.message) {
            ASSERT_EQ(wcs_messages().size(), 1u);
            EXPECT_EQ(wcs_messages()[0].text, b.message);
            EXPECT_EQ(wcs_messages()[0].routine, "SEXA");
        } else {
            EXPECT_TRUE(wcs_messages().empty());
        }
    }
    // The minute message quotes at most 64 characters of the string.
    const std::string long_text = "12:75:" + std::string(70, '1');
    double v;
    bool error = false;
    wcs_messages_clear();
    qwcs_sexa(long_text, v, error);
    ASSERT_EQ(wcs_messages().size(), 1u);
    EXPECT_EQ(wcs_messages()[0].text, "Invalid minute field in " + long_text.substr(0, 64));
}

TEST_F(WcsObservatory, GeodeticAndGeocentricAgreeWithReference)
{
    const double a = qwcs_earth_radius, f = qwcs_earth_flattening;
    const double points[][3] = {
        {0.1, 0.77, 2560.0}, {5.1, -0.4, 5000.0}, {2.0, 0.0, 0.0},
        {3.0, 1.55, -100.0}, {1.0, -1.5707, 12000.0}, {4.0, 0.3, 3.0e7},
    };
    for (const auto &p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1] << "," << p[2]);
        double xyz[3], ref[3];
        qwcs_lla2xyz(p, xyz, a, f);
        ASSERT_EQ(eraGd2gce(a, f, p[0], p[1], p[2], ref), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], ref[i], 1e-7);
        double lla[3];
        qwcs_xyz2lla(xyz, lla, a, f);
        double elong, phi, height;
        ASSERT_EQ(eraGc2gde(a, f, ref, &elong, &phi, &height), 0);
        EXPECT_NEAR(std::remainder(lla[0] - elong, 2 * pi), 0.0, 1e-13);
        EXPECT_GE(lla[0], 0.0);
        EXPECT_NEAR(lla[1], phi, 1e-11);
        EXPECT_NEAR(lla[2], height, 1e-6);
    }
    // On the rotation axis: a pole, at the polar radius.
    const double pole[3] = {0.0, 0.0, -6400000.0};
    double lla[3];
    qwcs_xyz2lla(pole, lla, a, f);
    EXPECT_EQ(lla[1], -pi / 2);
    EXPECT_NEAR(lla[2], 6400000.0 - a * (1 - f), 1e-6);
    for (double r : {1e-3, 1e-20, 1e-80}) {
        const double near_pole[3] = {r, 0.0, 6400000.0};
        qwcs_xyz2lla(near_pole, lla, a, f);
        EXPECT_NEAR(lla[1], pi / 2, 1e-12) << r;
        EXPECT_NEAR(lla[2], 6400000.0 - a * (1 - f), 1e-6) << r;
    }
}

TEST_F(WcsObservatory, SiteToGeocentricRoundTrip)
{
    // Degrees and kilometres in; radians and metres come back.
    const double sites[][3] = {{5.9079, 44.6339, 2.56}, {-67.7532, -23.0199, 5.0}, {0.0, 0.0, 0.0}};
    for (const auto &s : sites) {
        double xyz[3], lla[3];
        qwcs_lonlat2geo(s[0], s[1], s[2], xyz);
        qwcs_xyz2lla(xyz, lla, qwcs_earth_radius, qwcs_earth_flattening);
        double lon = lla[0] * 180 / pi;
        if (lon > 180)
            lon -= 360;
        EXPECT_NEAR(lon, s[0], 1e-10);
        EXPECT_NEAR(lla[1] * 180 / pi, s[1], 1e-10);
        EXPECT_NEAR(lla[2], s[2] * 1000, 1e-6);
    }
}

TEST_F(WcsObservatory, TelescopeEntryAndItsLine)
{
    vorlan_telescope entry;
    bool error = false;
    wcs_messages_clear();
    qwcs_observatory_telesco("KOLM-30M-TELESCOPE", entry, error);
    ASSERT_EQ(wcs_messages().size(), 1u);
    EXPECT_FALSE(error);
    EXPECT_EQ(entry.name, "KOLM-30M-TEL");
    EXPECT_NEAR(entry.lon, -(3 + 23 / 60.0 + 55.51 / 3600), 1e-12);
    EXPECT_EQ(entry.alt, 2850.0f);
    EXPECT_EQ(entry.diam, 30.0f);
    const std::string line = wcs_messages()[0].text;
    EXPECT_EQ(wcs_messages()[0].kind, 5);
    EXPECT_EQ(wcs_messages()[0].routine, "OBSERVATORY");
    EXPECT_EQ(line, "Tel: KOLM-30M-TEL -03:23:55.51   37:04:06.3 Alt.   2850.0 Diam   30.0");
    EXPECT_EQ(line.size(), 69u);
    EXPECT_EQ(line.substr(51, 6), "2850.0");
    EXPECT_EQ(line.substr(64, 5), " 30.0");

    // An unknown name leaves the default entry and sets the error.
    entry.diam = 5;
    wcs_messages_clear();
    qwcs_observatory_telesco("NOWHERE", entry, error);
    wcs_messages();
    EXPECT_TRUE(error);
    EXPECT_EQ(entry.diam, 0.0f);
    EXPECT_EQ(entry.name, "");

    // Fields too narrow for their numbers are starred; short names padded.
    vorlan_telescope far;
    far.name = "X";
    far.lon = 10.5;
    far.lat = -0.25;
    far.alt = 123456.0f;
    far.diam = 1000.0f;
    std::string text;
    qwcs_print_telescope(far, text);
    EXPECT_EQ(text, "Tel: X             10:30:00.00  -00:15:00.0 Alt.   ****** Diam  *****");
}

TEST_F(WcsObservatory, GeocentricToSexagesimalTexts)
{
    double xyz[3];
    qwcs_lonlat2geo(-67.7532, -23.0199, 5.0, xyz);
    std::string lon, lat;
    double height = 0;
    qwcs_geo2lonlat(xyz, lon, lat, height);
    std::string lon_ref, lat_ref;
    sexag(lon_ref, -67.7532 * pi / 180, 360);
    sexag(lat_ref, -23.0199 * pi / 180, 360);
    EXPECT_EQ(lon, lon_ref);
    EXPECT_EQ(lat, lat_ref);
    EXPECT_NEAR(height, 5000.0, 1e-6);
}
