// The edit-descriptor engine: writing, reading, reversion, list-directed
// records and the refusal of invalid formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "system/format.h"

namespace {

std::string write1(std::string_view format, std::initializer_list<zfmt_item> items) {
    std::string text, why;
    const int st = zfmt_write_text(format, items, text, why);
    return st == 0 ? text : "status " + std::to_string(st) + ": " + why;
}

std::vector<std::string> write_all(std::string_view format, std::initializer_list<zfmt_item> items) {
    std::vector<std::string> records;
    std::string why;
    EXPECT_EQ(zfmt_write(format, items, records, why), 0) << why;
    return records;
}

TEST(FormatWrite, IntegersAndTexts) {
    struct c {
        const char *format;
        zfmt_item item;
        const char *out;
    } cases[] = {
        {"(I4)", 42, "  42"},          {"(I4)", -42, " -42"},        {"(I3)", 12345, "***"},
        {"(I0)", -1234, "-1234"},      {"(I6.4)", 7, "  0007"},      {"(I4.0)", 0, "    "},
        {"(SP,I4)", 5, "  +5"},        {"(I20)", std::int64_t{-9223372036854775807LL - 1}, "-9223372036854775808"},
        {"(Z8)", -1, "FFFFFFFF"},      {"(B0)", 5, "101"},           {"(O4.3)", 8, " 010"},
        {"(A5)", "abc", "  abc"},      {"(A5)", "abcdefg", "abcde"}, {"(A)", "as is ", "as is "},
        {"(L3)", true, "  T"},         {"(G5)", "xy", "   xy"},     {"(G0)", 12, "12"},
        {"('<',A,'>')", "q", "<q>"},   {"(\"it\"\"s \",A)", "x", "it\"s x"},
        {"(3Ha b,A)", "!", "a b!"},
    };
    for (const auto &k : cases) EXPECT_EQ(write1(k.format, {k.item}), k.out) << k.format;
    // Two values on one record, no separator added.
    EXPECT_EQ(write1("(I3,I3)", {12, 7}), " 12  7");
    EXPECT_EQ(write1("(A,I2,A)", {"n=", 3, "."}), "n= 3.");
}

TEST(FormatWrite, Reals) {
    const double inf = std::numeric_limits<double>::infinity();
    struct c {
        const char *format;
        double value;
        const char *out;
    } cases[] = {
        {"(F8.3)", 1.5, "   1.500"},
        {"(F5.2)", -0.001, "-0.00"},
        {"(F4.3)", 0.5, ".500"},          // the zero before the point goes when short of room
        {"(F3.3)", 0.5, "***"},
        {"(F5.0)", 3.7, "   4."},
        {"(F0.2)", 12.345, "12.35"},
        {"(2PF8.3)", 1.5, " 150.000"},
        {"(E12.4)", 12345.678, "  0.1235E+05"},
        {"(1PE12.4)", 12345.678, "  1.2346E+04"},
        {"(1PE23.16)", 1.0 / 3, " 3.3333333333333331E-01"},
        {"(-1PE12.4)", 12345.678, "  0.0123E+06"},
        {"(E10.3)", 0.0, " 0.000E+00"},
        {"(E10.3E3)", 1e-300, "0.100E-299"},
        {"(E11.3)", 1e-300, "  0.100-299"},
        {"(D10.3)", -2.5, "-0.250D+01"},
        {"(ES10.3)", 0.000123456, " 1.235E-04"},
        {"(EN12.3)", 12345.6, "  12.346E+03"},
        {"(EN12.3)", 0.00123, "   1.230E-03"},
        {"(G11.4)", 3.14159, "  3.142    "},
        {"(1PG11.4)", 3.14159, "  3.142    "},
        {"(1PG11.4)", 12345.678, " 1.2346E+04"},
        {"(G11.4)", 0.012345, " 0.1235E-01"},
        {"(G11.4)", 0.0, "  0.000    "},
        {"(G11.4)", 9999.6, " 0.1000E+05"},
        {"(G11.4)", 0.099996, " 0.1000    "},
        {"(F8.3)", inf, "    +Inf"},
        {"(E10.3)", -inf, "      -Inf"},
        {"(G11.4)", std::nan(""), "        NaN"},
        {"(F2.1)", std::nan(""), "**"},
    };
    for (const auto &k : cases) EXPECT_EQ(write1(k.format, {k.value}), k.out) << k.format << " " << k.value;
    EXPECT_EQ(write1("(1PG11.4,G11.4)", {12345.678, 12345.678}), " 1.2346E+04 1.2346E+04");
}

TEST(FormatWrite, PositionsRecordsReversionAndTermination) {
    EXPECT_EQ(write1("(I2,T8,I2,TL4,A,5X)", {1, 2, "x"}), " 1   x  2");
    EXPECT_EQ(write1("(A,3X,A)", {"a", "b"}), "a   b");
    EXPECT_EQ(write_all("(I2/I2)", {1, 2}), (std::vector<std::string>{" 1", " 2"}));
    // Reversion restarts at the last top-level group with its repeat count.
    EXPECT_EQ(write_all("('x',I2,2(1X,I1))", {1, 2, 3, 4, 5, 6, 7}),
              (std::vector<std::string>{"x 1 2 3", " 4 5", " 6 7"}));
    EXPECT_EQ(write_all("(3I2)", {1, 2, 3, 4}), (std::vector<std::string>{" 1 2 3", " 4"}));
    // Literal texts up to the next data descriptor are written; ":" stops.
    EXPECT_EQ(write1("(I2,' units',I2,' more')", {5}), " 5 units");
    EXPECT_EQ(write1("(I2,:,' units')", {5}), " 5");
    EXPECT_EQ(write_all("(I4)", {}), (std::vector<std::string>{""}));
    EXPECT_EQ(write_all("('only text')", {}), (std::vector<std::string>{"only text"}));
    // The text writer refuses a second record.
    std::string text, why;
    EXPECT_EQ(zfmt_write_text("(I2/I2)", {1, 2}, text, why), zfmt_end_of_record);
    // "$" keeps the record open.
    std::vector<std::string> records;
    bool open = false;
    EXPECT_EQ(zfmt_write("(A,$)", {"p> "}, records, why, &open), 0);
    EXPECT_TRUE(open);
    // Scale factor and sign mode carry over to later descriptors.
    EXPECT_EQ(write1("(1P,E10.3,E10.3)", {1.0, 2.0}), " 1.000E+00 2.000E+00");
    EXPECT_EQ(zfmt_string("(A,I4,1PG11.4)", {"n", 12, 0.5}), "n  12 0.5000    ");
    EXPECT_EQ(zfmt_string("(I4)", {"bad"}), "");
    // A value with the format's text marker, as the interpreter builds it.
    EXPECT_EQ(write1("(F8.3,A)", {1.5, "?"}), "   1.500?");
}

TEST(FormatWrite, ListDirected) {
    std::vector<zfmt_item> items;
    for (int i = 1; i <= 10; ++i) items.emplace_back(static_cast<float>(i) / 2);
    std::vector<std::string> records;
    std::string why;
    ASSERT_EQ(zfmt_write("*", items, records, why), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "   0.5000000       1.000000       1.500000       2.000000       2.500000");
    EXPECT_EQ(records[1].substr(0, 16), "    3.000000    ");
    EXPECT_EQ(write_all("(*)", {1, std::int64_t{2}, true, "txt", 1.0e20}),
              (std::vector<std::string>{"            1                     2  Ttxt  1.000000000000000E+020"}));
    EXPECT_EQ(write_all("*", {std::nan("")}), (std::vector<std::string>{"                      NaN"}));
}

TEST(FormatWrite, TypeMismatchAndInvalidFormats) {
    std::string text, why;
    EXPECT_EQ(zfmt_write_text("(I4)", {1.5}, text, why), zfmt_type_mismatch);
    EXPECT_EQ(zfmt_write_text("(F8.3)", {3}, text, why), zfmt_type_mismatch);
    EXPECT_EQ(zfmt_write_text("(A)", {3}, text, why), zfmt_type_mismatch);
    EXPECT_EQ(zfmt_write_text("(L2)", {"T"}, text, why), zfmt_type_mismatch);
    EXPECT_EQ(zfmt_write_text("(5PE12.3)", {1.0}, text, why), zfmt_output_conversion);
    EXPECT_EQ(zfmt_write_text("(1X)", {1}, text, why), zfmt_format_syntax);
    EXPECT_EQ(zfmt_write_text("(I4,(1X))", {1, 2}, text, why), zfmt_format_syntax);
    // Endless walks and record floods end with a status.
    std::vector<std::string> records;
    EXPECT_EQ(zfmt_write("(I4,999999999(99999X))", {1}, records, why), zfmt_output_conversion);
    EXPECT_EQ(zfmt_write("(999999999/)", {}, records, why), zfmt_output_conversion);
    EXPECT_EQ(zfmt_write("(I4,99999(99999(T5)))", {1}, records, why), zfmt_output_conversion);

    const char *bad[] = {
        "I4", "(I4", "(I4))", "(Q4)", "(I)", "(F8)", "(E0.3)", "(A0)", "(L0)", "(0I4)", "(0(I4))",
        "(I4.5)", "(T0)", "(P)", "(3'ab')", "('abc)", "(I4,,I4)", "(I999999999)", "(%d)", "(%s%s%n)",
        "(200PF8.2)", "",
    };
    for (const char *f : bad) {
        why.clear();
        EXPECT_EQ(zfmt_check(f, why), zfmt_format_syntax) << f;
        EXPECT_FALSE(why.empty()) << f;
    }
    why.clear();
    zfmt_check("(I4, Q4)", why);
    EXPECT_EQ(why, "Unknown edit descriptor 'Q' at column 6");
    const char *good[] = {"( i4 , f8.3 )", "(1PE12.4E3)", "(2(1X,I4),/,T5,A)", "*", " ( * ) ", "(A,$)", "(BZ,I4)", "(SS,I4)",
                          "(-2PE12.4)", "(EN10.2)", "(3/)", "(F5.3,5(2X,I4))"};
    for (const char *f : good) EXPECT_EQ(zfmt_check(f, why), 0) << f << ": " << why;
}

TEST(FormatRead, FieldsImpliedDecimalsAndBlanks) {
    std::int32_t i = 0, j = 0;
    double a = 0, b = 0;
    float f = 0;
    std::string s;
    bool l = false;
    std::string why;
    ASSERT_EQ(zfmt_read_text("(I4,F6.2,2X,A3,L2)", "  12   1.5  abc T", {&i, &a, zfmt_target(&s), &l}, why), 0) << why;
    EXPECT_EQ(i, 12);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(l);
    // Without a point the last d digits are decimals; an exponent may follow.
    ASSERT_EQ(zfmt_read_text("(F6.2,E8.2,F4.1)", "  12341.2E+03 -1.5", {&a, &b, &f}, why), 0) << why;
    EXPECT_DOUBLE_EQ(a, 12.34);
    EXPECT_DOUBLE_EQ(b, 1200.0);
    EXPECT_EQ(f, -1.5f);
    ASSERT_EQ(zfmt_read_text("(E6.2)", "12E+02", {&b}, why), 0);
    EXPECT_DOUBLE_EQ(b, 12.0);
    // Blank fields are 0; BZ reads embedded and trailing blanks as zeros.
    ASSERT_EQ(zfmt_read_text("(I3,BZ,I3)", "    1 ", {&i, &j}, why), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 10);
    // Scale factor divides values without exponent.
    ASSERT_EQ(zfmt_read_text("(2PF6.0)", "  150.", {&a}, why), 0);
    EXPECT_DOUBLE_EQ(a, 1.5);
    // A short record reads as padded with blanks.
    i = 5;
    ASSERT_EQ(zfmt_read_text("(I2,I4)", "7", {&i, &j}, why), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(j, 0);
    // A text variable of fixed length takes the rightmost characters of a wider field.
    ASSERT_EQ(zfmt_read_text("(A6)", "abcdef", {zfmt_target(&s, 4)}, why), 0);
    EXPECT_EQ(s, "cdef");
    ASSERT_EQ(zfmt_read_text("(A)", "ab", {zfmt_target(&s, 4)}, why), 0);
    EXPECT_EQ(s, "ab  ");
}

TEST(FormatRead, ErrorsKeepEarlierValues) {
    std::int32_t i = 0, j = 77;
    double a = 0;
    std::string why;
    EXPECT_EQ(zfmt_read_text("(I3,I3)", " 12 x3", {&i, &j}, why), zfmt_input_conversion);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 77);
    EXPECT_EQ(zfmt_read_text("(I12)", " 99999999999", {&i}, why), zfmt_input_conversion);
    EXPECT_EQ(zfmt_read_text("(F8.2)", "  1.2.3 ", {&a}, why), zfmt_input_conversion);
    EXPECT_EQ(zfmt_read_text("(I4)", "  12", {&a}, why), zfmt_type_mismatch);
    // The values outrun the one record: end of file.
    EXPECT_EQ(zfmt_read_text("(I2)", " 1", {&i, &j}, why), zfmt_end_of_file);
    EXPECT_EQ(i, 1);
}

TEST(FormatRead, ReversionTakesRecords) {
    const std::vector<std::string> lines = {"    1.00    2.00", "    3.00    4.00", "    5.00    6.00", "    7.00"};
    std::size_t next = 0;
    zfmt_source src = [&](std::string &r) {
        if (next >= lines.size()) return zfmt_end_of_file;
        r = lines[next++];
        return 0;
    };
    double v[4] = {};
    std::vector<zfmt_target> t = {&v[0], &v[1], &v[2], &v[3]};
    std::string why;
    int count = 0;
    // One descriptor: each value from its own record.
    ASSERT_EQ(zfmt_read("(F8.2)", src, t, why, &count), 0) << why;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[1], 3.0);
    EXPECT_EQ(v[3], 7.0);
    next = 0;
    ASSERT_EQ(zfmt_read("(2F8.2)", src, t, why, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(v[3], 4.0);
    next = 0;
    ASSERT_EQ(zfmt_read("(F8.2/F8.2)", src, std::span(t).first(2), why, &count), 0);
    EXPECT_EQ(v[1], 3.0);
}

TEST(FormatRead, ListDirected) {
    const std::vector<std::string> lines = {" 1, 2.5 'it''s' ", ",, T 3*7 2*", "/ 9"};
    std::size_t next = 0;
    zfmt_source src = [&](std::string &r) {
        if (next >= lines.size()) return zfmt_end_of_file;
        r = lines[next++];
        return 0;
    };
    std::int32_t i = 0, k1 = 0, k2 = 0, k3 = 0, n1 = -1, n2 = -2, after = -3;
    double d = 0;
    std::string s;
    bool b = false;
    std::int64_t skipped = 5;
    std::string why;
    std::vector<zfmt_target> t = {&i, &d, zfmt_target(&s), &skipped, &b, &k1, &k2, &k3, &n1, &n2, &after};
    ASSERT_EQ(zfmt_read("*", src, t, why), 0) << why;
    EXPECT_EQ(i, 1);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, "it's");
    EXPECT_EQ(skipped, 5); // a second comma is a null value
    EXPECT_TRUE(b);
    EXPECT_EQ(k1 + k2 + k3, 21);
    EXPECT_EQ(n1, -1); // 2* are nulls
    EXPECT_EQ(n2, -2);
    EXPECT_EQ(after, -3); // "/" ended the read

    std::string why2;
    EXPECT_EQ(zfmt_read_text("*", "12 abc", {&i, &k1}, why2), zfmt_list_syntax);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(zfmt_read_text("*", "1", {&i, &k1}, why2), zfmt_end_of_file);
    EXPECT_EQ(zfmt_read_text("*", "1.5D2", {&d}, why2), 0);
    EXPECT_EQ(d, 150.0);
}

} // namespace

namespace {

// Random format texts and records: every call ends with a status, never a
// crash, and a failing call always says why.
TEST(FormatRobustness, RandomFormatsAndRecords) {
    const std::string alphabet = "()(),,,..IFEGDALXTPSBZHN0123456789999'\"/:$*- ";
    std::uint32_t seed = 12345;
    auto rnd = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int accepted = 0;
    for (int k = 0; k < 4000; ++k) {
        std::string f = "(";
        const std::uint32_t len = 1 + rnd(14);
        for (std::uint32_t i = 0; i < len; ++i) f += alphabet[rnd(static_cast<std::uint32_t>(alphabet.size()))];
        if (rnd(2)) f += ")";
        std::vector<std::string> records;
        std::string why;
        const int st = zfmt_write(f, {1, 2.5, "t", true, -7.25f}, records, why);
        if (st == 0) {
            ++accepted;
        } else {
            EXPECT_FALSE(why.empty()) << f;
        }
        std::int32_t i = 0;
        double d = 0;
        std::string s;
        bool b = false;
        std::string record;
        for (std::uint32_t c = rnd(30); c > 0; --c) record += alphabet[rnd(static_cast<std::uint32_t>(alphabet.size()))];
        why.clear();
        if (zfmt_read_text(f, record, {&i, &d, zfmt_target(&s), &b}, why) != 0) {
            EXPECT_FALSE(why.empty()) << f;
        }
    }
    EXPECT_GT(accepted, 0);
}

} // namespace
