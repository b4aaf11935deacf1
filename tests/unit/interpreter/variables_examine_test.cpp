// EXAMINE: value lines, listings, paging and the save file.
#include "variables_commands_fixture.h"

#include <fstream>
#include <sstream>
#include <algorithm>
#include <cstring>

TEST_F(VarcmdTest, ValueLinesOfEachType) {
    ok("ZIB\\DEFINE REAL R");
    ok("ZIB\\DEFINE DOUBLE D");
    ok("ZIB\\DEFINE INTEGER I");
    ok("ZIB\\DEFINE LONG L");
    ok("ZIB\\DEFINE LOGICAL G");
    ok("ZIB\\DEFINE COMPLEX C");
    ok("ZIB\\DEFINE CHARACTER*8 S");
    ok("ZIB\\DEFINE CHARACTER*40 T");
    ok("ZIB\\DEFINE REAL V[5]");
    ok("ZIB\\LET R 1");
    ok("ZIB\\LET D 0.1");
    ok("ZIB\\LET I -5");
    ok("ZIB\\LET G YES");
    ok("ZIB\\LET S \"abc\"");
    ok("ZIB\\LET T \"abcdefghijklmnopqrstuvwxyz0123\"");
    ok("ZIB\\LET V 1 2 3 4 5");
    ok("ZIB\\LET R /STATUS READ");
    ok("ZIB\\EXAMINE R D I L G C S T V[3]");
    EXPECT_EQ(out,
              "R               =    1.000000                ! Real    GLOBAL RO  \n"
              "D               =    0.1000000000000000      ! Double  GLOBAL     \n"
              "I               =           -5               ! Integer GLOBAL     \n"
              "L               =                    0       ! Long    GLOBAL     \n"
              "G               = T                          ! Logical GLOBAL     \n"
              "C               = (   0.000000    ,   0.000000    )  ! Complex GLOBAL     \n"
              "S               = abc                        ! Character* 8 GLOBAL     \n"
              "T                     ! Character*40 GLOBAL     \n"
              "abcdefghijklmnopqrstuvwxyz0123\n"
              "V[3]            is a real Sub-Array of dimensions\n"
              "   3.000000    \n");
    ok("ZIB\\EXAMINE V /ADDRESS");
    EXPECT_NE(out.find("V               is a real Array     of dimensions  5\n"), std::string::npos);
    EXPECT_NE(out.find("Ndim, dims:                1  5  0  0  0  0  0  0  \n"), std::string::npos);
    EXPECT_NE(out.find("Status, read-only, level:  -5   F  0\n"), std::string::npos);
    EXPECT_TRUE(run("ZIB\\EXAMINE NOPE R"));
    EXPECT_TRUE(said("E-EXAMINE,  No such variable NOPE"));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(run("ZIB\\EXAMINE /FUNCTION"));
    EXPECT_TRUE(said("/FUNCTION is obsolete, use HELP FUNCTION [Name] instead"));
}

TEST_F(VarcmdTest, PatternAndStructureListings) {
    ok("ZIB\\DEFINE STRUCTURE S");
    ok("ZIB\\DEFINE REAL S%U S%X");
    ok("ZIB\\DEFINE CHARACTER*40 S%T");
    ok("ZIB\\DEFINE REAL AVERYLONGNAME_ABCD");
    ok("ZIB\\EXAMINE S* AV*");
    EXPECT_EQ(out,
              "S               (STRUCTURE)                                            GBL,WR\n"
              "AVERYLONGNAME_ABCD      REAL                                           GBL,WR\n");
    ok("ZIB\\EXAMINE S%*");
    EXPECT_EQ(out,
              "S              ! Structure GLOBAL     \n"
              "S%T                   ! Character*40 GLOBAL     \n"
              "\n"
              "S%U             =    0.000000                ! Real    GLOBAL     \n"
              "S%X             =    0.000000                ! Real    GLOBAL     \n");
    ok("ZIB\\EXAMINE S%");
    EXPECT_NE(out.find("S%T             =                       ...  ! Character*40 GLOBAL"), std::string::npos);
}

TEST_F(VarcmdTest, PagingStopsAtAPrintableKey) {
    for (int i = 0; i < 5; ++i) ok("ZIB\\DEFINE REAL P" + std::to_string(i));
    static int prompts;
    prompts = 0;
    // A one-line terminal still pages, one item per page.
    varcmd_pager_hooks.lines = [] { return 1; };
    varcmd_pager_hooks.more = [] { return ++prompts == 3; };
    ok("ZIB\\EXAMINE P* /PAGE");
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(out, "P0              REAL                                                   GBL,WR\n"
                   "P1              REAL                                                   GBL,WR\n");
}

TEST_F(VarcmdTest, SaveFileRestoresTheValues) {
    karven_test::TempDir dir;
    ok("ZIB\\DEFINE REAL A[3]");
    ok("ZIB\\DEFINE INTEGER BIG[700] M[300,3]");
    ok("ZIB\\DEFINE CHARACTER*8 S Q[3]");
    ok("ZIB\\DEFINE COMPLEX C");
    ok("ZIB\\DEFINE LOGICAL G[2]");
    ok("ZIB\\LET A 1.5 -2 3E20");
    ok("ZIB\\LET BIG[K] = K*1000");
    ok("ZIB\\LET M[I,J] = I*10+J");
    ok("ZIB\\LET S \"ok\"");
    ok("ZIB\\LET G YES NO");
    ok("ZIB\\LET Q \"a\" \"b\" \"c\"");
    // A quote or a control character in a value cannot be written back safely.
    std::memcpy(static_cast<char *>(find("Q")->addr) + 8, "x\"$rm", 5);
    const std::string file = (dir / "f").string();
    karven_test::write_file(dir / "f.zib", "old\n");
    ok("ZIB\\EXAMINE A BIG M S Q C G /SAVE \"" + file + "\"");
    EXPECT_TRUE(said("W-EXAMINE,  Value of Q cannot be written in a procedure line, saved as a comment"));
    EXPECT_EQ(karven_test::read_file(dir / "f.zib~"), "old\n");
    std::ifstream in(dir / "f.zib");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        EXPECT_LE(l.size(), 1024u);
        lines.push_back(l);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "A = 1.500000 -2.000000 3.0000001E+20");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "! Q[2] = ?  ! value not representable"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Q[1] = \"a\""), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "! C = ?  ! Complex values not available"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "G = yes no"), lines.end());
    // Running the file again gives the values back.
    const auto big = values<std::int32_t>("BIG");
    const auto m = values<std::int32_t>("M");
    ok("ZIB\\LET BIG 0");
    ok("ZIB\\LET M 0");
    ok("ZIB\\LET A 0");
    for (const std::string &l : lines)
        if (l[0] != '!') ok("ZIB\\LET " + l);
    EXPECT_EQ(values<std::int32_t>("BIG"), big);
    EXPECT_EQ(values<std::int32_t>("M"), m);
    EXPECT_EQ(values<float>("A"), (std::vector<float>{1.5f, -2, 3e20f}));
}
