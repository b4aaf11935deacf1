// User functions (definition, expansion, listing, deletion) and program
// functions.
#include "expressions_fixture.h"
#include "test_support.h"

using expr_test::ExprTest;

class Functions : public ExprTest {};

namespace {
void define(const char *head, const char *def, bool &err)
{
    zib_def_expr(head, static_cast<int>(std::strlen(head)), def, static_cast<int>(std::strlen(def)), err);
}
std::string expand(const std::string &f, bool &err)
{
    std::string out;
    int n = 0;
    zib_add_expr(f, static_cast<int>(f.size()), out, n, err);
    return out;
}
int calls = 0;
float twice4(const float *a) { ++calls; return 2 * a[0]; }
double twice8(const double *a) { ++calls; return 2 * a[0]; }
float sum4(const float *a) { return a[0] + a[1]; }
double sum8(const double *a) { return a[0] + a[1]; }
} // namespace

TEST_F(Functions, DefinitionAndExpansion)
{
    bool err = false;
    define("F(X,Y)", "X*Y+X", err);
    ASSERT_FALSE(err);
    EXPECT_EQ(expand("F(A+1,B)", err), "((A+1)*(B)+(A+1))");
    EXPECT_EQ(expand("2*f(1,2)", err), "2*((1)*(2)+(1))"); // the name ignores case
    EXPECT_EQ(expand("OF(1,2)", err), "OF(1,2)");          // not preceded by an operator
    EXPECT_FALSE(err);
    expand("F(1)", err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-FUNCTION,  Wrong number of arguments"));
    err = false;
    expand("F(1,2", err);
    EXPECT_TRUE(has_message("E-FUNCTION,  Wrong syntax"));
    err = false;
    EXPECT_EQ(dble("F(2,3)+1"), 9);
    EXPECT_TRUE(logi("FUNCTION(F)"));
    EXPECT_FALSE(logi("FUNCTION(G)"));

    define("F(Z)", "Z", err);
    EXPECT_TRUE(has_message("E-FUNCTION,  Function F already defined"));
    const struct {
        const char *head, *def, *message;
    } bad[] = {
        {"G(A,B", "A", "E-DEFINE,  Syntax error"},
        {"G(A)(B)", "A", "E-DEFINE,  Syntax error"},
        {"G(A,B,C,D,E,F,G,H,I)", "A", "E-DEFINE,  Too many arguments"},
        {"G(A)", "A]", "E-MATH,  Unmatch Closing bracket"},
        {"G(A)", "\"X\"A", "E-MATH,  Missing operator after string or closing bracket"},
        {"VERYLONGFUNCTIONNAME(ABCD)", "A", "E-FUNCTION,  Function name is too long"},
    };
    for (const auto &c : bad) {
        err = false;
        define(c.head, c.def, err);
        EXPECT_TRUE(err) << c.head;
        EXPECT_TRUE(has_message(c.message)) << c.head;
    }
    EXPECT_EQ(zib_get_expr("G", 1), 0);
}

TEST_F(Functions, DeletionRenumbersAndListing)
{
    bool err = false;
    define("F(X)", "X+1", err);
    define("G(X)", "X*2", err);
    EXPECT_EQ(zib_get_expr("G", 1), 2);
    zib_del_expr("F", 1, err);
    EXPECT_FALSE(err);
    EXPECT_EQ(zib_get_expr("G", 1), 1);
    EXPECT_EQ(dble("G(4)"), 8);
    zib_del_expr("F", 1, err);
    EXPECT_TRUE(has_message("E-FUNCTION,  No such function F"));
    karven_test::CaptureStdout out;
    err = false;
    zib_list_expr("", 0, err);
    EXPECT_EQ(out.take(), "G(X)                    X*2\n");
    EXPECT_TRUE(has_message("I-FUNCTION,  User defined functions are:"));
}

TEST_F(Functions, ProgramFunctions)
{
    bool err = false;
    zib_def_func("TWICE", twice4, twice8, 1, err, "ZUN_HELP_FUNC_ZIB");
    ASSERT_FALSE(err);
    zib_def_func("SUM2", sum4, sum8, 2, err);
    ASSERT_FALSE(err);
    zib_def_func("F4", sum4, sum8, 4, err);
    EXPECT_FALSE(err);
    zib_def_func("F5", sum4, sum8, 5, err);
    EXPECT_TRUE(has_message("E-FUNCTION,  Too many arguments to function F5"));
    err = false;
    zib_def_func("TWICE", twice4, twice8, 1, err);
    EXPECT_TRUE(has_message("E-FUNCTION,  Function TWICE already exists"));
    err = false;
    zib_def_func("9X", twice4, twice8, 1, err);
    EXPECT_TRUE(has_message("E-FUNCTION,  Invalid function name 9X"));
    std::array<int, 2> nargs{};
    int code = 0;
    err = false;
    get_funcode("TWICE", code, nargs, err);
    EXPECT_EQ(code, 64);
    EXPECT_EQ(nargs[1], 1);
    EXPECT_EQ(zib_func_help("TWICE"), "ZUN_HELP_FUNC_ZIB");

    expr_test::define<double>("A", -12, {1, 2, 3});
    expr_test::define<double>("C", -12, {0, 0, 0});
    calls = 0;
    EXPECT_EQ(dble("TWICE(4)+SUM2(1,2)"), 11);
    EXPECT_EQ(calls, 1);
    calls = 0;
    zib_vardesc dest = expr_test::dictionary()["C"].desc;
    EXPECT_EQ(dble("SIZE(TWICE(A))"), 3);
    EXPECT_EQ(calls, 3); // once per element
    zibprecis = -19;     // LONG: the 8-byte routine, rounded
    EXPECT_EQ(longv("TWICE(3)"), 6);
    (void)dest;
}

TEST_F(Functions, ListingOfProgramFunctionsAndMaskedCopy)
{
    bool err = false;
    zib_def_func("ZETA", twice4, twice8, 1, err);
    zib_def_func("ALPHA", sum4, sum8, 2, err);
    zib_list_func();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "I-FUNCTION,  Program functions are:");
    EXPECT_EQ(messages[1], "R-FUNCTION,  ALPHA               2 arguments");
    EXPECT_EQ(messages[2], "R-FUNCTION,  ZETA                1 arguments");

    double src[3] = {1, 2, 3}, dst[3] = {9, 9, 9};
    std::int32_t mask[3] = {-1, 0, -1};
    zib_vardesc s, d, m;
    s.type = d.type = -12;
    s.addr = src;
    d.addr = dst;
    m.type = -14;
    m.addr = mask;
    m.size = 3;
    mask_fill(s, d, m);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 9);
    EXPECT_EQ(dst[2], 3);
}
