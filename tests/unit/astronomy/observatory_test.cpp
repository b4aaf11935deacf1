// Observatory selection by name and coordinates, and the default beams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astronomy/observatory.h"
#include "astronomy/state.h"
#include "system/message.h"

namespace {

std::vector<std::string> heard;

class SteloObservatory : public ::testing::Test {
protected:
    void SetUp() override {
        ast_state_reset();
        heard.clear();
        qmessage_set_listener_for_tests([](int, int kind, std::string_view, std::string_view text) {
            if (kind <= seve.i) heard.emplace_back(text);
        });
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        ast_state_reset();
    }
};

TEST_F(SteloObservatory, NamedSitesAndTheirFrequencies) {
    bool error = false;
    stelo_observatory_byname("VLT", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(ast_stelo.freq, 299792.458);
    EXPECT_EQ(heard.back(), "Frequency set to 299.792458 THz = 1 micron");
    EXPECT_NEAR(ast_stelo.lonlat[1], -24.625865833, 1e-6);
    stelo_observatory_byname("JCMT", error);
    EXPECT_EQ(ast_stelo.freq, 100.0);
    EXPECT_EQ(ast_stelo.slimit, 30.0);
    EXPECT_NEAR(ast_stelo.altitude, 4.111, 1e-12);
}

TEST_F(SteloObservatory, CoordinatesAndTheLatitudeLimit) {
    bool error = false;
    stelo_observatory_bychcoords("11:00:00", "45:00:00", 1.2, 30.0, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(ast_get(ast_stelo.obsname), "User defined");
    EXPECT_EQ(ast_stelo.lonlat[0], 11.0);
    EXPECT_EQ(ast_stelo.slimit, 30.0);
    stelo_observatory_bychcoords("11:00:00", "91:00:00", 2.0, 10.0, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(heard.back(), "Latitude must be < 90 degrees");
    EXPECT_EQ(ast_stelo.lonlat[1], 45.0); // unchanged
    EXPECT_EQ(ast_stelo.altitude, 1.2);
}

TEST_F(SteloObservatory, DefaultPrimaryBeams) {
    double beam = -1;
    do_tele_beam(beam, 0.0, 230.0, "SMA");
    EXPECT_NEAR(beam, 88.0 / 230.0 * 140.0, 1e-12);
    do_tele_beam(beam, 12.5, 230.0, "SMA");
    EXPECT_EQ(beam, 12.5);
    do_tele_beam(beam, 0.0, 100.0, "DURMONT");
    EXPECT_NEAR(beam, 23.98, 1e-12);
    do_tele_beam(beam, 0.0, 100.0, "EFFELSBERG");
    EXPECT_NEAR(beam, 9.46, 1e-12);
    do_tele_beam(beam, 0.0, 100.0, "GBT");
    EXPECT_EQ(beam, 0.0);
    EXPECT_EQ(heard.back(), "No default primary beam available for observatory GBT");
}

} // namespace
