// Argument access: queries, getters, pre-processing, number formatting.
#include "core_fixture.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/references.h"

TEST_F(CoreTest, QueriesOfOptionsAndArguments) {
    ASSERT_TRUE(parse("exa a b /glob /page 3"));
    EXPECT_EQ(zib_narg(0), 2);
    EXPECT_EQ(zib_narg(1), 0);   // /GLOBAL given without arguments
    EXPECT_EQ(zib_narg(2), -1);  // /FUNCTION absent
    EXPECT_EQ(zib_narg(6), 1);   // /PAGE 3
    EXPECT_EQ(zib_narg(200), 0);
    EXPECT_TRUE(zib_present(1, 0));
    EXPECT_FALSE(zib_present(2, 0));
    EXPECT_FALSE(zib_present(0, 3));
    EXPECT_EQ(zib_nopt(), 7);
    EXPECT_EQ(zib_len(0, 0), 7);
    EXPECT_EQ(zib_start(6, 1), zib_end(6, 1));
}

TEST_F(CoreTest, TextGetters) {
    ASSERT_TRUE(parse("say \"Ab c\" \"x\"\"y\" mIx /format \"f\""));
    std::string t;
    int n = 0;
    bool error = false;
    zib_ch(line_, 0, 1, t, n, true, error);
    EXPECT_EQ(t, "Ab c");
    EXPECT_EQ(n, 4);
    zib_ch(line_, 0, 2, t, n, true, error);
    EXPECT_EQ(t, "x\"y");
    zib_st(line_, 0, 1, t, n, true, error);
    EXPECT_EQ(t, "\"Ab c\"");
    zib_ke(line_, 0, 1, t, n, true, error);
    EXPECT_EQ(t, "\"AB C\"");
    zib_ke(line_, 0, 3, t, n, true, error);
    EXPECT_EQ(t, "MIX");
    // Argument 0 is the word in full.
    zib_ch(line_, 1, 0, t, n, true, error);
    EXPECT_EQ(t, "/FORMAT");
    zib_ch(line_, 0, 0, t, n, true, error);
    EXPECT_EQ(t, "SAY");
    EXPECT_FALSE(error);
    // Too long for the caller's room.
    karven_test::CaptureStdout cap;
    zib_ch(line_, 0, 3, t, 2, n, true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(n, 2);
    EXPECT_NE(cap.take().find("E-ZIB_CHAR,  String 'mIx' too long for argument"), std::string::npos);
    error = false;
    zib_st(line_, 0, 3, t, 2, n, true, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(t, "mI");
}

TEST_F(CoreTest, AbsentOptionalArgumentKeepsTheDefault) {
    ASSERT_TRUE(parse("say"));
    std::string t = "default  ";
    int n = -5;
    bool error = false;
    zib_ch(line_, 0, 1, t, n, false, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(t, "default  ");
    EXPECT_EQ(n, 7);
    double v = 4.5;
    zib_r8(line_, 0, 1, v, false, error);
    EXPECT_DOUBLE_EQ(v, 4.5);
}

TEST_F(CoreTest, GetterErrors) {
    ASSERT_TRUE(parse("exa a /page"));
    struct Case {
        int option, argument;
        bool copy;
        const char *message;
    } cases[] = {
        {0, 2, false, "E-DECODE,  Missing argument number   2 of Command ZIB\\EXAMINE"},
        {6, 1, false, "E-DECODE,  Missing argument number   1 of Option PAGE"},
        {129, 0, false, "E-DECODE,  Option 129 or argument   0 out of bounds"},
        {0, 1, true, "E-DECODE,  You have overwritten the command line pointers"},
    };
    for (const Case &c : cases) {
        std::string copy = line_;
        std::string t;
        int n = 0;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_ch(c.copy ? copy : line_, c.option, c.argument, t, n, true, error);
        const std::string out = cap.take();
        EXPECT_TRUE(error) << c.message;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

TEST_F(CoreTest, NumericGetters) {
    ASSERT_TRUE(parse("say 2.5 -7 .true. '3' 70000 2*3"));
    double d = 0;
    float f = 0;
    std::int32_t i = 0;
    std::int16_t h = 0;
    bool l = false;
    bool error = false;
    zib_r8(line_, 0, 1, d, true, error);
    zib_r4(line_, 0, 1, f, true, error);
    zib_i4(line_, 0, 2, i, true, error);
    zib_l4(line_, 0, 3, l, true, error);
    EXPECT_FALSE(error);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(l);
    zib_r8(line_, 0, 4, d, true, error);  // a name in apostrophes is substituted first
    EXPECT_DOUBLE_EQ(d, 3);
    zib_i2(line_, 0, 5, h, true, error);  // low 16 bits
    EXPECT_EQ(h, static_cast<std::int16_t>(70000 & 0xFFFF));
    zib_r8(line_, 0, 6, d, true, error);  // an expression
    EXPECT_DOUBLE_EQ(d, 6);
    EXPECT_FALSE(error);
    // A failed evaluation leaves the value alone.
    karven_test::CaptureStdout cap;
    i = 11;
    zib_i4(line_, 0, 3, i, true, error);
    cap.take();
    EXPECT_TRUE(error);
    EXPECT_EQ(i, 11);
}

TEST(Formatting, DoubleToString) {
    struct Case {
        double v;
        const char *text;
    } cases[] = {
        {1e6, "1000000"},  {1234.5, "1.2345E+03"}, {0.001, "1.E-03"},     {0.05, "0.05"},
        {-0.5, "-0.5"},    {0, "0"},               {999.5, "999.5"},      {1.0 / 3, "0.33333333333333"},
        {2147483647.0, "2147483647"}, {2147483648.0, "2.147483648E+09"}, {9.99999999999999999, "10"},
        {1e-120, "1.E-120"},
    };
    for (const Case &c : cases) {
        std::string t;
        zib_dble_to_string(c.v, t);
        EXPECT_EQ(t, c.text) << c.v;
    }
    std::string t;
    // The precision setting wins over the value's own kind unless it is automatic.
    zib_real_to_string(0.1f, t);
    EXPECT_EQ(t, "0.10000000149012");
    zibprecis = 0;
    zib_real_to_string(0.1f, t);
    zibprecis = -12;
    EXPECT_EQ(t, "0.1");
    zib_logi_to_string(false, t);
    EXPECT_EQ(t, "NO");
    int kind = 0, len = 0;
    zib_spanum(t, 20, 5.0, 1, kind, len, 0, 0, 2);
    EXPECT_EQ(t, "5.");
    EXPECT_EQ(kind, 1);
    zib_spanum(t, 20, 5.0, -1, kind, len, 0, 0, 2);
    EXPECT_EQ(t, "5.E+00");
    karven_test::CaptureStdout cap;
    zib_spanum(t, 3, 123456.0, 0, kind, len, 0, 0, 9);
    EXPECT_EQ(t, "123");
    EXPECT_NE(cap.take().find("W-SPANUM,  String too short. Number has been truncated."), std::string::npos);
}

TEST_F(CoreTest, DescriptorGetter) {
    ASSERT_TRUE(parse("say 12 1.5 PI \"text\" 2*2"));
    zib_vardesc d;
    bool error = false;
    zib_de(line_, 0, 1, d, true, error);
    EXPECT_EQ(d.type, -19);
    EXPECT_EQ(*static_cast<const std::int64_t *>(d.addr), 12);
    zib_volatile(d);
    zib_de(line_, 0, 2, d, true, error);
    EXPECT_EQ(d.type, -12);
    EXPECT_DOUBLE_EQ(*static_cast<const double *>(d.addr), 1.5);
    zib_volatile(d);
    zib_de(line_, 0, 3, d, true, error);
    EXPECT_EQ(d.type, -12);
    std::string t;
    zib_var_to_string(d, t);
    EXPECT_EQ(t, "3.1415926535898");
    zib_volatile(d);
    zib_de(line_, 0, 4, d, true, error);
    EXPECT_EQ(d.type, 4);
    zib_var_to_string(d, t);
    EXPECT_EQ(t, "text");
    zib_volatile(d);
    zib_de(line_, 0, 5, d, true, error);
    EXPECT_EQ(d.type, -12);
    EXPECT_DOUBLE_EQ(*static_cast<const double *>(d.addr), 4);
    zib_volatile(d);
    EXPECT_FALSE(error);
}
