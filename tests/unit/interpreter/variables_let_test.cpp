// LET in its forms: values, lists, formulas, implicit indices, masks,
// creation, resizing, read-only switching, strings and formats.
#include "variables_commands_fixture.h"

TEST_F(VarcmdTest, AssignmentForms) {
    ok("ZIB\\DEFINE REAL A V[3] M[3,4]");
    ok("ZIB\\LET A 3");
    ok("ZIB\\LET V 1 2 3");
    EXPECT_EQ(values<float>("V"), (std::vector<float>{1, 2, 3}));
    ok("ZIB\\LET V 5");
    EXPECT_EQ(values<float>("V"), (std::vector<float>{5, 5, 5}));
    ok("ZIB\\LET V[2] 7");
    ok("ZIB\\LET V[3:3] = A*2");
    EXPECT_EQ(values<float>("V"), (std::vector<float>{5, 7, 6}));
    EXPECT_TRUE(run("ZIB\\LET V 1 2"));
    EXPECT_TRUE(said("E-LET,  Wrong number of arguments in assignment"));
    EXPECT_EQ(values<float>("V"), (std::vector<float>{5, 7, 6}));
    // Implicit indices: element (i,j) gets 10i+j; the index variables go away.
    ok("ZIB\\LET M[I,J] = I*10+J");
    const auto m = values<float>("M");
    EXPECT_EQ(m[0], 11);
    EXPECT_EQ(m[1], 21);
    EXPECT_EQ(m[3], 12);
    EXPECT_EQ(m[11], 34);
    EXPECT_EQ(find("I"), nullptr);
    EXPECT_EQ(find("J"), nullptr);
    ok("ZIB\\LET M[I] = I");
    EXPECT_EQ(values<float>("M")[3], 2);
    EXPECT_TRUE(run("ZIB\\LET M[I] = 1 2"));
    EXPECT_TRUE(said("Trailing arguments in assignment"));
    EXPECT_EQ(find("I"), nullptr);
    // A non-contiguous part is written back.
    ok("ZIB\\LET M[2,] 0");
    EXPECT_EQ(values<float>("M")[1], 0);
    EXPECT_EQ(values<float>("M")[0], 1);
}

TEST_F(VarcmdTest, WhereMasks) {
    ok("ZIB\\DEFINE REAL V[3]");
    ok("ZIB\\DEFINE LOGICAL MASK[3]");
    ok("ZIB\\DEFINE INTEGER IV[3]");
    ok("ZIB\\LET V 1 -2 3");
    ok("ZIB\\LET V 9 /WHERE V.GT.0");
    EXPECT_EQ(values<float>("V"), (std::vector<float>{9, -2, 9}));
    ok("ZIB\\LET MASK NO YES NO");
    ok("ZIB\\LET V 4 /WHERE MASK");
    EXPECT_EQ(values<float>("V"), (std::vector<float>{9, 4, 9}));
    EXPECT_TRUE(run("ZIB\\LET V 1 /WHERE IV"));
    EXPECT_TRUE(said("E-LET /WHERE,  Variable is not a logical array"));
    EXPECT_TRUE(run("ZIB\\LET V 1 2 3 /WHERE MASK"));
    EXPECT_TRUE(said("Cannot assign element per element with /WHERE option"));
}

TEST_F(VarcmdTest, OptionErrors) {
    ok("ZIB\\DEFINE REAL X");
    ok("ZIB\\DEFINE CHARACTER*8 S");
    const std::pair<const char *, const char *> cases[] = {
        {"ZIB\\LET S \"a\" /UPPER /LOWER", "E-LET,  Conflicting options"},
        {"ZIB\\LET X 1 /UPPER", "E-LET,  Option only valid for Character string"},
        {"ZIB\\LET X 1 /SEXAGESIMAL /FORMAT F5.1", "E-LET,  Conflicting options"},
        {"ZIB\\LET S 1 /WHERE YES", "E-LET,  Option not valid for Character string"},
        {"ZIB\\LET NOPE 1", "E-LET,  No such variable NOPE"},
        {"ZIB\\LET X[2] 1", "E-LET,  Too many dimensions for variable X[2]"},
        {"ZIB\\LET X[I,2] 1", "Invalid mixture of implicit and explicit dimensions"},
        {"ZIB\\LET Y 1 /NEW REAL*8", "E-LET,  Invalid keyword REAL*8"},
        {"ZIB\\LET Y 1 /NEW REAL OTHER", "E-LET,  Invalid attribute OTHER"},
        {"ZIB\\LET X 12:30 /SEXAGESIMAL D R", "E-LET,  Illegal Radian unit for input sexagesimal string"},
        {"ZIB\\LET S 1 /SEXAGESIMAL R", "E-LET,  Illegal Radian unit for output sexagesimal string"},
        {"ZIB\\LET YES 1 /SEXAGESIMAL", "E-LET,  Readonly variables cannot be modified"},
        {"ZIB\\LET S abc /FORMAT I3", "E-LET,  Format / Variable type mismatch"},
        {"ZIB\\LET X Y /STATUS READ /NEW", "E-LET,  Option /NEW conflicts with /STATUS"},
        {"ZIB\\LET NOPE% X%", "E-LET,  No such header/structure NOPE%"},
    };
    for (const auto &[line, text] : cases) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said(text)) << line << "\n" << joined();
    }
}

TEST_F(VarcmdTest, NewResizeAndStatus) {
    ok("ZIB\\LET B[3] 1 2 3 /NEW INTEGER");
    EXPECT_EQ(values<std::int32_t>("B"), (std::vector<std::int32_t>{1, 2, 3}));
    // A failing value takes the new variable away again.
    EXPECT_TRUE(run("ZIB\\LET C[2] 1 UNKNOWN /NEW INTEGER"));
    EXPECT_EQ(find("C"), nullptr);
    ok("ZIB\\LET T \"abc\" /NEW CHARACTER*12");
    EXPECT_EQ(text("T"), "abc         ");
    ok("ZIB\\DEFINE REAL A[3] M[2,2]");
    ok("ZIB\\LET A 1 2 3 4 /RESIZE");
    EXPECT_TRUE(said("W-LET,  Resizing array A to length 4"));
    EXPECT_EQ(values<float>("A"), (std::vector<float>{1, 2, 3, 4}));
    ok("ZIB\\LET A 9 /RESIZE");
    EXPECT_EQ(values<float>("A"), (std::vector<float>{9}));
    EXPECT_TRUE(run("ZIB\\LET M 1 /RESIZE"));
    EXPECT_TRUE(said("Only Rank-1 arrays can be resized"));
    ok("ZIB\\LET A B /STATUS READ");
    EXPECT_TRUE(run("ZIB\\LET A 5"));
    EXPECT_TRUE(said("E-LET,  Readonly variables cannot be modified"));
    ok("ZIB\\LET A /STATUS WRITE");
    ok("ZIB\\LET A 5");
}

TEST_F(VarcmdTest, CharacterSexagesimalAndFormat) {
    ok("ZIB\\DEFINE CHARACTER*8 S U[3]");
    ok("ZIB\\DEFINE CHARACTER*10 F");
    ok("ZIB\\DEFINE DOUBLE X");
    ok("ZIB\\DEFINE INTEGER N");
    ok("ZIB\\LET S hello world");
    EXPECT_EQ(text("S"), "hello   ");
    ok("ZIB\\LET S hello world /NOQUOTE");
    EXPECT_EQ(text("S"), "hello wo");
    ok("ZIB\\LET U a b c");
    EXPECT_EQ(text("U"), "a       b       c       ");
    ok("ZIB\\LET U z");
    EXPECT_EQ(text("U"), "z       z       z       ");
    EXPECT_TRUE(run("ZIB\\LET U a b"));
    ok("ZIB\\LET S \"abc\" /UPPER");
    EXPECT_EQ(text("S"), "ABC     ");
    ok("ZIB\\LET S \"ABC\" /LOWER");
    EXPECT_EQ(text("S"), "abc     ");
    ok("ZIB\\LET X 12:30:00 /SEXAGESIMAL");
    EXPECT_DOUBLE_EQ(values<double>("X")[0], 12.5);
    ok("ZIB\\LET X 12:30:00 /SEXAGESIMAL R H");
    EXPECT_DOUBLE_EQ(values<double>("X")[0], 12.5 * 15 * 3.141592653589793 / 180);
    ok("ZIB\\LET N 1:30 /SEXAGESIMAL");
    EXPECT_EQ(values<std::int32_t>("N")[0], 2);
    ok("ZIB\\LET F 3.14159265 /SEXAGESIMAL H R");
    EXPECT_EQ(text("F"), "  12:00:00");
    ok("ZIB\\LET F 2.5 /FORMAT F8.3");
    EXPECT_EQ(text("F"), "   2.500  ");
    ok("ZIB\\LET F 7 /FORMAT I3");
    EXPECT_EQ(text("F"), "  7       ");
    ok("ZIB\\LET F S /FORMAT A4");
    EXPECT_EQ(text("F"), "abc       ");
}

TEST_F(VarcmdTest, StructureAssignment) {
    ok("ZIB\\DEFINE STRUCTURE S R");
    ok("ZIB\\DEFINE REAL S%X S%W[3]");
    ok("ZIB\\DEFINE DOUBLE S%V[3]");
    ok("ZIB\\DEFINE CHARACTER*4 S%C R%C");
    ok("ZIB\\DEFINE DOUBLE R%X R%W[4]");
    ok("ZIB\\DEFINE REAL R%V[3]");
    ok("ZIB\\DEFINE INTEGER R%Y");
    ok("ZIB\\LET R%X 1.5");
    ok("ZIB\\LET R%V 1 2 3");
    ok("ZIB\\LET R%W 4 5 6 7");
    ok("ZIB\\LET R%C \"abcd\"");
    ok("ZIB\\LET S% R%");
    EXPECT_EQ(values<float>("S%X")[0], 1.5f);
    EXPECT_EQ(values<double>("S%V"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(text("S%C"), "abcd");
    EXPECT_TRUE(said("W-LET,  Dimension mismatch   1"));
    EXPECT_EQ(values<float>("S%W"), (std::vector<float>{4, 5, 6}));
    EXPECT_TRUE(run("ZIB\\LET S% NOPE%"));
    EXPECT_TRUE(said("E-LET,  No such header NOPE"));
    EXPECT_TRUE(run("ZIB\\LET S% R% /RESIZE"));
    EXPECT_TRUE(said("/RESIZE cannot apply to Structures"));
}

TEST_F(VarcmdTest, ASubscriptOnAScalarIsReportedOnce) {
    ok("ZIB\\DEFINE REAL A X");
    messages.clear();
    EXPECT_TRUE(run("ZIB\\LET X A[1]"));
    int count = 0;
    for (const auto &m : messages) count += m.find("Variable A has only 0 dimensions") != std::string::npos;
    EXPECT_EQ(count, 1) << joined();
}
