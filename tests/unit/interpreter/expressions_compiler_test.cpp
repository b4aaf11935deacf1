// The formula compiler: tree layout, levels, operands and its refusals.
#include <vector>

#include "expressions_fixture.h"
#include "interpreter/expressions/tree.h"

using expr_test::ExprTest;

namespace {
struct compiled {
    zib_operand_table t;
    zib_tree tree{};
    int last = 0, hi = 0, lo = 0;
    bool error = false;
    compiled(const std::string &f)
    {
        build_tree(f, static_cast<int>(f.size()), t, tree, last, hi, lo, error);
    }
    ~compiled() { expr_release_operands(t); }
    std::vector<int> nodes(int from, int to) const { return std::vector<int>(tree.begin() + from, tree.begin() + to + 1); }
};
} // namespace

class Compiler : public ExprTest {};

TEST_F(Compiler, TreeLayoutOfTheReferenceFormulas)
{
    expr_test::define<double>("A", -12, {1});
    expr_test::define<double>("B", -12, {2});
    expr_test::define<double>("C", -12, {3});
    {
        compiled c("A+B*C");
        ASSERT_FALSE(c.error);
        EXPECT_EQ(c.nodes(1, 14), (std::vector<int>{4, 11, 0, 8, 2, 1, 2, 5, 13, 1, 0, 2, 2, 3}));
        EXPECT_EQ(c.last, 8);
        EXPECT_EQ(c.hi, 5);
        EXPECT_EQ(c.lo, 4);
    }
    {
        compiled c("MAX(A,B*2)");
        ASSERT_FALSE(c.error);
        EXPECT_EQ(c.nodes(1, 14), (std::vector<int>{8, 44, 0, 8, 2, 1, 2, 15, 13, 1, 0, 2, 2, 3}));
        EXPECT_EQ(c.hi, 15);
        EXPECT_EQ(c.lo, 8);
    }
    {
        compiled c("A");
        ASSERT_FALSE(c.error);
        EXPECT_EQ(c.nodes(1, 6), (std::vector<int>{0, 0, 0, 0, 1, 1}));
        EXPECT_EQ(c.hi, 0);
        EXPECT_EQ(c.lo, 32767);
    }
    {
        compiled c("A**-B"); // the sign falls on the power level
        ASSERT_FALSE(c.error);
        EXPECT_EQ(c.tree[8], 6);
    }
}

TEST_F(Compiler, RefusalsReleaseEverySlot)
{
    expr_test::define<double>("A", -12, {1});
    expr_test::define<double>("B", -12, {2});
    const struct {
        const char *formula;
        const char *message;
    } cases[] = {
        {"(A+1", "E-ZIB,  Unmatched opening parenthesis"},
        {"A+1)", "E-ZIB,  Unmatched closing parenthesis"},
        {"A,B", "E-ZIB,  Extra coma, check syntax"},
        {"(A,B)", "E-MTH,  Invalid arithmetic formula (A,B)"},
        {"X.XOR.Y", "E-MTH,  Unknown logical or relational operator .XOR."},
        {"A>B", "E-MTH,  Unknown variable A>B"},
        {"X.E.1", "E-MTH,  Unknown variable X.E.1"},
        {"MAX(A)+1", "E-MTH,  Invalid number of arguments in call to MAX("},
        {"FOO(A)", "E-MTH,  Unknown function FOO"},
        {"\"\"+1", "E-MTH,  Invalid character string \"\""},
        {"A]+1", "E-MTH,  Unmatch Closing bracket"},
        {"A*-", "W-MTH,  Missing operand in formula A*-"},
        // An empty operand is no operand: not an empty array of any kind.
        {"ALL()", "E-MTH,  Invalid syntax"},
        {"ANY( )", "E-MTH,  Invalid syntax"},
        {"SIZE()", "E-MTH,  Invalid syntax"},
        {"SIN()+1", "E-MTH,  Invalid syntax"},
        {"A+()", "E-MTH,  Invalid syntax"},
    };
    for (const auto &c : cases) {
        messages.clear();
        compiled k(c.formula);
        EXPECT_TRUE(k.error) << c.formula;
        EXPECT_TRUE(has_message(c.message)) << c.formula << " got " << (messages.empty() ? "" : messages[0]);
        for (int s = 1; s <= zib_max_operands; ++s) EXPECT_EQ(k.t[s].status, -999);
    }
    std::string long_formula(513, '1');
    compiled k(long_formula);
    EXPECT_TRUE(has_message("Formula is too long"));
}

TEST_F(Compiler, OperandLimit)
{
    std::string f32 = "1", f33;
    for (int i = 1; i < 32; ++i) f32 += "+1";
    f33 = f32 + "+1";
    compiled ok(f32);
    EXPECT_FALSE(ok.error);
    compiled bad(f33);
    EXPECT_TRUE(bad.error);
    EXPECT_TRUE(has_message("Arithmetic expression is too complex"));
}

TEST_F(Compiler, LiteralsFollowThePrecision)
{
    {
        compiled c("1.5");
        EXPECT_EQ(c.t[1].type, -12);
    }
    zibprecis = -11;
    {
        compiled c("1.5");
        EXPECT_EQ(c.t[1].type, -11);
    }
    zibprecis = -19;
    {
        compiled c("2.5");
        ASSERT_EQ(c.t[1].type, -19);
        EXPECT_EQ(*expr_data<std::int64_t>(c.t[1]), 3);
    }
}
