// SHOW: the fixed layouts of the groups and of the limits table.
#include <algorithm>
#include <string>

#include "plotting_fixture.h"

namespace {

class ShowTest : public PlottingTest {
protected:
    // The lines SHOW printed (without the message prefix).
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const auto &m : messages_)
            if (m.rfind("R-SHOW,  ", 0) == 0) out.push_back(m.substr(9));
        return out;
    }
};

TEST_F(ShowTest, GroupLayouts) {
    ASSERT_TRUE(run("SET /DEFAULT"));
    messages_.clear();
    ASSERT_TRUE(run("SHOW VIEWPORT"));
    auto lines = shown();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Box Location               4.000    28.000     2.500    19.500");
    EXPECT_EQ(lines[1], "View Port                  0.133     0.933     0.119     0.929");
    messages_.clear();
    ASSERT_TRUE(run("SHOW AC"));
    ASSERT_TRUE(run("SHOW ACCURACY"));
    lines = shown();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0], "Accuracy                   0.010");
    messages_.clear();
    ASSERT_TRUE(run("SET BLANKING 0 -1"));
    ASSERT_TRUE(run("SHOW BLANKING"));
    ASSERT_TRUE(run("SET BLANKING -1000 0.5"));
    ASSERT_TRUE(run("SHOW BLANKING"));
    lines = shown();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Blanking                    TURNED OFF");
    EXPECT_EQ(lines[1], "Blanking value           -1000.    ");
    EXPECT_EQ(lines[2], "Blanking tolerance       0.5000    ");
    messages_.clear();
    ASSERT_TRUE(run("SHOW SEXAGESIMAL"));
    ASSERT_TRUE(run("SET SYSTEM EQUATORIAL"));
    ASSERT_TRUE(run("SHOW SYSTEM"));
    ASSERT_TRUE(run("SET COORDINATES CHARACTER 3"));
    ASSERT_TRUE(run("SHOW COORDINATES"));
    ASSERT_TRUE(run("SHOW TICK"));
    lines = shown();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "X labelling is              DECIMAL");
    EXPECT_EQ(lines[2], "System is                   EQUATORIAL 2000.0");
    EXPECT_EQ(lines[3], "Coordinate system           CHARACTER 3");
    EXPECT_EQ(lines[5], "Tick space                  X  Small    0.0000000        Big    0.0000000    ");
    messages_.clear();
    EXPECT_FALSE(run("SHOW A"));
    EXPECT_TRUE(said("E-SHOW,  Argument not understood: A               "));
}

TEST_F(ShowTest, PensAllAndTheLimits) {
    ASSERT_TRUE(run("PENCIL 3"));
    ASSERT_TRUE(run("SHOW PEN"));
    auto lines = shown();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], " PEN    Dashed    Weight    Colour");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.find("(Current pen)") != std::string::npos; }),
              1);
    EXPECT_EQ(lines[4].substr(0, 13), "   3        1");
    EXPECT_NE(lines[4].find("(Current pen)"), std::string::npos);
    messages_.clear();
    ASSERT_TRUE(run("LIMITS 0 10 0 100"));
    ASSERT_TRUE(run("SHOW"));
    lines = shown();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "        |---- Current X and Y ----|----------------- X and Y ranges ------------------");
    EXPECT_EQ(lines[2].substr(0, 9), "User    |");
    EXPECT_NE(lines[2].find("  10.00    "), std::string::npos);
    messages_.clear();
    ASSERT_TRUE(run("SHOW LIMITS DEGREES"));
    EXPECT_TRUE(said("W-SHOW,  No projection defined, default to user units"));
    messages_.clear();
    ASSERT_TRUE(run("SHOW ALL"));
    const auto all = shown().size();
    messages_.clear();
    ASSERT_TRUE(run("SHOW *"));
    EXPECT_EQ(shown().size(), all);
    EXPECT_GT(all, 40u);
}

} // namespace
