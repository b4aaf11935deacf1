// COMPUTE RANKORDER, GATHER, BTEST and IS_A_ZIB_VAR.
#include <cmath>
#include <limits>

#include "compute_fixture.h"

namespace {
const float nan4 = std::numeric_limits<float>::quiet_NaN();
}

TEST_F(ComputeTest, RankorderGivesTheSortingPermutation) {
    define("REAL X[3] R[3] R4[4]");
    define("DOUBLE D[3]");
    define("INTEGER I[3]");
    fill<float>("X", {30, 10, 20});
    ASSERT_TRUE(run("COMPUTE R RANKORDER X")) << heard_text();
    EXPECT_EQ(values<float>("R"), (std::vector<float>{2, 3, 1}));
    ASSERT_TRUE(run("COMPUTE D RANKORDER X"));
    EXPECT_EQ(values<double>("D"), (std::vector<double>{2, 3, 1}));
    // Negative integers are ordered as integers.
    fill<std::int32_t>("I", {-1, -3, 5});
    ASSERT_TRUE(run("COMPUTE R RANKORDER I")) << heard_text();
    EXPECT_EQ(values<float>("R"), (std::vector<float>{2, 1, 3}));

    EXPECT_FALSE(run("COMPUTE R4 RANKORDER X"));
    EXPECT_TRUE(said("Size do not match"));
    fill<float>("X", {1, nan4, 2});
    EXPECT_FALSE(run("COMPUTE R RANKORDER X"));
    EXPECT_TRUE(said("Array contains NaNQ(s)!")) << heard_text();
    EXPECT_EQ(values<float>("R"), (std::vector<float>{2, 1, 3}));
}

TEST_F(ComputeTest, GatherDefinesTheDistinctValues) {
    define("REAL X[6] NANS[2]");
    define("INTEGER I[5]");
    define("LOGICAL L[3]");
    fill<float>("X", {3, 1, 3, nan4, 1, 2});
    ASSERT_TRUE(run("COMPUTE G GATHER X")) << heard_text();
    zib_vardesc g = desc("G");
    EXPECT_EQ(g.type, zib_type_real);
    ASSERT_EQ(g.ndim, 1);
    EXPECT_EQ(g.dims[0], 3);
    EXPECT_EQ(values<float>("G"), (std::vector<float>{3, 1, 2}));
    EXPECT_FALSE(run("COMPUTE G GATHER X"));
    EXPECT_TRUE(said("Output Variable Already Exist"));
    // Negative integers and logical true are values, not NaNs.
    fill<std::int32_t>("I", {-1, 7, -1, -5, 7});
    ASSERT_TRUE(run("COMPUTE GI GATHER I")) << heard_text();
    EXPECT_EQ(values<std::int32_t>("GI"), (std::vector<std::int32_t>{-1, 7, -5}));
    fill<std::int32_t>("L", {-1, 0, -1});
    ASSERT_TRUE(run("COMPUTE GL GATHER L"));
    EXPECT_EQ(values<std::int32_t>("GL"), (std::vector<std::int32_t>{-1, 0}));
    // NaNs only: nothing defined, nothing said.
    fill<float>("NANS", {nan4, nan4});
    ASSERT_TRUE(run("COMPUTE GN GATHER NANS"));
    for (const auto &m : compute_test::heard) EXPECT_NE(m.kind, seve.e) << heard_text();
    zib_vardesc none;
    bool found = true;
    zib_descriptor("GN", none, found);
    EXPECT_FALSE(found);
}

TEST_F(ComputeTest, BtestTestsOneBitOrAll) {
    define("INTEGER I I10[10]");
    define("LONG L10[10]");
    define("LOGICAL B B32[32,10] B64[64,10] BAD[32,9] FLAT[10]");
    fill<std::int32_t>("I", {5});
    for (auto [bit, set] : {std::pair{1, true}, {2, false}, {3, true}}) {
        ASSERT_TRUE(run("COMPUTE B BTEST I " + std::to_string(bit))) << heard_text();
        EXPECT_EQ(static_cast<bool>(values<zib_logical>("B")[0]), set) << bit;
    }
    for (int bit : {0, 33}) {
        EXPECT_FALSE(run("COMPUTE B BTEST I " + std::to_string(bit)));
        EXPECT_TRUE(said("Bit number out of range"));
    }
    std::vector<std::int32_t> ints(10);
    for (int k = 0; k < 10; ++k) ints[k] = k - 5;
    fill<std::int32_t>("I10", ints);
    ASSERT_TRUE(run("COMPUTE B32 BTEST I10")) << heard_text();
    auto bits = values<zib_logical>("B32");
    EXPECT_TRUE(bits[0 * 32 + 31]);   // -5: sign bit
    EXPECT_FALSE(bits[6 * 32 + 31]);  // 1
    EXPECT_TRUE(bits[6 * 32 + 0]);
    std::vector<std::int64_t> longs(10, 1);
    longs[3] = -2;
    fill<std::int64_t>("L10", longs);
    ASSERT_TRUE(run("COMPUTE B64 BTEST L10"));
    bits = values<zib_logical>("B64");
    EXPECT_TRUE(bits[3 * 64 + 63]);
    EXPECT_FALSE(bits[3 * 64 + 0]);
    EXPECT_TRUE(bits[0]);

    EXPECT_FALSE(run("COMPUTE B32 BTEST L10"));
    EXPECT_TRUE(said("First dimension of output variable must be 64"));
    EXPECT_FALSE(run("COMPUTE BAD BTEST I10"));
    EXPECT_TRUE(said("Dimensions mismatch"));
    EXPECT_FALSE(run("COMPUTE FLAT BTEST I10"));
    EXPECT_TRUE(said("Output variable must be of rank 2"));
    EXPECT_FALSE(run("COMPUTE I BTEST I10 1"));
    EXPECT_TRUE(said("Output Variable must be logical"));
}

TEST_F(ComputeTest, BtestTakesFourCharacterStrings) {
    bool error = false;
    zib_defvariable(4, "C4", true, error);
    zib_defvariable(5, "C5", true, error);
    ASSERT_FALSE(error);
    define("LOGICAL B");
    std::memcpy(desc("C4").addr, "A   ", 4);
    ASSERT_TRUE(run("COMPUTE B BTEST C4 1")) << heard_text();  // 'A' is 0x41
    EXPECT_TRUE(values<zib_logical>("B")[0]);
    EXPECT_FALSE(run("COMPUTE B BTEST C5 1"));
    EXPECT_TRUE(said("Input Variable type is not supported"));
}

TEST_F(ComputeTest, IsAVarTellsWhetherANameIsAVariable) {
    define("REAL X[3]");
    define("INTEGER N");
    ASSERT_TRUE(run("COMPUTE OK IS_A_ZIB_VAR x")) << heard_text();
    EXPECT_TRUE(values<zib_logical>("OK")[0]);
    EXPECT_EQ(desc("OK").type, zib_type_logi);
    ASSERT_TRUE(run("COMPUTE OK IS_A_ZIB_VAR NOSUCH"));
    EXPECT_FALSE(values<zib_logical>("OK")[0]);
    ASSERT_TRUE(run("COMPUTE OK IS_A_ZIB_VAR X[2]"));
    EXPECT_TRUE(values<zib_logical>("OK")[0]);
    EXPECT_FALSE(run("COMPUTE N IS_A_ZIB_VAR X"));
    EXPECT_TRUE(said("Existing Output Variable is not Logical"));
}
