// COMPUTE DATE, LINES and ZUN_DATE.
#include <filesystem>

#include "compute_fixture.h"
#include "test_support.h"

TEST_F(ComputeTest, LinesAndDateOfAFile) {
    karven_test::TempDir dir;
    const std::string path = (dir / "list").string(), list = "\"" + path + "\"";
    karven_test::write_file(path + ".dat", "! comment\nvalue\n   \n");
    define("INTEGER N SECONDS M[2,2]");
    define("LONG NANO[3]");
    define("REAL R");
    ASSERT_TRUE(run("COMPUTE N LINES " + list)) << heard_text();
    EXPECT_EQ(values<std::int32_t>("N")[0], 3);
    ASSERT_TRUE(run("COMPUTE N LINES " + list + " /BLANKING")) << heard_text();
    EXPECT_EQ(values<std::int32_t>("N")[0], 1);

    fill<std::int64_t>("NANO", {0, 7, 7});
    ASSERT_TRUE(run("COMPUTE NANO DATE " + list)) << heard_text();
    const auto nano = values<std::int64_t>("NANO");
    EXPECT_EQ(nano[1], 7);
    ASSERT_TRUE(run("COMPUTE SECONDS DATE " + list));
    EXPECT_EQ(values<std::int32_t>("SECONDS")[0], nano[0] / 1000000000);
    EXPECT_GT(nano[0], 0);

    EXPECT_FALSE(run("COMPUTE N DATE \"" + (dir / "notes").string() + "\""));
    EXPECT_TRUE(said("File " + (dir / "notes.dat").string() + " does not exist")) << heard_text();
    EXPECT_FALSE(run("COMPUTE R LINES " + list));
    EXPECT_TRUE(said("Variable must be Integer"));
    EXPECT_FALSE(run("COMPUTE M LINES " + list));
    EXPECT_TRUE(said("Invalid variable dimensions"));
    EXPECT_FALSE(run("COMPUTE NOPE LINES " + list));
    EXPECT_TRUE(said("Variable does not exist"));
}

TEST_F(ComputeTest, ZunDateConvertsBothWays) {
    bool error = false;
    zib_defvariable(20, "C20", true, error);
    zib_defvariable(8, "C8", true, error);
    ASSERT_FALSE(error);
    define("INTEGER DAY");
    define("LONG LDAY");
    define("REAL R");
    ASSERT_TRUE(run("COMPUTE DAY ZUN_DATE \"14-jul-2021\"")) << heard_text();
    const std::int32_t day = values<std::int32_t>("DAY")[0];
    ASSERT_TRUE(run("COMPUTE LDAY ZUN_DATE \"14-JUL-2021\""));
    EXPECT_EQ(values<std::int64_t>("LDAY")[0], day);
    std::memset(desc("C20").addr, ' ', 20);
    std::memset(desc("C8").addr, ' ', 8);
    ASSERT_TRUE(run("COMPUTE C20 ZUN_DATE " + std::to_string(day))) << heard_text();
    EXPECT_EQ(std::string(static_cast<const char *>(desc("C20").addr), 20), "14-JUL-2021         ");
    ASSERT_TRUE(run("COMPUTE C8 ZUN_DATE " + std::to_string(day)));
    EXPECT_EQ(std::string(static_cast<const char *>(desc("C8").addr), 8), "14-JUL-2");
    ASSERT_TRUE(run("COMPUTE DAY ZUN_DATE \"*\""));
    EXPECT_EQ(values<std::int32_t>("DAY")[0], 0);
    EXPECT_FALSE(run("COMPUTE DAY ZUN_DATE \"not a date\""));
    EXPECT_TRUE(said("Date conversion error"));
    EXPECT_FALSE(run("COMPUTE R ZUN_DATE \"*\""));
    EXPECT_TRUE(said("Output variable must be Integer or Character"));
}
