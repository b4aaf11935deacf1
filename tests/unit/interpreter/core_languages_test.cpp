// Languages: lookup with prefixes, priorities and abbreviations; user languages.
#include "core_fixture.h"
#include "interpreter/core/dispatch.h"

TEST_F(CoreTest, SameCommandInTwoLanguagesIsFullyAmbiguousUntilPrioritiesDiffer) {
    add_language("OTHER", {" SAY", " SETUP"});
    bool error = false;
    std::string out;
    find("SAY x", error, &out);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-PARSE,  Fully ambiguous name. Use language to distinguish."), std::string::npos);
    EXPECT_NE(out.find("E-PARSE,  Ambiguous command could be :"), std::string::npos);
    EXPECT_NE(out.find("ZIB\\SAY"), std::string::npos);
    EXPECT_NE(out.find("OTHER\\SAY"), std::string::npos);
    zib_dictionaries.languages[static_cast<std::size_t>(zib_language_number("OTHER"))].priority = 1;
    parse_priority_recompute(error);
    error = false;
    EXPECT_EQ(find("SAY x", error, &out), "OTHER\\SAY x");
    EXPECT_EQ(out, "");
    error = false;
    EXPECT_EQ(find("zib\\say x", error), "ZIB\\SAY x");
}

TEST_F(CoreTest, PrefixMayAbbreviateTheLanguage) {
    bool error = false;
    EXPECT_EQ(find("Z\\SAY x", error), "ZIB\\SAY x");
}

TEST_F(CoreTest, ExactNameWinsOverLongerNamesInEitherOrder) {
    add_language("AAA", {" SETUP", " SET", " SETX"});
    add_language("BBB", {" GO", " GOTO"});
    bool error = false;
    std::string out;
    EXPECT_EQ(find("set", error, &out), "AAA\\SET");
    EXPECT_EQ(out, "");
    EXPECT_EQ(find("go", error), "BBB\\GO");
    find("setu", error);
    EXPECT_FALSE(error);
    find("se", error, &out);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("Ambiguous command could be :"), std::string::npos);
}

TEST_F(CoreTest, LibraryOnlyLanguageNeedsItsFullPrefixFromTheKeyboard) {
    add_language("LIBO", {" HIDDEN"}, true);
    bool error = false;
    std::string out;
    find("hidden", error, &out);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-PARSE,  Unknown command HIDDEN"), std::string::npos);
    error = false;
    EXPECT_EQ(find("libo\\hidden", error), "LIBO\\HIDDEN");
    error = false;
    exec_command("hidden 1", error);
    EXPECT_FALSE(error);
    ASSERT_EQ(core_runs::commands.size(), 1u);
    EXPECT_EQ(core_runs::commands[0], "HIDDEN");
    EXPECT_EQ(zib_lire(), -10);
}

TEST_F(CoreTest, LongCommandPartIsUnknownWithDots) {
    bool error = false;
    std::string out;
    find("ABCDEFGHIJKLMNOPQ", error, &out);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-PARSE,  Unknown command ABCDEFGHIJKLMNO..."), std::string::npos);
}

TEST_F(CoreTest, UserCommandsAndTheirLanguage) {
    karven_test::CaptureStdout cap;
    bool error = false;
    zib_loadcom("", "HELLO", "ZIB\\SYMBOL HI there", 1, error);
    EXPECT_FALSE(error);
    const int user = zib_language_number("USER");
    ASSERT_GT(user, 0);
    EXPECT_TRUE(zib_dictionaries.languages[static_cast<std::size_t>(user)].user_language);
    zib_loadcom("", "HELLO", "ZIB\\SYMBOL HI there", 1, error);
    zib_loadcom("", "ZIB\\Y", "x", 1, error);
    EXPECT_TRUE(error);
    const std::string out = cap.take();
    EXPECT_NE(out.find("W-DEFINE COMMAND,  Overwriting USER\\ command  HELLO"), std::string::npos) << out;
    EXPECT_NE(out.find("E-DEFINE COMMAND,  ZIB\\ is not a user language, can not append"), std::string::npos);
    // The user command runs its translation, with the typed arguments after it.
    error = false;
    exec_command("hello", error);
    EXPECT_FALSE(error);
    std::string t;
    zib_getsymbol("HI", t, error);
    EXPECT_EQ(t, "there");
    // User commands take no options: a slash word is an argument.
    EXPECT_EQ(zib_dictionaries.hasopt[static_cast<std::size_t>(zib_dictionaries.mbuilt[static_cast<std::size_t>(user)])], -1);
}

TEST_F(CoreTest, UserCommandExpandingToItselfIsCapped) {
    karven_test::CaptureStdout cap;
    bool error = false;
    zib_loadcom("", "LOOPY", "USER\\LOOPY again", 1, error);
    ASSERT_FALSE(error);
    exec_command("loopy", error);
    const std::string out = cap.take();
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("expands too deeply"), std::string::npos) << out.substr(0, 400);
}

TEST_F(CoreTest, DefineLanguageErrors) {
    karven_test::CaptureStdout cap;
    bool error = false;
    zib_define_language("ABCDEFGHIJKLM", "", error);
    EXPECT_TRUE(error);
    error = false;
    zib_define_language("mine\\", "", error);
    EXPECT_FALSE(error);
    EXPECT_GT(zib_language_number("MINE"), 0);
    zib_define_language("MINE", "", error);
    EXPECT_TRUE(error);
    const std::string out = cap.take();
    EXPECT_NE(out.find("E-DEFINE LANGUAGE,  Language name too long (max. 12 char.)"), std::string::npos);
    EXPECT_NE(out.find("E-DEFINE LANGUAGE,  Duplicate language MINE"), std::string::npos);
}

TEST_F(CoreTest, PriorityLevelsOrder) {
    add_language("L2", {" A2"});
    add_language("L3", {" A3"});
    add_language("L4", {" A4"});
    add_language("L5", {" A5"});
    const int values[] = {2, 1, 0, -3, -1};
    for (int j = 1; j <= 5; ++j) zib_dictionaries.languages[static_cast<std::size_t>(j)].priority = values[j - 1];
    bool error = false;
    parse_priority_recompute(error);
    EXPECT_EQ(zib_dictionaries.nprio, 5);
    EXPECT_EQ(zib_dictionaries.olang[1][1], 2);  // value 1
    EXPECT_EQ(zib_dictionaries.olang[2][1], 1);  // value 2
    EXPECT_EQ(zib_dictionaries.olang[3][1], 3);  // value 0
    EXPECT_EQ(zib_dictionaries.olang[4][1], 4);  // value -3
    EXPECT_EQ(zib_dictionaries.olang[5][1], 5);  // value -1
}
