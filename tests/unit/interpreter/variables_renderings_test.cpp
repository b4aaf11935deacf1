// Renderings of values and types used by the listings of variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/variables/commands.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/structures.h"
#include "test_support.h"

TEST(VarcmdFormat, GeneralRealRendering) {
    struct item {
        double v;
        int w, d;
        const char *text;
    } items[] = {
        {1.0, 14, 7, "  1.000000    "},
        {0.001, 14, 7, " 1.0000000E-03"},
        {0.5, 14, 7, " 0.5000000    "},
        {1e8, 14, 7, " 1.0000000E+08"},
        {0.0, 14, 7, "  0.000000    "},
        {-2.5, 14, 7, " -2.500000    "},
        {9.99999999, 14, 7, "  10.00000    "},
        {1e-120, 14, 7, " 1.0000000-120"},
        {0.1, 25, 18, " 0.100000000000000006    "},
        {-1e30, 8, 3, "********"},
        // As many integer digits as significant ones: the point stays; a text
        // that does not fit, a 0 before the point included, is all stars.
        {9999999.4, 14, 7, "  9999999.    "},
        {-54.8, 8, 3, "********"},
        {0.5, 8, 3, "********"},
    };
    for (const auto &i : items) EXPECT_EQ(varcmd_real(i.v, i.w, i.d), i.text) << i.v;
    EXPECT_EQ(varcmd_real_min(3.0, 7), "3.000000");
    EXPECT_EQ(varcmd_real_min(0.1, 16), "0.1000000000000000");
    EXPECT_EQ(varcmd_int(123456, 4), "****");
}

TEST(VarcmdFormat, PrintersFillTheirLines) {
    karven_test::CaptureStdout cap;
    std::int32_t i4[13];
    for (int i = 0; i < 13; ++i) i4[i] = i + 1;
    i4_type(13, i4);
    std::int32_t l4[30] = {};
    l4[0] = -1;
    l_type(30, l4);
    const unsigned char bytes[5] = {0x01, 0xAB, 0x00, 0xFF, 0x10};
    hex_type(5, bytes);
    const float c4[6] = {1, 2, 3, 4, 5, 6};
    c4_type(3, c4);
    i4_type(0, i4);
    const std::string out = cap.take();
    const std::string expected =
        "            1            2            3            4            5            6\n"
        "            7            8            9           10           11           12\n"
        "           13\n"
        " T F F F F F F F F F F F F F F F F F F F F F F F\n"
        " F F F F F F\n"
        "01AB00FF 10\n"
        " (   1.000000    ,   2.000000    ) (   3.000000    ,   4.000000    )\n"
        " (   5.000000    ,   6.000000    )\n";
    EXPECT_EQ(out, expected);
}

TEST(VarcmdFormat, TypeWords) {
    zib_vardict_reset_for_tests();
    zib_inivariable_capacity(100);
    bool error = false;
    zib_defvariable(zib_type_real, "A[3,4]", true, error);
    zib_defvariable(0, "S*12[10]", true, error);
    zib_defvariable(zib_type_long, "L", true, error);
    ASSERT_FALSE(error);
    zib_defstructure("H", true, error);
    zib_defstructure("T", true, error);
    zib_defvariable(zib_type_real, "M[256,256]", true, error);
    ASSERT_FALSE(error);
    // An image variable and its header structure (status positive).
    auto desc = [](const char *name) -> zib_vardesc & {
        zib_varkey key;
        key.set(name);
        return zib_vardict.dicvar[static_cast<std::size_t>(zib_findvar(key))].desc;
    };
    const int h_status = desc("H").status, m_status = desc("M").status;
    desc("H").status = 1;
    desc("M").status = 1;
    const std::pair<const char *, const char *> cases[] = {{"A", "REAL[3,4]"},         {"S", "CHARACTER*12[10]"},
                                                           {"L", "LONG"},              {"H", "(HEADER)"},
                                                           {"T", "(STRUCTURE)"},       {"M", "(IMAGE)REAL[256,256]"}};
    for (const auto &[name, words] : cases) {
        zib_varkey key;
        key.set(name);
        std::string text;
        zib_examine_strtype_byid(zib_findvar(key), text);
        EXPECT_EQ(text, words);
        // The same words by name, for the listings and the dialog help.
        std::string by_name = "old";
        bool err = false;
        zib_examine_strtype_byname(name, true, false, by_name, err);
        EXPECT_FALSE(err) << name;
        EXPECT_EQ(by_name, words);
    }
    desc("H").status = h_status; // the memory of M goes back with the reset
    desc("M").status = m_status;
    zib_vardict_reset_for_tests();
}

TEST(VarcmdFormat, TypeWordsByNameLookAtOneLevelOnly) {
    zib_vardict_reset_for_tests();
    zib_inivariable_capacity(100);
    std::vector<std::string> heard;
    var_set_message_tap([&](int, std::string_view, std::string_view text) { heard.emplace_back(text); });
    bool error = false;
    zib_vardict.var_level = 1;
    zib_defvariable(zib_type_dble, "LOC[2]", false, error);
    ASSERT_FALSE(error);
    std::string text;
    zib_examine_strtype_byname("LOC", false, true, text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(text, "DOUBLE[2]");
    zib_examine_strtype_byname("LOC", true, true, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, "");
    EXPECT_EQ(heard, std::vector<std::string>{"No such variable LOC"});
    error = false;
    zib_examine_strtype_byname("LOC", true, false, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(heard.size(), 1u);
    var_set_message_tap(nullptr);
    zib_vardict_reset_for_tests();
}

TEST(VarcmdFormat, LogicalsAsWordsKeepTheTextLength) {
    const zib_logical values[3] = {-1, 0, -1};
    std::string text(14, 'x');
    l_type_to_string(3, values, text);
    EXPECT_EQ(text, "YES NO YES    ");
    text.assign(8, 'x');
    l_type_to_string(3, values, text);
    EXPECT_EQ(text, "YES NO Y");
    text = "untouched";
    l_type_to_string(0, values, text);
    EXPECT_EQ(text, "untouched");
}
