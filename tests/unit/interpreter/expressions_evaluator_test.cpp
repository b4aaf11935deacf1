// Formulas evaluated through the value entries: precedence, precision,
// arrays and broadcasting, logical and character nodes, SIZE, messages.
#include <cmath>

#include "expressions_fixture.h"
#include "interpreter/expressions/tree.h"
#include "test_support.h"

using expr_test::ExprTest;

class Evaluation : public ExprTest {};

TEST_F(Evaluation, PrecedenceAndAssociativity)
{
    expr_test::define<double>("A", -12, {3});
    expr_test::define<double>("B", -12, {2});
    const struct {
        const char *f;
        double v;
    } cases[] = {
        {"-2 ** 2", 4},      {"-A ** 2", -9},   {"A ** -B", 1.0 / 9}, {"2 * -3", -6},   {"2**3**2", 512},
        {"8/4/2", 1},        {"8-2-1", 5},      {"A-B-1", 0},         {"(A+B)*2", 10},  {"2^3", 8},
        {"7|2", 3.5},        {"1.E1+.5+5.", 15.5}, {"1D2-1E-2", 99.99}, {"MAX(A,B*2)", 4}, {"ABS(-A)+SQRT(4.)", 5},
        {"MOD(-7,3)", 2},    {"SIGN(3,-1)", -3}, {"ATAN2(1,0)*2", M_PI},
    };
    for (const auto &c : cases) EXPECT_NEAR(dble(c.f), c.v, 1e-12) << c.f;
    EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(Evaluation, LogicalFormulas)
{
    expr_test::define<std::int32_t>("T", -14, {-1});
    expr_test::define<std::int32_t>("F", -14, {0});
    EXPECT_TRUE(logi("T.OR.F.AND.F") == false); // (T.OR.F).AND.F
    EXPECT_TRUE(logi(".NOT.F.AND.T"));
    EXPECT_TRUE(logi("1.EQ.1"));
    EXPECT_TRUE(logi("2.GT.1.AND.(1.LT.2)"));
    EXPECT_TRUE(logi(".TRUE..NE..FALSE."));
    EXPECT_TRUE(logi("T"));
    std::int32_t v = 0;
    bool err = false;
    zib_math_logi(".NOT.1", 6, v, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-MTH,  Logical operator with numerical arguments"));
    EXPECT_TRUE(has_message("E-LOGICAL,  Error evaluating .NOT.1"));
    messages.clear();
    err = false;
    zib_math_logi("T+1", 3, v, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("Inconsistent mixture of Arithmetic, Logic and Character expressions"));
    messages.clear();
    err = false;
    zib_math_logi("T+T", 3, v, err);
    EXPECT_TRUE(has_message("Attempted operation is not allowed on logical operands for operator     11"));
    messages.clear();
    err = false;
    zib_math_logi("UNKNOWN", 7, v, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-LOGICAL,  Invalid logical expression UNKNOWN"));
}

TEST_F(Evaluation, CharacterComparisonIgnoresTrailingBlanks)
{
    expr_test::define_char("S", "AB  ");
    EXPECT_TRUE(logi("S.EQ.\"AB\""));
    EXPECT_FALSE(logi("S.NE.\"AB\""));
    EXPECT_FALSE(logi("\"AB\".EQ.\"ABC\""));
    std::int32_t v = 0;
    bool err = false;
    zib_math_logi("S+\"A\"", 6, v, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("Attempted operation is not allowed on character operands for operator     11"));
}

TEST_F(Evaluation, ArraysBroadcastAndWriteTheDestination)
{
    expr_test::define<double>("A", -12, {1, 2, 3, 4});
    expr_test::define<double>("B", -12, {10, 20, 30, 40});
    expr_test::define<double>("C", -12, {0, 0, 0, 0});
    expr_test::define<double>("D", -12, {1, 2, 3, 4, 5});
    zib_vardesc dest = expr_test::dictionary()["C"].desc;
    const std::string f = "A*B+SQRT(A)";
    zib_operand_table t;
    zib_tree tree{};
    int last, hi, lo, slot = -1;
    bool err = false;
    build_tree(f, static_cast<int>(f.size()), t, tree, last, hi, lo, err);
    ASSERT_FALSE(err);
    evaluate_tree(t, tree, last, hi, lo, dest, slot, err);
    ASSERT_FALSE(err);
    const double *c = expr_test::data<double>("C");
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(c[i], (i + 1) * 10.0 * (i + 1) + std::sqrt(i + 1.0));
    for (int s = 1; s <= zib_max_operands; ++s) EXPECT_EQ(t[s].status, -999);
    EXPECT_TRUE(messages.empty()) << messages[0];
    // A scalar fills every element of the destination.
    build_tree("2+1", 3, t, tree, last, hi, lo, err);
    evaluate_tree(t, tree, last, hi, lo, dest, slot, err);
    EXPECT_EQ(c[3], 3);
    // Mismatched arrays.
    build_tree("A+D", 3, t, tree, last, hi, lo, err);
    evaluate_tree(t, tree, last, hi, lo, dest, slot, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-MTH,  Mathematics on arrays of inconsistent dimensions 5 4"));
    EXPECT_FALSE(has_message("Scratch operand remaining"));
    for (int s = 1; s <= zib_max_operands; ++s) EXPECT_EQ(t[s].status, -999);
}

TEST_F(Evaluation, WholeArrayEqualityIntoOneWord)
{
    expr_test::define<double>("A", -12, {1, 2, 3});
    expr_test::define<double>("B", -12, {1, 2, 3});
    expr_test::define<double>("E", -12, {1, 2, 4});
    expr_test::define<double>("D", -12, {1, 2});
    EXPECT_TRUE(logi("A.EQ.B"));
    EXPECT_FALSE(logi("A.EQ.E"));
    EXPECT_TRUE(logi("A.NE.E"));
    std::int32_t v = 0;
    bool err = false;
    zib_math_logi("A.EQ.D", 6, v, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("Comparing arrays of inconsistent dimensions"));
    // Into an array destination the comparison goes element by element.
    std::int64_t three = 3;
    zib_vardesc d;
    err = false;
    zib_math_desc("A.EQ.E", 6, &three, d, err);
    ASSERT_FALSE(err);
    const std::int32_t *r = expr_data<std::int32_t>(d);
    EXPECT_EQ(r[0], -1);
    EXPECT_EQ(r[2], 0);
    expr_volatile(d);
}

TEST_F(Evaluation, PrecisionModes)
{
    expr_test::define<std::int32_t>("I", -13, {7});
    expr_test::define<std::int32_t>("J", -13, {2});
    expr_test::define<float>("X", -11, {1.5f});
    expr_test::define<float>("Y", -11, {2.5f});
    zib_auto_value v;
    int type = 0;
    bool err = false;
    auto run_auto = [&](const std::string &f) {
        err = false;
        zib_math_auto(f, static_cast<int>(f.size()), v, type, err);
        EXPECT_FALSE(err) << f;
    };
    run_auto("12");
    EXPECT_EQ(type, -12);
    run_auto("12/4");
    EXPECT_EQ(type, -12);
    EXPECT_EQ(v.r8, 3);
    run_auto(".TRUE.");
    EXPECT_EQ(type, -14);
    run_auto("I");
    EXPECT_EQ(type, -19);
    EXPECT_EQ(v.i8, 7);
    zibprecis = 0; // AUTO
    run_auto("X+Y");
    EXPECT_EQ(type, -11);
    EXPECT_EQ(v.r4, 4.0f);
    run_auto("I/J"); // integers alone compute in REAL*8
    EXPECT_EQ(type, -12);
    EXPECT_EQ(v.r8, 3.5);
    run_auto("X+1"); // the literal is REAL*8
    EXPECT_EQ(type, -12);
    zibprecis = -19; // LONG
    EXPECT_EQ(longv("I/J"), 3);
    EXPECT_EQ(longv("-7/2"), -3);
    std::int64_t l = 0;
    err = false;
    zib_math_long("SQRT(I)", 7, l, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-I_SQRT,  Not implemented"));
    zibprecis = -11; // SINGLE
    EXPECT_EQ(dble("1/3"), static_cast<double>(1.0f / 3.0f));
}

TEST_F(Evaluation, IntegerEntriesAndFastPaths)
{
    std::int32_t i = 0;
    bool err = false;
    zib_math_inte("2147483647", 10, i, err);
    EXPECT_FALSE(err);
    EXPECT_EQ(i, 2147483647);
    zib_math_inte("3000000000", 10, i, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-MATH,  Value 3000000000 is too large to accomodate in an INTEGER*4"));
    err = false;
    zib_math_inte("2.5*3", 5, i, err); // 7.5 rounds half away from zero
    EXPECT_EQ(i, 8);
    double d = 0;
    err = false;
    zib_math_dble("", 0, d, err);
    EXPECT_TRUE(has_message("E-DECODE,  String is empty"));
    err = true; // a flag already set returns at once
    d = 42;
    zib_math_dble("1", 1, d, err);
    EXPECT_EQ(d, 42);
    EXPECT_TRUE(fails_dble("1+"));
    EXPECT_TRUE(has_message("E-DECODE,  Invalid arithmetic expression 1+"));
}

TEST_F(Evaluation, SizeAndSpecialFunctions)
{
    std::vector<float> m(12, 1.0f);
    expr_test::define<float>("M", -11, m, {3, 4});
    expr_test::define<float>("S", -11, {5});
    expr_test::define<std::int32_t>("L", -14, {-1, 0, -1});
    expr_test::define<std::int32_t>("L0", -14, std::vector<std::int32_t>{}, {0});
    expr_test::define_char("C", "AB  ");
    EXPECT_EQ(dble("SIZE(M)"), 12);
    EXPECT_EQ(dble("SIZE(M,2)"), 4);
    EXPECT_EQ(dble("SIZE(M,3)+SIZE(M,0)"), 0);
    EXPECT_EQ(dble("SIZE(S)"), 1);
    EXPECT_EQ(dble("SIZE(L)"), 3);
    EXPECT_EQ(dble("SIZE(C)"), 1);
    EXPECT_TRUE(fails_dble("SIZE(M,M)"));
    EXPECT_TRUE(has_message("E-SIZE,  Dimension operand must be scalar"));
    EXPECT_TRUE(logi("EXIST(M)"));
    EXPECT_FALSE(logi("EXIST(NOPE)"));
    EXPECT_TRUE(logi("EXIST(L[3])"));
    EXPECT_FALSE(logi("EXIST(L[4])"));
    EXPECT_EQ(dble("TYPEOF(M)"), -11);
    EXPECT_EQ(dble("RANK(M)+1"), 3);
    EXPECT_TRUE(fails_dble("TYPEOF(NOPE)"));
    EXPECT_TRUE(has_message("No such variable NOPE"));
    EXPECT_EQ(dble("LEN(C)"), 4);
    EXPECT_EQ(dble("LEN_TRIM(C)"), 2);
    EXPECT_TRUE(fails_dble("LEN(S)"));
    EXPECT_TRUE(has_message("E-LEN,  Variable S must be a character string"));
    EXPECT_FALSE(logi("ALL(L)"));
    EXPECT_TRUE(logi("ANY(L)"));
    EXPECT_TRUE(logi("ALL(L0)"));
    EXPECT_FALSE(logi("ANY(L0)"));
    EXPECT_TRUE(logi("ALL(M.GT.0)"));
    EXPECT_TRUE(logi("ALL(SIZE(M).EQ.12).AND.EXIST(S)")); // a function call opens the argument
    EXPECT_TRUE(logi("SYMBOL(SYS_DATE)"));
    EXPECT_FALSE(logi("SYMBOL(NONE)"));
}

TEST_F(Evaluation, SexagesimalTexts)
{
    const struct {
        const char *text;
        double value;
    } good[] = {{"12:30", 12.5}, {"-12:30:00", -12.5}, {"-0:30", -0.5}, {"1.5", 1.5}, {"12:(15+15)", 12.5}};
    for (const auto &c : good) {
        double v = 0;
        bool err = false;
        zib_sexa(c.text, static_cast<int>(std::strlen(c.text)), v, err);
        EXPECT_FALSE(err) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    const struct {
        const char *text;
        const char *message;
    } bad[] = {{"12:60", "E-SEXA,  Invalid minute field in 12:60"},
               {":30", "E-SEXA,  Syntax error"},
               {"12:", "E-SEXA,  Syntax error"},
               {"1:2:60", "E-SEXA,  Invalid second field in 1:2:60"}};
    for (const auto &c : bad) {
        double v = 0;
        bool err = false;
        zib_sexa(c.text, static_cast<int>(std::strlen(c.text)), v, err);
        EXPECT_TRUE(err) << c.text;
        EXPECT_TRUE(has_message(c.message)) << c.text;
    }
}

TEST_F(Evaluation, DescriptorResultsAndScratchReuse)
{
    std::vector<double> a(10);
    for (int i = 0; i < 10; ++i) a[i] = i - 4;
    expr_test::define<double>("A", -12, a);
    zib_vardesc d;
    bool err = false;
    std::int64_t ten = 10, five = 5;
    zib_math_desc("A.GT.0", 6, &ten, d, err);
    ASSERT_FALSE(err);
    EXPECT_EQ(d.status, -1);
    EXPECT_EQ(expr_data<std::int32_t>(d)[5], -1);
    EXPECT_EQ(expr_data<std::int32_t>(d)[4], 0);
    expr_volatile(d);
    zib_math_desc("1.GT.0", 6, &ten, d, err);
    ASSERT_FALSE(err);
    EXPECT_EQ(d.dims[0], 10);
    EXPECT_EQ(expr_data<std::int32_t>(d)[9], -1);
    expr_volatile(d);
    zib_math_desc("A.GT.0", 6, &five, d, err);
    EXPECT_TRUE(err);
    EXPECT_TRUE(has_message("E-ZIB,  Mathematics on arrays of inconsistent dimensions 5 10"));
    // A chain of intermediate results over arrays stays within the slots.
    EXPECT_EQ(dble("SIZE((A+1)*(A+2)*(A+3)*(A+4)*(A+5)*(A+6)*(A+7)*(A+8)*(A+9)*(A+10))"), 10);
}

TEST_F(Evaluation, FileExistence)
{
    karven_test::TempDir dir;
    const std::string path = (dir / "data.txt").string();
    karven_test::write_file(path, "x");
    EXPECT_TRUE(logi("FILE(\"" + path + "\")"));
    EXPECT_FALSE(logi("FILE(\"" + path + ".none\")"));
}

namespace {
// Compiles a formula and evaluates it into a variable of the test dictionary.
void evaluate_into(const std::string &f, const char *dest)
{
    zib_vardesc d = expr_test::dictionary()[dest].desc;
    zib_operand_table t;
    zib_tree tree{};
    int last, hi, lo, slot;
    bool err = false;
    build_tree(f, static_cast<int>(f.size()), t, tree, last, hi, lo, err);
    ASSERT_FALSE(err) << f;
    evaluate_tree(t, tree, last, hi, lo, d, slot, err);
    ASSERT_FALSE(err) << f;
}
} // namespace

TEST_F(Evaluation, LargeArraysRunInBlocksWithTheSameResults)
{
    constexpr int n = 20001; // several blocks and a short last one
    std::vector<double> a(n), b(n), zero(n, 0.0);
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) {
        a[i] = 0.5 * i - 3000;
        b[i] = 1.0 + (i % 7);
        x[i] = static_cast<float>(i % 13);
    }
    expr_test::define<double>("A", -12, a);
    expr_test::define<double>("B", -12, b);
    expr_test::define<float>("X", -11, x);
    expr_test::define<double>("C", -12, zero);
    std::vector<std::int32_t> lzero(n, 7);
    expr_test::define<std::int32_t>("L", -14, lzero);
    auto run = [](const std::string &f, const char *dest) { evaluate_into(f, dest); };
    const double *c = expr_test::data<double>("C");
    run("(A*2+3)*(A-1)/(B+4)-SQRT(ABS(A))**3", "C");
    for (int i = 0; i < n; i += 997)
        EXPECT_DOUBLE_EQ(c[i], (a[i] * 2 + 3) * (a[i] - 1) / (b[i] + 4) - std::pow(std::sqrt(std::fabs(a[i])), 3)) << i;
    EXPECT_DOUBLE_EQ(c[n - 1], (a[n - 1] * 2 + 3) * (a[n - 1] - 1) / (b[n - 1] + 4) -
                                   std::pow(std::sqrt(std::fabs(a[n - 1])), 3));
    // Relations feed a logical node, which runs the queue first.
    run("(A.GT.5).AND.(B.LT.4)", "L");
    const std::int32_t *l = expr_test::data<std::int32_t>("L");
    for (int i = 0; i < n; i += 331) EXPECT_EQ(l[i], (a[i] > 5 && b[i] < 4) ? -1 : 0) << i;
    // REAL*4 operands computed in REAL*8 and stored into a REAL*4 array.
    std::vector<float> fzero(n, 0.0f);
    expr_test::define<float>("F", -11, fzero);
    run("X*X+SQRT(X)", "F");
    const float *fv = expr_test::data<float>("F");
    for (int i = 0; i < n; i += 997)
        EXPECT_EQ(fv[i], static_cast<float>(double(x[i]) * double(x[i]) + std::sqrt(double(x[i])))) << i;
    // A REAL*4 intermediate converted to REAL*8 under AUTO.
    zibprecis = 0;
    run("X*X+A", "C");
    for (int i = 0; i < n; i += 997) EXPECT_DOUBLE_EQ(c[i], static_cast<double>(x[i] * x[i]) + a[i]) << i;
    EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(Evaluation, ReadingRealFourOperandsInDoublePrecisionGivesTheConvertedResults)
{
    // Large REAL*4 operands are read in place by the REAL*8 kernels; every
    // element must be what converting them first gives.
    constexpr int n = 10007;
    std::vector<float> x(n), y(n), z(n), fzero(n, 0.0f);
    std::vector<double> a(n), zero(n, 0.0);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(0.37 * i - 900.5);
        y[i] = static_cast<float>(1.0 + (i % 11) * 0.1);
        z[i] = static_cast<float>(i % 5); // zeros among them
        a[i] = 1e-3 * i;
    }
    expr_test::define<float>("X", -11, x);
    expr_test::define<float>("Y", -11, y);
    expr_test::define<float>("Z", -11, z);
    expr_test::define<double>("A", -12, a);
    expr_test::define<float>("F", -11, fzero);
    expr_test::define<double>("C", -12, zero);
    auto run = [](const std::string &f, const char *dest) { evaluate_into(f, dest); };
    auto same = [](double u, double v) { return u == v || (u != u && v != v); };
    const float *f = expr_test::data<float>("F");
    const double *c = expr_test::data<double>("C");
    struct real4_case {
        const char *formula;
        double (*reference)(double x, double y, double z);
    };
    const real4_case cases[] = {
        {"X*Y+SQRT(X)", [](double x, double y, double) { return x * y + (x >= 0 ? std::sqrt(x) : NAN); }},
        {"X/Z", [](double x, double, double z) { return z != 0 ? x / z : x > 0 ? INFINITY : x < 0 ? -INFINITY : NAN; }},
        {"2*X-Y", [](double x, double y, double) { return 2 * x - y; }},
        {"-ABS(X)+MAX(Y,Z)", [](double x, double y, double z) { return -std::fabs(x) + (y > z ? y : z); }},
        {"X*Y+SIZE(X)", [](double x, double y, double) { return x * y + n; }},
    };
    for (const auto &k : cases) {
        run(k.formula, "F");
        int wrong = 0;
        for (int i = 0; i < n; ++i)
            if (!same(f[i], static_cast<float>(k.reference(x[i], y[i], z[i])))) ++wrong;
        EXPECT_EQ(wrong, 0) << k.formula;
    }
    // REAL*8 and REAL*4 operands together, into a REAL*8 array.
    run("A+X*Y", "C");
    int wrong = 0;
    for (int i = 0; i < n; ++i)
        if (c[i] != a[i] + double(x[i]) * double(y[i])) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(messages.empty()) << messages[0];
}
