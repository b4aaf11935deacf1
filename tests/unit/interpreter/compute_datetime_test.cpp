// DATETIME through the command line and variable types, with the
// interpreter's own dictionary.
#include <gtest/gtest.h>

#include "interpreter/core/command_parser.h"
#include "interpreter/core/setup.h"
#include "interpreter/expressions/common.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/access.h"
#include "interpreter/variables/dictionary.h"
#include "system/dates.h"
#include "test_support.h"

class Interpreter : public ::testing::Test {
protected:
    void SetUp() override
    {
        zib_core_reset_for_tests();
        zib_vardict_reset_for_tests();
        zib_inivariable_capacity(200);
        expr_reset_for_tests();
        expr_capture_messages(&messages);
    }
    void TearDown() override
    {
        expr_capture_messages(nullptr);
        zib_vardict_reset_for_tests();
    }
    bool run(const std::string &command)
    {
        std::string line = command;
        int len = static_cast<int>(line.size());
        std::string cmd;
        bool error = false;
        zib_find(cmd, line, len, error);
        EXPECT_FALSE(error) << command;
        error = false;
        zib_datetime(std::string_view(line).substr(0, static_cast<std::size_t>(len)), error);
        return !error;
    }
    void define(int type, const char *name)
    {
        bool error = false;
        zib_defvariable(type, name, true, error);
        ASSERT_FALSE(error) << name;
    }
    std::int32_t inte(const char *name)
    {
        std::int32_t v = -1;
        bool error = false;
        zib_get_inte(name, v, error);
        EXPECT_FALSE(error);
        return v;
    }
    double dble(const char *name)
    {
        double v = -1;
        bool error = false;
        zib_get_dble(name, v, error);
        EXPECT_FALSE(error);
        return v;
    }
    std::string text(const char *name)
    {
        std::string t;
        int n = 0;
        bool error = false;
        zib_get_char(name, t, n, error);
        EXPECT_FALSE(error);
        return t.substr(0, static_cast<std::size_t>(n));
    }
    bool has_message(const std::string &t) const
    {
        for (const auto &m : messages)
            if (m.find(t) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> messages;
};

TEST_F(Interpreter, ComponentsFromMjdAndRollOver)
{
    define(-13, "Y");
    define(-13, "M");
    define(-13, "D");
    define(0, "S*40");
    define(-12, "X");
    ASSERT_TRUE(run("DATETIME /FROM MJD 60000 /TO Y YEAR M MONTH D DAY"));
    EXPECT_EQ(inte("Y"), 2023);
    EXPECT_EQ(inte("M"), 2);
    EXPECT_EQ(inte("D"), 25);
    ASSERT_TRUE(run("DATETIME /FROM YEAR 2020 MONTH 2 DAY 30 /TO S ISO"));
    EXPECT_EQ(text("S").substr(0, 10), "2020-03-01");
    ASSERT_TRUE(run("DATETIME /FROM HOUR 12 /TO X MJD"));
    double mjd1970 = 0;
    int status = 0;
    zun_gregorian2mjd(1970, 1, 1, mjd1970, status);
    EXPECT_DOUBLE_EQ(dble("X"), mjd1970 + 0.5);
    ASSERT_TRUE(run("DATETIME /FROM ISO \"2021-06-15T18:30:00.000\" /TO Y ZUN_DATE S SEXAGESIMAL"));
    EXPECT_EQ(text("S").substr(0, 8), "18:30:00");
    ASSERT_TRUE(run("DATETIME /FROM ZUN_DATE Y SEXAGESIMAL \"6:00:00\" /TO X RADIAN S DD-MMM-YYYY"));
    EXPECT_NEAR(dble("X"), M_PI / 2, 1e-9);
    EXPECT_EQ(text("S"), "15-JUN-2021");
}

TEST_F(Interpreter, TerminalOutputAndNow)
{
    ASSERT_TRUE(run("DATETIME /FROM NOW /TO * ISO * MJD"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 13), "R-DATETIME,  ");
    std::string today;
    zib_isodate(today);
    EXPECT_NE(messages[0].find(today.substr(0, 10)), std::string::npos) << messages[0];
    messages.clear();
    ASSERT_TRUE(run("DATETIME /FROM DAY NEXT /TO * ZUN_DATE"));
    int date = 0;
    zib_zundate(date);
    EXPECT_NE(messages[0].find(std::to_string(date + 1)), std::string::npos) << messages[0];
    messages.clear();
    ASSERT_TRUE(run("DATETIME /FROM MJD 60000 /TO"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Interpreter, Refusals)
{
    define(-13, "Y");
    define(0, "C*20");
    define(-12, "X");
    const struct {
        const char *command, *message;
    } cases[] = {
        {"DATETIME /FROM MJD 60000", "Options /FROM and /TO must be present"},
        {"DATETIME /FROM MJD 60000 YEAR 2020 /TO Y YEAR", "YEAR is specified twice"},
        {"DATETIME /FROM NOW DAY 3 /TO Y YEAR", "No more arguments allowed after keyword \"NOW\""},
        {"DATETIME /FROM YEAR 2020.5 /TO Y YEAR", "/FROM YEAR argument must be integer"},
        {"DATETIME /FROM ISO 3 /TO Y YEAR", "/FROM ISO argument must be a character string"},
        {"DATETIME /FROM MJD 60000 /TO 2*X MJD", "/TO MJD: scratch variables are not allowed"},
        {"DATETIME /FROM MJD 60000 /TO C YEAR", "/TO YEAR variable must be integer"},
        {"DATETIME /FROM MJD 60000 /TO Y ISO", "/TO ISO variable must be character string"},
        {"DATETIME /FROM ISO \"20X1-01-01T00:00:00\" /TO Y YEAR", "Read error for value \"20X1-01-01T00:00:00\""},
        {"DATETIME /FROM SEXAGESIMAL \"12:75\" /TO X MJD", "Invalid sexagesimal string \"12:75\""},
        {"DATETIME /FROM MONTH 13 /TO X MJD", "Error in year and/or month"},
    };
    for (const auto &c : cases) {
        messages.clear();
        EXPECT_FALSE(run(c.command)) << c.command;
        EXPECT_TRUE(has_message("E-DATETIME,  " + std::string(c.message))) << c.command;
    }
}

TEST_F(Interpreter, ArraysElementByElement)
{
    define(-12, "T[3]");
    define(0, "S*30[3]");
    define(0, "ONE*30");
    define(-13, "Z[3]");
    define(-13, "H[3]");
    bool error = false;
    const double mjds[3] = {60000, 60001.25, 60002.5};
    zib_variable_fillr8_1d("TEST", "T", mjds, 3, error);
    ASSERT_FALSE(error);
    ASSERT_TRUE(run("DATETIME /FROM MJD T /TO S ISO Z ZUN_DATE H HOUR"));
    EXPECT_EQ(text("S[2]").substr(0, 19), "2023-02-26T06:00:00");
    EXPECT_FALSE(run("DATETIME /FROM MJD T /TO ONE ISO"));
    EXPECT_TRUE(has_message("Input/output dimensions mismatch"));
    ASSERT_TRUE(run("DATETIME /FROM ZUN_DATE Z HOUR 6 /TO T MJD"));
    EXPECT_DOUBLE_EQ(dble("T[3]"), 60002.25);
}

TEST_F(Interpreter, TypeOfVariablesFromTheDictionary)
{
    define(-13, "K[4]");
    define(0, "TXT*12");
    int type = 0;
    bool readonly = true, error = false;
    zib_vtype("k", type, readonly, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(type, -13);
    EXPECT_FALSE(readonly);
    zib_vtype("TXT", type, readonly, error);
    EXPECT_EQ(type, 12);
    zib_vtype("NONE", type, readonly, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(messages.empty());
    error = false;
    zib_vtype("K[1,2]", type, readonly, error);
    EXPECT_TRUE(error);
}
