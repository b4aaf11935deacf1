// The time state: sidereal time, the frame matrices and the rise and set rule.
#include <gtest/gtest.h>

#include <cmath>

#include <erfa.h>

#include "astronomy/horizon.h"
#include "astronomy/state.h"
#include "astronomy/time_state.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "system/message.h"

namespace {

class SteloTimeState : public ::testing::Test {
protected:
    void SetUp() override {
        zib_vardict_reset_for_tests();
        zib_inivariable_capacity(1000);
        ast_state_reset();
        qmessage_set_listener_for_tests([](int, int, std::string_view, std::string_view) {});
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        ast_state_reset();
        zib_vardict_reset_for_tests();
    }
};

double element(const ast_matrix &m, int row, int column) {
    return m[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

TEST_F(SteloTimeState, SiderealTimeAndFrames) {
    ast_stelo.lonlat = {5.9, 44.6};
    bool error = false;
    do_stelo_time(2451545.0, 0.3, 64.184, error); // fails only in the Sun and Moon (no ephemeris)
    const auto &s = ast_stelo;
    EXPECT_EQ(s.jnow_utc, 2451545.0);
    EXPECT_NEAR((s.jnow_ut1 - s.jnow_utc) * 86400.0, 0.3, 1e-4); // the resolution of a Julian date
    EXPECT_EQ(s.d_tdt, 64.184);
    EXPECT_GE(s.lst, 0.0);
    EXPECT_LT(s.lst, 6.283185307179586);
    // Apparent sidereal time: GMST + equation of the equinoxes + longitude.
    const double expected = eraAnp(eraGmst82(s.jnow_ut1, 0.0) + eraEqeq94(2451545.0, 0.0) + 5.9 * M_PI / 180.0);
    EXPECT_NEAR(s.lst, expected, 2e-7);
    // Every matrix is a rotation, and the chain 0 -> 3 -> 2 is trfm_20.
    for (const ast_matrix *m : {&s.trfm_30, &s.trfm_43, &s.trfm_23, &s.trfm_20, &s.trfm_05})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double dot = 0.0;
                for (int k = 0; k < 3; ++k) dot += element(*m, i, k) * element(*m, j, k);
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
            }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += element(s.trfm_23, i, k) * element(s.trfm_30, k, j);
            EXPECT_NEAR(sum, element(s.trfm_20, i, j), 1e-12);
        }
    // The approximate Sun at J2000: about 1 AU away, near longitude 280 degrees.
    const double r = std::hypot(s.xsun_0[0], s.xsun_0[1], s.xsun_0[2]);
    EXPECT_NEAR(r, 1.47e8, 0.01e8);
    EXPECT_NEAR(std::atan2(s.xsun_0[1], s.xsun_0[0]) * 180.0 / M_PI + 360.0, 280.4, 0.5);
    EXPECT_TRUE(zib_varexist("SUNRISE"));
    EXPECT_TRUE(zib_varexist("SUNSET"));
}

TEST_F(SteloTimeState, RiseAndSetRule) {
    ast_stelo.lonlat = {0.0, 45.0};
    double rise = 0, set = 0;
    rise_set(1.0, 80.0 * M_PI / 180.0, 0.0, rise, set); // circumpolar
    EXPECT_EQ(rise, -3.141592653589793);
    EXPECT_EQ(set, 9.42477796076938);
    rise_set(1.0, -80.0 * M_PI / 180.0, 0.0, rise, set); // never rises
    EXPECT_EQ(rise, 9.42477796076938);
    EXPECT_EQ(set, -3.141592653589793);
    rise_set(1.0, 0.0, 0.0, rise, set); // on the equator: six hours either side
    EXPECT_NEAR(rise, 1.0 - M_PI / 2.0 + 2.0 * M_PI, 1e-12);
    EXPECT_NEAR(set, 1.0 + M_PI / 2.0, 1e-12);
}

TEST_F(SteloTimeState, SunriseKeepsThePositionState) {
    auto &s = ast_stelo;
    s.ra = 1.0;
    s.dec = 0.5;
    s.azimuth = 2.0;
    s.ra_old = 0.25;
    s.s_1 = {0.1, 0.2};
    bool error = false;
    sunrise(error);
    EXPECT_TRUE(error); // no ephemeris in this build
    EXPECT_EQ(s.ra, 1.0);
    EXPECT_EQ(s.dec, 0.5);
    EXPECT_EQ(s.azimuth, 2.0);
    EXPECT_EQ(s.ra_old, 0.25);
    EXPECT_EQ(s.s_1[1], 0.2);
}

} // namespace
