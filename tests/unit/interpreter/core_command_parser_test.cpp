// Command-line parsing: normalisation, word columns, errors, the line cleaner.
#include "core_fixture.h"

TEST_F(CoreTest, NormalisesCommandAndOptionsWithWordColumns) {
    ASSERT_TRUE(parse("exa a /glob"));
    EXPECT_EQ(line_, "ZIB\\EXAMINE a /GLOBAL");
    EXPECT_EQ(ccomm.word_count, 3);
    EXPECT_EQ(ccomm.word_begin[1], 5);
    EXPECT_EQ(ccomm.word_end[1], 11);
    EXPECT_EQ(ccomm.word_begin[2], 13);
    EXPECT_EQ(ccomm.word_begin[3], 15);
    EXPECT_EQ(ccomm.word_end[3], 21);
    EXPECT_EQ(ccomm.argument_count[0], 1);
    EXPECT_EQ(ccomm.option_word[0], 1);
    EXPECT_EQ(ccomm.argument_count[1], 0);
    EXPECT_EQ(ccomm.option_word[1], 3);
    for (int j = 2; j <= 7; ++j) EXPECT_EQ(ccomm.argument_count[static_cast<std::size_t>(j)], -1);
    // The next parse clears what the previous one used.
    ASSERT_TRUE(parse("diff x"));
    EXPECT_EQ(ccomm.option_word[1], 0);
    EXPECT_EQ(ccomm.word_begin[3], 0);
}

TEST_F(CoreTest, QuotesKeepBlanksInOneWord) {
    ASSERT_TRUE(parse("SAY \"a b\" c"));
    EXPECT_EQ(line_, "ZIB\\SAY \"a b\" c");
    EXPECT_EQ(zib_narg(0), 2);
    ASSERT_TRUE(parse("SAY \"a b\"c"));
    EXPECT_EQ(zib_narg(0), 1);
}

TEST_F(CoreTest, SlashWordIsAnArgumentOfACommandWithoutOptions) {
    ASSERT_TRUE(parse("@ proc /x"));
    EXPECT_EQ(zib_narg(0), 2);
}

TEST_F(CoreTest, ParseErrors) {
    add_language("TST", {" AMB", "/ALPHA", "/ALPHABET", " SET", " SETUP"});
    struct Case {
        const char *line;
        const char *message;
    } cases[] = {
        {" say x", "E-PARSE,  No command on line"},
        {"say \"a", "E-PARSE,  Unbalanced quote count"},
        {"exa a /zz", "E-PARSE,  Unknown option /ZZ for command EXAMINE"},
        {"exa a /glob /GL", "E-PARSE,  Option /GLOBAL is specified twice"},
        {"diff /x", "E-PARSE,  No options allowed for command DIFF"},
        {"amb /alpha", "E-PARSE,  Ambiguous option for command AMB could be :"},
        {"exa a /abcdefghijklmnopq", "E-PARSE,  Unknown option /ABCDEFGHIJKLMNO... for command EXAMINE"},
    };
    for (const Case &c : cases) {
        bool error = false;
        std::string out;
        std::string before = c.line;
        find(c.line, error, &out);
        EXPECT_TRUE(error) << c.line;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.line << "\n" << out;
    }
}

TEST_F(CoreTest, LeadingBlankGivesLengthOne) {
    std::string line = " say";
    int len = 4;
    std::string cmd;
    bool error = false;
    karven_test::CaptureStdout cap;
    zib_find(cmd, line, len, error);
    cap.take();
    EXPECT_TRUE(error);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(line, " say");  // untouched
}

TEST_F(CoreTest, TooManyWordsIsReportedEvenWhenQuiet) {
    std::string text = "say";
    for (int i = 0; i < 512; ++i) text += " w";
    zib_structures.zib_quiet = true;
    bool error = false;
    std::string out;
    find(text, error, &out);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("Too many words in line"), std::string::npos);
    zib_structures.zib_quiet = false;
    error = false;
    text.resize(text.size() - 2);
    find(text, error, &out);
    EXPECT_FALSE(error);
}

TEST_F(CoreTest, NormalisedLineLongerThanItsBufferFails) {
    // The command prefix makes the normalised line longer than the typed one.
    std::string text = "sym " + std::string(2040, 'x');
    bool error = false;
    std::string out;
    find(text, error, &out);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-PARSE,  Normalised line too long"), std::string::npos);
    text = "sym " + std::string(2030, 'x');
    error = false;
    EXPECT_EQ(find(text, error).size(), 2041u);
    EXPECT_FALSE(error);
}

TEST_F(CoreTest, EqchainComparesCaseBlind) {
    EXPECT_TRUE(zib_eqchain("Abc  ", "aBC"));
    EXPECT_FALSE(zib_eqchain("abc", "abcd"));
    EXPECT_FALSE(zib_eqchain("a[", "A{"));
}

namespace {
struct clean_result {
    std::string line;
    int length;
    bool continued;
    int status;
};
clean_result clean(std::string line, bool continued = false) {
    int len = static_cast<int>(line.size());
    int status = 0;
    sblanc(line, len, continued, status);
    return {line.substr(0, static_cast<std::size_t>(std::max(len, 0))), len, continued, status};
}
}  // namespace

TEST(Sblanc, CompactsAndStripsComments) {
    sblanc_reset_for_tests();
    struct Case {
        const char *in, *out;
        int length;
    } cases[] = {
        {"  say   a\tb  ", "say a b", 7},
        {"say \"a  ! b\" ! comment", "say \"a  ! b\"", 12},
        {"! only a comment", " ", 1},
        {"", "", 0},
        {"let a 'b'", "let a 'b'", 9},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        clean_result r = clean(c.in);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.line, c.out) << c.in;
        EXPECT_EQ(r.length, c.length) << c.in;
        EXPECT_EQ(r.status, 1) << c.in;
    }
}

TEST(Sblanc, ContinuationLines) {
    sblanc_reset_for_tests();
    clean_result a = clean("say abc -");
    EXPECT_TRUE(a.continued);
    EXPECT_EQ(a.line, "say abc ");
    clean_result b = clean("     def", true);
    EXPECT_FALSE(b.continued);
    EXPECT_EQ(b.line, "def");  // leading blanks dropped after "abc -"
    clean_result c = clean("say abc-");
    EXPECT_TRUE(c.continued);
    EXPECT_EQ(c.line, "say abc");
    clean_result d = clean("   def", true);
    EXPECT_EQ(d.line, " def");  // shrink to one blank
    // A string may stay open across the join.
    clean_result e = clean("say \"abc -");
    EXPECT_TRUE(e.continued);
    EXPECT_EQ(e.status, 1);
    clean_result f = clean("def\"", true);
    EXPECT_EQ(f.status, 1);
    EXPECT_FALSE(f.continued);
}

TEST(Sblanc, QuoteErrors) {
    sblanc_reset_for_tests();
    struct Case {
        const char *in, *message;
    } cases[] = {
        {"say a\"b\"", "E-FORME,  Syntax error at or near :"},
        {"say \"ab\"c", "E-FORME,  Syntax error at or near :"},
        {"say 'a b'", "E-FORME,  Spaces not allowed in single quote expressions"},
        {"say \"abc", "E-FORME,  Unbalanced quote count"},
    };
    for (const Case &c : cases) {
        karven_test::CaptureStdout cap;
        clean_result r = clean(c.in);
        const std::string out = cap.take();
        EXPECT_EQ(r.status, 0) << c.in;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.in << "\n" << out;
    }
}
