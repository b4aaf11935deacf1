// The interpreter variables of the current data: the layouts, their order of failure, the
// antenna traces and the deletion.
#include <gtest/gtest.h>

#include "interpreter/core/dispatch.h"
#include "karven/buffers/data_variables.h"
#include "karven/core/data/buffers.h"
#include "data_fixture.h"

namespace {

struct DataVariablesTest : DataTest {
    karven_dasrg_t &rg = karven_dasrg;
    karven_dasts_t &ts = karven_dasts;

    // A map of 3 x 2 pixels, 1 plane, 2 receiver pixels.
    void map() {
        int error = 0;
        rg.nx = 3, rg.ny = 2, rg.nz = 1;
        karven_febe.nurps = 2;
        miallocrgs8(0, 12, error);
        for (int i = 0; i < 12; ++i) rg.rgs8[static_cast<std::size_t>(i)] = i;
    }
    std::int64_t dim(std::string_view name, int k) {
        zib_vardesc d;
        bool error = false;
        karven_test::CaptureStdout quiet;
        zib_variable_getdesc("TEST", name, false, d, error);
        return error ? -1 : d.dims[k];
    }
};

}  // namespace

TEST_F(DataVariablesTest, TheMapLayout) {
    map();
    karven_tdhea.nrtdformat = 0;
    int error = 0;
    midefvardat(1, error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(dim("rgData", 0), 3);
    EXPECT_EQ(dim("rgData", 3), 2);
    bool failed = false;
    {
        karven_test::CaptureStdout quiet;
        exec_string("LET rgData[2,1,1,2] 77", failed);
    }
    EXPECT_FALSE(failed);
    EXPECT_EQ(rg.rgs8[7], 77);
    {
        karven_test::CaptureStdout quiet;
        exec_string("LET nX 5", failed);
    }
    EXPECT_TRUE(failed);  // read-only
    EXPECT_EQ(rg.nx, 3);
    // Defined twice: the four counts are reported and nothing further is defined.
    EXPECT_EQ(output([&] { midefvarrg(rg.rgs8, rg.nx, rg.ny, rg.nz, karven_febe.nurps, error); }),
              "E-VARIABLE,  Variable nR already exists\ndefVarRG: Can't define the variable nR\n"
              "E-VARIABLE,  Variable nP already exists\ndefVarRG: Can't define the variable nP\n"
              "E-VARIABLE,  Variable nY already exists\ndefVarRG: Can't define the variable nY\n"
              "E-VARIABLE,  Variable nX already exists\ndefVarRG: Can't define the variable nX\n");
    EXPECT_EQ(error, 1);
    midelvardat();
    EXPECT_FALSE(variable_exists("rgData"));
    EXPECT_FALSE(variable_exists("nX"));
    EXPECT_EQ(output(midelvardat), "");
}

TEST_F(DataVariablesTest, AShapeBeyondTheArrayIsNotMapped) {
    map();
    rg.nx = 4;  // 4 x 2 x 1 x 2 values, the array holds 12
    int error = 0;
    EXPECT_EQ(output([&] { midefvarrg(rg.rgs8, rg.nx, rg.ny, rg.nz, karven_febe.nurps, error); }),
              "defVarRG: Can't define the variable rgData\n");
    EXPECT_EQ(error, 1);
    EXPECT_FALSE(variable_exists("rgData"));
}

TEST_F(DataVariablesTest, TimeSeriesWithTheirTraces) {
    int error = 0;
    karven_tdhea.nrtdformat = 3;
    karven_febe.nurps = 2;
    rg.nz = 1;
    ts.nxy = 4;
    mialloctss8(0, 8, error);
    for (auto q : {&karven_ts_x8, &karven_ts_y8}) karven_ts_allocate(*q, "t", 0, "f", false, 0, 8, error);
    for (auto q : {&karven_ts_st8, &karven_ts_az8, &karven_ts_el8, &karven_ts_mjd8})
        karven_ts_allocate(*q, "t", 0, "f", false, 0, 4, error);
    auto &a = karven_daps;
    a.nas = 0;
    a.naf = 3;
    a.aft.assign(3, 0.0);
    a.afel.assign(3, 0.0);
    a.aztrackflag.assign(3, 0);
    midefvardat(0, error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(dim("tsData", 0), 4);
    EXPECT_EQ(dim("tsData", 2), 2);
    EXPECT_EQ(dim("mjdData", 0), 4);
    EXPECT_EQ(dim("stData", 1), 1);
    EXPECT_FALSE(a.asvardef);
    EXPECT_TRUE(a.afvardef);
    EXPECT_TRUE(variable_exists("AFel"));
    EXPECT_TRUE(variable_exists("azTrackFlag"));
    EXPECT_FALSE(variable_exists("AFaz"));  // not allocated
    EXPECT_FALSE(variable_exists("nAS"));
    midelvardat();
    EXPECT_FALSE(a.afvardef);
    EXPECT_FALSE(variable_exists("nAF"));
    EXPECT_FALSE(variable_exists("tsData"));
}
