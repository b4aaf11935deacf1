// Number lists.
#include <gtest/gtest.h>

#include "interpreter/core/number_lists.h"
#include "test_support.h"

namespace {
std::vector<double> stepped(const char *text, bool &error) {
    zib_listr8 list;
    zib_parse_listr8("T", text, list, 40, error);
    std::vector<double> out;
    if (error) return out;
    int index = 0;
    double v = 0;
    bool end = false;
    for (list2(list, index, v, end); !end; list2(list, index, v, end)) out.push_back(v);
    return out;
}
std::vector<float> expanded(const char *text, int maximum, bool &error) {
    std::vector<float> v;
    int n = 0;
    zib_build_listr4(v, n, maximum, text, "T", error);
    v.resize(static_cast<std::size_t>(n));
    return v;
}
std::vector<std::int32_t> integers(const char *text, bool &error) {
    std::vector<std::int32_t> v;
    int n = 0;
    zib_build_listi4(v, n, 100, text, "T", error);
    v.resize(static_cast<std::size_t>(n));
    return v;
}
}  // namespace

TEST(NumberList, RealLists) {
    karven_test::CaptureStdout cap;
    bool e = false;
    EXPECT_EQ(stepped("1 TO 5", e), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stepped("5 to 1", e), std::vector<double>{});
    EXPECT_EQ(stepped("5 TO 1 BY -1", e), (std::vector<double>{5, 4, 3, 2, 1}));
    EXPECT_EQ(stepped("7", e), std::vector<double>{7});
    EXPECT_EQ(stepped("0", e), std::vector<double>{0});
    EXPECT_EQ(stepped("1 TO 3 BY 2 10", e), (std::vector<double>{1, 3, 10}));
    EXPECT_FALSE(e);
    // The tolerance of stepping against the plain expansion.
    EXPECT_EQ(stepped("0 TO 0.3 BY 0.1", e).size(), 4u);
    EXPECT_EQ(expanded("0 TO 0.3 BY 0.1", 100, e).size(), 3u);
    EXPECT_FALSE(e);
    cap.take();
}

TEST(NumberList, RealListErrors) {
    struct Case {
        const char *text, *message;
    } cases[] = {
        {"1 TO 2 BY 0", "E-T,  Invalid loop :"},
        {"1 TO", "E-T,  Incomplete list :"},
        {"1 TO 2 BY", "E-T,  Incomplete list :"},
        {"1 TO 2 BY 1e-20", "E-T,  Invalid loop (increment lower than precision):"},
        {"1 x", "E-T,  Syntax error in list :"},
        {"", "E-T,  Empty list"},
    };
    for (const Case &c : cases) {
        karven_test::CaptureStdout cap;
        bool e = false;
        stepped(c.text, e);
        const std::string out = cap.take();
        EXPECT_TRUE(e) << c.text;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.text << "\n" << out;
    }
}

TEST(NumberList, ExpansionLimits) {
    bool e = false;
    std::string text;
    for (int i = 1; i <= 41; ++i) text += std::to_string(i) + " ";
    karven_test::CaptureStdout cap;
    expanded(text.c_str(), 100, e);
    EXPECT_TRUE(e);
    EXPECT_NE(cap.take().find("E-T,  Too many loops (max 40 allowed)"), std::string::npos);
    e = false;
    EXPECT_EQ(expanded("1 TO 4", 4, e).size(), 4u);
    karven_test::CaptureStdout cap2;
    EXPECT_EQ(expanded("1 TO 5", 4, e).size(), 4u);
    EXPECT_FALSE(e);
    EXPECT_NE(cap2.take().find("W-T,  List too long, truncated to 4 values"), std::string::npos);
}

TEST(NumberList, IntegerLists) {
    bool e = false;
    EXPECT_EQ(integers("1 TO 10 BY 3 20", e), (std::vector<std::int32_t>{1, 4, 7, 10, 20}));
    EXPECT_EQ(integers("5 TO 1 BY -2", e), (std::vector<std::int32_t>{5, 3, 1}));
    EXPECT_FALSE(e);
    for (const char *bad : {"5 TO 1", "1 TO 2 BY 0"}) {
        karven_test::CaptureStdout cap;
        e = false;
        integers(bad, e);
        const std::string out = cap.take();
        EXPECT_TRUE(e) << bad;
        EXPECT_NE(out.find("E-T,  Invalid list :"), std::string::npos) << out;
    }
    karven_test::CaptureStdout cap;
    zib_listi4 l4;
    e = false;
    zib_parse_listi4("T", "1 TO 3000000000", l4, 15, e);
    cap.take();
    EXPECT_TRUE(e);
}
