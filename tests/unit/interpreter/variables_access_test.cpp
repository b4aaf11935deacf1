// Setting, filling and reading variables from code.
#include <cmath>
#include <cstring>
#include <limits>

#include "interpreter/variables/access.h"
#include "interpreter/variables/references.h"
#include "test_support.h"
#include "variables_fixture.h"

namespace {

using Access = VarTest;

TEST_F(Access, LetSetsGlobalScalars) {
    define(-11, "A");
    define(-13, "N");
    define(-19, "K");
    define(-14, "B");
    define(0, "C*5");
    bool error = true;
    zib_let_real("A", 1.5f, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(*static_cast<float *>(desc_of("A").addr), 1.5f);

    zib_let_inte("A", 3, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Variable type does not match declaration -13 -11A");

    zib_let_logi("B", true, error);
    EXPECT_EQ(*static_cast<std::int32_t *>(desc_of("B").addr), -1);

    const struct {
        double value;
        std::int32_t n;
        std::int64_t k;
    } autos[] = {{2.5, 3, 3}, {-2.5, -3, -3}, {7.0, 7, 7}};
    for (const auto &c : autos) {
        zib_let_auto("N", c.value, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(*static_cast<std::int32_t *>(desc_of("N").addr), c.n);
        zib_let_auto("K", c.value, error);
        EXPECT_EQ(*static_cast<std::int64_t *>(desc_of("K").addr), c.k);
    }
    zib_let_auto("A", 0.1, error);
    EXPECT_EQ(*static_cast<float *>(desc_of("A").addr), 0.1f);
    zib_let_auto("B", 1.0, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Variable type does not match declaration    0 -14B");

    zib_let_char("C", "ABC", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::string(static_cast<char *>(desc_of("C").addr), 5), "ABC  ");
    zib_let_char("C", "ABCDEFG", error);
    EXPECT_EQ(std::string(static_cast<char *>(desc_of("C").addr), 5), "ABCDE");
    zib_let_char("C[2:3]", "xy", error);
    EXPECT_EQ(std::string(static_cast<char *>(desc_of("C").addr), 5), "AxyDE");
}

// An automatic value out of an integer's range, or not a number, is refused
// and leaves the variable as it was.
TEST_F(Access, LetAutoGuardsIntegers) {
    define(-13, "N");
    define(-19, "K");
    bool error = false;
    zib_let_auto("N", 4.0, error);
    zib_let_auto("K", 4.0, error);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1.0e20, -3.0e9}) {
        karven_test::CaptureStdout capture;
        zib_let_auto("N", bad, error);
        EXPECT_TRUE(error) << bad;
        EXPECT_EQ(*static_cast<std::int32_t *>(desc_of("N").addr), 4);
        EXPECT_NE(capture.take().find("INTEGER*4"), std::string::npos);
    }
    zib_let_auto("K", 1.0e20, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(*static_cast<std::int64_t *>(desc_of("K").addr), 4);
}

TEST_F(Access, LetRefusals) {
    define(-11, "V[3]");
    define(-11, "M[2,2]");
    bool error = false;
    zib_enter_level(1);
    define(-11, "LOC", false);
    const struct {
        const char *name, *text;
    } cases[] = {
        {"LOC", "No such variable LOC"},
        {"V", "Cannot assign arrays"},
        {"M[1,]", "Trying to store in a scratch variable"},
        {"V[4]", "Index 4 exceed dimension #1 (3) of V"},
    };
    for (const auto &c : cases) {
        zib_let_real(c.name, 1.0f, error);
        EXPECT_TRUE(error) << c.name;
        EXPECT_EQ(last_text(), c.text);
    }
    zib_let_real("V[2]", 2.0f, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(static_cast<float *>(desc_of("V").addr)[1], 2.0f);
}

TEST_F(Access, GetScalars) {
    define(-12, "D");
    define(-13, "N");
    define(-11, "ARR[3]");
    define(0, "C*8");
    bool error = false;
    *static_cast<double *>(desc_of("D").addr) = 1.0e10;
    std::int32_t n = 0;
    {
        karven_test::CaptureStdout capture;
        zib_get_inte("D", n, error);
        EXPECT_TRUE(error);
        EXPECT_NE(capture.take().find("Float value is too large to accomodate in an INTEGER*4"), std::string::npos);
    }
    float r = 0;
    zib_get_real("ARR", r, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(messages.empty());
    zib_get_real("NOSUCH", r, error);
    EXPECT_TRUE(error);

    *static_cast<std::int32_t *>(desc_of("N").addr) = 7;
    std::int64_t raw = 0;
    int type = 0;
    zib_get_auto("N", &raw, type, error);
    EXPECT_EQ(type, -19);
    EXPECT_EQ(raw, 7);
    double dv = 0;
    zib_get_dble("N", dv, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(dv, 7.0);
    zib_logical l;
    zib_get_logi("N", l, error);
    EXPECT_EQ(l.value, 7);

    std::memcpy(desc_of("C").addr, "AB      ", 8);
    std::string text;
    int length = 0;
    zib_get_char("C", text, length, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(text, "AB      ");
    EXPECT_EQ(length, 2);
    zib_get_char("C", text, length, error, 1);
    EXPECT_EQ(text, "A");
    zib_get_char("D", text, length, error);
    EXPECT_TRUE(error);
}

TEST_F(Access, FillByNameAndDescriptor) {
    define(-11, "R[10]");
    bool error = false;
    zib_variable_filli4_0d("TEST", "R", 3, error);
    EXPECT_FALSE(error);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<float *>(desc_of("R").addr)[i], 3.0f);
    const std::int32_t four[4] = {1, 2, 3, 4};
    zib_variable_filli4_1d("TEST", "R", four, 4, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Mathematics on arrays of inconsistent dimensions 10 4");
    error = false;
    zib_variable_fillr8_0d("TEST", "NOSUCH", 1.0, error);
    EXPECT_EQ(last_text(), "No such variable NOSUCH");
    EXPECT_EQ(messages.back().routine, "TEST");

    zib_vardesc ro = desc_of("R");
    ro.readonly = true;
    error = false;
    zib_descriptor_fill_r81d(ro, nullptr, 1, error);
    EXPECT_EQ(last_text(), "Variable is read-only");

    error = false;
    zib_descriptor_fill_i40d(desc_of("R"), 11, 5, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Out of bounds 11 10");
    error = false;
    zib_descriptor_fill_r80d(desc_of("R"), 10, 9.5, error);
    EXPECT_EQ(static_cast<float *>(desc_of("R").addr)[9], 9.5f);
}

// One row per value kind and variable type that is refused.
TEST_F(Access, FillRefusalsByType) {
    define(-11, "R");
    define(-13, "I");
    define(-14, "L");
    define(-17, "Z");
    define(0, "C*4");
    const zib_complex z{1, 2};
    const zib_logical t = true;
    const std::int32_t i4 = 1;
    const double r8 = 1;
    const std::int64_t i8 = 1;
    const struct {
        const char *name;
        int kind; // 0 i4, 1 i8, 2 r8, 3 c4, 4 l
        const char *text;
    } cases[] = {
        {"L", 0, "Result type mismatch (3)"},
        {"L", 1, "Result type mismatch (4)"},
        {"L", 2, "Result type mismatch (6)"},
        {"R", 3, "Cannot convert COMPLEX*4 to REAL*4"},
        {"I", 3, "Cannot convert COMPLEX*4 to INTEGER*4"},
        {"L", 3, "Complex not supported (3)"},
        {"R", 4, "Can not convert numeric to logical"},
        {"C", 2, "Can not convert character string to/from numeric or logical"},
    };
    for (const auto &c : cases) {
        bool error = false;
        const zib_vardesc d = desc_of(c.name);
        switch (c.kind) {
        case 0: zib_descriptor_fill_i41d(d, &i4, 1, error); break;
        case 1: zib_descriptor_fill_i81d(d, &i8, 1, error); break;
        case 2: zib_descriptor_fill_r81d(d, &r8, 1, error); break;
        case 3: zib_descriptor_fill_c41d(d, &z, 1, error); break;
        default: zib_descriptor_fill_l1d(d, &t, 1, error); break;
        }
        EXPECT_TRUE(error) << c.text;
        EXPECT_EQ(last_text(), c.text);
    }
    bool error = false;
    zib_descriptor_fill_r81d(desc_of("Z"), &r8, 1, error);
    EXPECT_EQ(*static_cast<zib_complex *>(desc_of("Z").addr), zib_complex(1, 0));
    zib_descriptor_fill_l1d(desc_of("L"), &t, 1, error);
    EXPECT_FALSE(error);
    // A guarded fill stops at the failing element.
    define(-13, "J[3]");
    const double values[3] = {1.4, 1.0e12, 3.0};
    karven_test::CaptureStdout capture;
    zib_descriptor_fill_r81d(desc_of("J"), values, 3, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(static_cast<std::int32_t *>(desc_of("J").addr)[0], 1);
    EXPECT_EQ(static_cast<std::int32_t *>(desc_of("J").addr)[2], 0);
}

TEST_F(Access, ReadConvertsAndSaturates) {
    define(-11, "R");
    define(-12, "D");
    define(-14, "L");
    define(-17, "Z");
    *static_cast<float *>(desc_of("R").addr) = 1.5f;
    *static_cast<double *>(desc_of("D").addr) = 3.0e9;
    bool error = false;
    std::int32_t five[5] = {};
    zib_descriptor_getval_i41d(desc_of("R"), five, 5, error);
    EXPECT_FALSE(error);
    for (std::int32_t v : five) EXPECT_EQ(v, 2);
    std::int32_t big = 0;
    zib_descriptor_getval_i40d(desc_of("D"), 1, big, error);
    EXPECT_EQ(big, 2147483647);
    double d = 0;
    zib_variable_getr8_0d("TEST", "R", d, error);
    EXPECT_EQ(d, 1.5);
    float f = 0;
    zib_descriptor_getr4(desc_of("L"), &f, 1, error);
    EXPECT_EQ(last_text(), "Result type mismatch (3)");
    zib_descriptor_getval_r81d(desc_of("Z"), &d, 1, error);
    EXPECT_EQ(last_text(), "Cannot convert COMPLEX*4 to REAL*8");
    zib_descriptor_getval_r80d(desc_of("L"), 1, d, error);
    EXPECT_EQ(last_text(), "Result type mismatch (8)");
    zib_descriptor_getval_i41d(desc_of("L"), five, 1, error);
    EXPECT_EQ(last_text(), "Result type mismatch (9)");
}

TEST_F(Access, Strings) {
    define(0, "S*4[3]");
    define(-11, "R");
    bool error = false;
    const std::string three[3] = {"AB", "CDEFGH", ""};
    zib_variable_fillch_1d("TEST", "S", three, 3, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::string(static_cast<char *>(desc_of("S").addr), 12), "AB  CDEF    ");
    zib_variable_fillch_0d("TEST", "S", "X", error);
    EXPECT_EQ(std::string(static_cast<char *>(desc_of("S").addr), 12), "X   X   X   ");
    zib_descriptor_fill_ch0d(desc_of("S"), 2, "YZ", error);
    std::string out[3] = {"", "", "12"};
    zib_descriptor_getval_ch1d(desc_of("S"), out, 3, error);
    EXPECT_EQ(out[1], "YZ  ");
    EXPECT_EQ(out[2], "X "); // a string of its own width keeps it
    zib_descriptor_fill_ch0d(desc_of("S"), 4, "no", error);
    EXPECT_EQ(last_text(), "Out of bounds (1)");
    std::string one;
    zib_descriptor_getval_ch0d(desc_of("S"), 0, one, error);
    EXPECT_EQ(last_text(), "Out of bounds (4)");
    zib_descriptor_fill_ch1d(desc_of("R"), three, 1, error);
    EXPECT_EQ(last_text(), "Can not convert character to numeric/logical");
    zib_descriptor_getval_ch1d(desc_of("R"), out, 1, error);
    EXPECT_EQ(last_text(), "Can not convert numeric/logical to character");
    zib_descriptor_fill_ch1d(desc_of("S"), three, 2, error);
    EXPECT_EQ(last_text(), "Mathematics on arrays of inconsistent dimensions 3 2");
}

} // namespace
