// Symbols and the substitution steps.
#include "core_fixture.h"
#include "interpreter/core/symbols.h"

namespace {
std::string subst(std::string line) {
    int n = static_cast<int>(line.size());
    bool error = false;
    replace_symbol(line, n, error);
    return line.substr(0, static_cast<std::size_t>(n));
}
}  // namespace

TEST_F(CoreTest, StarSymbolStandsForEveryAbbreviation) {
    bool error = false;
    zib_setsymbol("P*RINT", "SAY hi", error);
    ASSERT_FALSE(error);
    for (const char *w : {"PRINT", "prin", "Pri", "PR", "p"}) EXPECT_EQ(subst(std::string(w) + " x"), "SAY hi x") << w;
    EXPECT_EQ(subst("PRINTS x"), "PRINTS x");
    zib_delsymbol("P*RINT", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(subst("P x"), "P x");
}

TEST_F(CoreTest, SymbolsLaterInTheLineNeedApostrophes) {
    bool error = false;
    zib_setsymbol("A", "one", error);
    zib_setsymbol("B", "'A'", error);
    EXPECT_EQ(subst("say A 'A' 'a'"), "say A one one");
    EXPECT_EQ(subst("say 'X'A'"), "say 'X'A'");          // X undefined: its closing quote opens nothing
    EXPECT_EQ(subst("say 'B'"), "say 'A'");               // the translation is not scanned again
    EXPECT_EQ(subst("say 'no pe' 'A'"), "say 'no pe' one");
}

TEST_F(CoreTest, SymbolCommand) {
    bool error = false;
    zib_freesymbol(error);
    zib_inisymbol(error);
    karven_test::CaptureStdout cap;
    ASSERT_TRUE(parse("symbol"));
    define_symbol(line_, 0, error);
    ASSERT_TRUE(parse("symbol abcdefghijklmn \"trans lation\""));
    define_symbol(line_, 0, error);
    ASSERT_TRUE(parse("symbol ABCDEFGHIJKL"));
    define_symbol(line_, 0, error);
    ASSERT_TRUE(parse("symbol nothing"));
    define_symbol(line_, 0, error);
    EXPECT_FALSE(error);
    ASSERT_TRUE(parse("symbol a b c"));
    define_symbol(line_, 0, error);
    EXPECT_TRUE(error);
    const std::string out = cap.take();
    EXPECT_NE(out.find("Table is empty\n"), std::string::npos) << out;
    EXPECT_NE(out.find("W-SYMBOL,  Symbol truncated to ABCDEFGHIJKL\n"), std::string::npos);
    EXPECT_NE(out.find("'ABCDEFGHIJKL' = \"trans lation\"\n"), std::string::npos);
    EXPECT_NE(out.find("W-SYMBOL,  Undefined symbol NOTHING\n"), std::string::npos);
    EXPECT_NE(out.find("E-SYMBOL,  Trailing arguments in assignment: ZIB\\SYMBOL a b c"), std::string::npos);
}

TEST_F(CoreTest, LogicalNamesBetweenBackquotes) {
    setenv("CORE_TEST_DIR", "/x/y", 1);
    std::string line = "say `$CORE_TEST_DIR` \"`$CORE_TEST_DIR`\" `NO_SUCH_NAME` `$CORE_TEST_DIR`";
    int n = static_cast<int>(line.size());
    bool error = false;
    replace_logical(line, n, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(line.substr(0, static_cast<std::size_t>(n)), "say /x/y \"`$CORE_TEST_DIR`\" `NO_SUCH_NAME` /x/y");
}

TEST_F(CoreTest, ReplaceSymlogRefusesAnOverlongLine) {
    std::string line(2000, 'a');
    int n = 2000, start = 1;
    bool error = false;
    karven_test::CaptureStdout cap;
    replace_symlog(line, 1, std::string(60, 'b'), start, n, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(n, 2000);
    EXPECT_EQ(line, std::string(2000, 'a'));
    EXPECT_NE(cap.take().find("E-SYMLOG,  String too long, translation failed"), std::string::npos);
}
