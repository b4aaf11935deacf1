// Text helpers: compaction, words and fields, "*" matching, sexagesimal fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "system/text.h"

namespace {

std::string blanc(std::string line, int &n) {
    zib_blanc(line, n);
    return line;
}

TEST(Text, CaseAndLength) {
    std::string s = "abcXYZ!é";
    zib_upper(s, 3);
    EXPECT_EQ(s, "ABCXYZ!é");
    zib_lower(s);
    EXPECT_EQ(s, "abcxyz!é");
    zib_upper(s, 0);
    EXPECT_EQ(s, "abcxyz!é");

    EXPECT_EQ(lenc("abc \t"), 3);
    EXPECT_EQ(lenc(std::string("ab\0", 3)), 2);
    EXPECT_EQ(lenc("    "), 0);
    EXPECT_EQ(lenc(""), 0);
    EXPECT_EQ(lenc("a\xe9"), 2); // codes above 127 are text
}

TEST(Text, CompactionKeepsStringsAndDropsComments) {
    std::string line = "   SAY   a \"x  !y\"\t\tb  ! comment";
    int n = static_cast<int>(line.size());
    std::string out = blanc(line, n);
    EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "SAY a \"x  !y\" b");
    EXPECT_EQ(out.size(), line.size());
    EXPECT_EQ(out.find_first_not_of(' ', static_cast<std::size_t>(n)), std::string::npos);

    n = 12;
    EXPECT_EQ(blanc("  ! only     ", n).substr(0, 1), " ");
    EXPECT_EQ(n, 1);
    n = 5;
    blanc("     ", n);
    EXPECT_EQ(n, 0);
    n = 0;
    EXPECT_EQ(blanc("  ab", n), "  ab");
    n = -3;
    blanc("  ab", n);
    EXPECT_EQ(n, 0);
    // Only the first n characters are scanned.
    n = 4;
    EXPECT_EQ(blanc("a  bcdef", n), "a b     ");
    EXPECT_EQ(n, 3);

    std::string up = "let a \"Mixed Case\" b";
    n = static_cast<int>(up.size());
    zib_upcase(up, n);
    EXPECT_EQ(up.substr(0, static_cast<std::size_t>(n)), "LET A \"Mixed Case\" B");
}

TEST(Text, NoirAndBlack) {
    std::string s = "  a \t b   c  ";
    int len = 0;
    zib_noir(s, len);
    EXPECT_EQ(s.substr(0, static_cast<std::size_t>(len)), "a b c");
    s = " a\tb c ";
    zib_black(s, len);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(s, "abc    ");
}

TEST(Text, NextWord) {
    const std::string line = "ONE \"two words\" three";
    std::string word;
    int len = 0, pos = 1;
    zib_next(line.substr(static_cast<std::size_t>(pos - 1)), word, len, pos);
    EXPECT_EQ(word, "ONE");
    EXPECT_EQ(pos, 5);
    zib_next(line.substr(static_cast<std::size_t>(pos - 1)), word, len, pos);
    EXPECT_EQ(word, "two words");
    EXPECT_EQ(len, 9);
    EXPECT_EQ(pos, 17);
    zib_next(line.substr(static_cast<std::size_t>(pos - 1)), word, len, pos);
    EXPECT_EQ(word, "three");
    EXPECT_EQ(pos, 23);
    // No word left: nothing changes.
    zib_next("   ", word, len, pos);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(word, "three");
    EXPECT_EQ(pos, 23);

    // Tabs separate only when asked; leading separators count in the position.
    pos = 1;
    zib_next("a\tb c", word, len, pos);
    EXPECT_EQ(word, "a\tb");
    pos = 1;
    zib_next("a\tb c", word, len, pos, true);
    EXPECT_EQ(word, "a");
    pos = 1;
    zib_next("  ab cd", word, len, pos);
    EXPECT_EQ(word, "ab");
    EXPECT_EQ(pos, 6); // the start of "cd"

    // A quote inside a word restarts the word at the quote.
    pos = 1;
    zib_next("ab\"c d\" e", word, len, pos);
    EXPECT_EQ(word, "c d");
    EXPECT_EQ(pos, 9); // the start of "e"

    // An unclosed quote keeps its last character.
    pos = 1;
    zib_next("\"abc def", word, len, pos);
    EXPECT_EQ(word, "abc def");
    EXPECT_EQ(len, 7);
}

TEST(Text, SeparatedFields) {
    struct step {
        std::string field;
        int length;
    };
    auto run = [](char sep, const std::string &line) {
        std::vector<std::string> out;
        int pos = 1;
        for (int k = 0; k < 10; ++k) {
            std::string f;
            int len = -1;
            const int before = pos;
            zib_separ(sep, std::string_view(line).substr(std::min(line.size(), static_cast<std::size_t>(pos - 1))), f, len, pos);
            if (len == 0 && pos == before) break;
            out.push_back(len == 0 ? "<>" : f);
        }
        return out;
    };
    EXPECT_EQ(run(';', "a;;;b;c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(run(';', ";x y ;z  "), (std::vector<std::string>{"x y ", "z"}));
    EXPECT_EQ(run('\0', "12 , 'a b',34"), (std::vector<std::string>{"12", "a b", "34"}));
    EXPECT_EQ(run('\0', ",5,,\"q\""), (std::vector<std::string>{"<>", "5", "<>", "q"}));
    // An unclosed quote keeps the last character.
    EXPECT_EQ(run('\0', "'abc"), (std::vector<std::string>{"abc"}));
}

TEST(Text, MatchString) {
    struct c {
        const char *s, *p;
        bool r;
    } cases[] = {
        {"ZUN_PROC:", "ZUN*", true},      {"ZUN_PROC:", "*PROC:", true},
        {"ZUN_PROC:", "*PRO", false},     {"ZUN_PROC:", "ZUN_PROC:", true},
        {"ZUN_PROC:", "ZUN", false},      {"ZUN_PROC:   ", "ZUN_PROC:  ", true},
        {"ABCABC", "A*B*C", true},        {"ABC", "A**C", true},
        {"A", "A*A", false},              {"AXA", "A*A", true},
        {"abc", "ABC", false},            {"anything", "*", true},
        {"x", "", false},                 {"ABCD", "*B*D", true},
        {"ABCD", "*C*B", false},
    };
    for (const auto &k : cases) EXPECT_EQ(match_string(k.s, k.p), k.r) << k.s << " vs " << k.p;
}

TEST(Text, ByteAreas) {
    char area[6];
    ctodes("abcdefgh", 6, area);
    EXPECT_EQ(std::string(area, 6), "abcdef");
    ctodes("ab", 6, area);
    EXPECT_EQ(std::string(area, 6), "ab    ");
    std::string t;
    destoc(3, "xyz!", t);
    EXPECT_EQ(t, "xyz");
    zib_terminal(t);
    EXPECT_EQ(t, "/dev/tty");
}

TEST(Sexagesimal, WidthsDecimalsAndStars) {
    std::string t;
    struct c {
        double angle;
        int divisions, width;
        const char *out;
    } cases[] = {
        {M_PI / 4, 360, 13, "  45:00:00.00"},
        {M_PI / 4, 24, 13, " 03:00:00.000"},
        {-0.5 * M_PI / 180, 360, 13, " -00:30:00.00"},
        {-123.456 * M_PI / 180, 360, 13, "-123:27:21.60"},
        {10 * M_PI / 180, 360, 8, "10:00:00"},
        {10 * M_PI / 180, 360, 6, " 10:00"},
        {10 * M_PI / 180, 360, 3, " 10"},
        {10 * M_PI / 180, 360, 1, "*"},
        {-M_PI / 2, 24, 12, " 18:00:00.00"}, // hours are brought into [0, 24)
    };
    for (const auto &k : cases) {
        rad2sexa(k.angle, k.divisions, t, k.width);
        EXPECT_EQ(t, k.out) << k.angle << " " << k.width;
    }
    // Just below 24 h, rounding up at the last decimal: the head does not wrap.
    rad2sexa(2 * M_PI - 1e-9, 24, t, 13);
    EXPECT_EQ(t, " 24:00:00.000");
    rad2sexa(M_PI / 4, 24, t, 13, 1, true);
    EXPECT_EQ(t, "03:00:00.0   ");
    deg2sexa(45.5, 360, t, 11, 0);
    EXPECT_EQ(t, "   45:30:00");
    sexag(t, M_PI, 360, 20);
    EXPECT_EQ(t, " 180:00:00.00");
    sexag(t, M_PI, 24);
    EXPECT_EQ(t, " 12:00:00.000");
}

TEST(Sexagesimal, CoreCarriesAndBlankForm) {
    std::string t;
    zun_cflab1(t, 59.9996, 12, 3);
    EXPECT_EQ(t, "00:01:00.000");
    zun_cflab1(t, 3599.99, 10, 1);
    EXPECT_EQ(t, "01:00:00.0");
    zun_cflab1(t, 3600.0 * 12345 + 61, 12, 0); // long heads are written in full
    EXPECT_EQ(t, " 12345:01:01");
    // values without a sexagesimal form (a damaged header's angles) show stars
    zun_cflab1(t, std::nan(""), 12, 2);
    EXPECT_EQ(t, "************");
    deg2sexa(-INFINITY, 360, t, 13);
    EXPECT_EQ(t, "*************");
    // a huge negative hour angle is brought into [0, 24 h) at once
    rad2sexa(-1e300, 24, t, 13);
    EXPECT_EQ(t.size(), 13u);
    rad2sexa(-M_PI / 2 - 2 * M_PI * 1e6, 24, t, 12);
    EXPECT_EQ(t.substr(0, 6), " 18:00");
    int w = 20;
    zun_cflab(t, -3723.5, w, 1);
    EXPECT_EQ(t.substr(0, 11), "-01 02 03.5");
    EXPECT_EQ(w, 11);

    int d, m;
    double s;
    deg2dms(-12.5, d, m, s);
    EXPECT_EQ(d, -12);
    EXPECT_EQ(m, -30);
    EXPECT_EQ(s, 0.0);
    EXPECT_TRUE(std::signbit(s));
    deg2dms(1.2575, d, m, s);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 15);
    EXPECT_NEAR(s, 27.0, 1e-9);
}

} // namespace
