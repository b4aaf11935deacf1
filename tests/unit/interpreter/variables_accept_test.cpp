// ACCEPT: columns free and formatted, whole arrays, raw bytes, and the
// direct reading of plain numbers.
#include "variables_commands_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/accept.h"
#include "interpreter/variables/program_variables.h"

namespace {

class AcceptTest : public VarcmdTest {
protected:
    karven_test::TempDir dir;
    // Writes a data file and answers its full name, quoted for a command line.
    std::string data(const std::string &name, const std::string &text) {
        karven_test::write_file(dir / name, text);
        return quoted(name);
    }
    std::string quoted(const std::string &name) const { return "\"" + (dir / name).string() + "\""; }
    void TearDown() override {
        zibprecis = -12;
        VarcmdTest::TearDown();
    }
};

} // namespace

TEST_F(AcceptTest, ColumnsSkipCommentsAndBlankLines) {
    const std::string f = data("a.txt", "1 2\n! a comment\n\n   \t \n3,4\n");
    ok("ZIB\\DEFINE REAL X[2] Y[2]");
    ok("ZIB\\ACCEPT X Y /COLUMN " + f);
    EXPECT_EQ(values<float>("X"), (std::vector<float>{1, 3}));
    EXPECT_EQ(values<float>("Y"), (std::vector<float>{2, 4}));
    // Default extension .dat.
    data("b.dat", "7 8\n9 10\n");
    ok("ZIB\\ACCEPT X Y /COLUMN " + quoted("b"));
    EXPECT_EQ(values<float>("Y"), (std::vector<float>{8, 10}));
}

TEST_F(AcceptTest, ColumnsPlaceholdersScalarsFormulasAndTexts) {
    const std::string f = data("c.txt", "1 junk 2*PI \"a b\" 5\n2 , x , 3 cd 6\n3 y 4 efghij 7\n");
    ok("ZIB\\DEFINE DOUBLE X[3] Z[3]");
    ok("ZIB\\DEFINE CHARACTER*3 S[3]");
    ok("ZIB\\DEFINE INTEGER K");
    ok("ZIB\\ACCEPT X * Z S K /COLUMN " + f);
    EXPECT_EQ(values<double>("X"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values<double>("Z"), (std::vector<double>{2 * M_PI, 3, 4}));
    EXPECT_EQ(text("S"), "a bcd efg");
    EXPECT_EQ(values<std::int32_t>("K"), (std::vector<std::int32_t>{5}));   // the first line's value
    // Logicals from numbers or logical formulas; complex values get a real part.
    ok("ZIB\\DEFINE LOGICAL L[3]");
    ok("ZIB\\DEFINE COMPLEX C[3]");
    ok("ZIB\\ACCEPT L C /COLUMN " + data("l.txt", "0 1.5\n2 -2\nNO.OR.YES 3\n"));
    EXPECT_EQ(values<std::int32_t>("L"), (std::vector<std::int32_t>{0, -1, -1}));
    EXPECT_EQ(values<float>("C").size(), 3u);
    const auto *c = static_cast<const float *>(find("C")->addr);
    EXPECT_EQ((std::vector<float>(c, c + 6)), (std::vector<float>{1.5, 0, -2, 0, 3, 0}));

    // A separator character: fields keep their inner blanks, runs count as one.
    const std::string g = data("g.txt", "1.5;abc def;;3\n");
    ok("ZIB\\DEFINE REAL A B");
    ok("ZIB\\DEFINE CHARACTER*8 T");
    ok("ZIB\\ACCEPT A T B /COLUMN " + g + " \";\"");
    EXPECT_EQ(values<float>("A")[0], 1.5f);
    EXPECT_EQ(text("T"), "abc def ");
    EXPECT_EQ(values<float>("B")[0], 3.0f);
}

TEST_F(AcceptTest, ColumnsIntoPartsOfArrays) {
    const std::string f = data("p.txt", "1\n2\n3\n4\n");
    ok("ZIB\\DEFINE REAL A[4,3]");
    ok("ZIB\\ACCEPT A[,2] /COLUMN " + f);
    const std::vector<float> a = values<float>("A");
    EXPECT_EQ(std::vector<float>(a.begin() + 4, a.begin() + 8), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(a[0], 0);
    EXPECT_TRUE(run("ZIB\\ACCEPT A[2,] /COLUMN " + f));
    EXPECT_TRUE(said("E-ACCEPT,  No such variable A[2,]")) << joined();
}

TEST_F(AcceptTest, LineRanges) {
    std::string text;
    for (int k = 1; k <= 30; ++k) text += std::to_string(k) + "\n";
    const std::string f = data("l.txt", text);
    ok("ZIB\\DEFINE INTEGER N[50] M[5]");
    // From line 10, up to the first data line at line 20.
    ok("ZIB\\ACCEPT N /COLUMN " + f + " /LINE 10 20");
    EXPECT_EQ(values<std::int32_t>("N")[0], 10);
    EXPECT_EQ(values<std::int32_t>("N")[10], 20);
    EXPECT_EQ(values<std::int32_t>("N")[11], 0);
    // No last line: until the targets are full.
    ok("ZIB\\ACCEPT M /COLUMN " + f + " /LINE 10");
    EXPECT_EQ(values<std::int32_t>("M"), (std::vector<std::int32_t>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(run("ZIB\\ACCEPT M /COLUMN " + f + " /LINE 40"));
    EXPECT_TRUE(said("E-ACCEPT,  Error skipping lines"));
}

TEST_F(AcceptTest, ColumnFailures) {
    const std::string two = data("two.txt", "1 2 3\n4 5 6\n");
    const std::string gap = data("gap.txt", "1 2 3\n4,,6\n");
    const std::string bad = data("bad.txt", "1 2 3\n4 5 )(\n");
    ok("ZIB\\DEFINE REAL A[3] B[3] C[3] M[2,2]");
    static float r = 0;
    bool error = false;
    zib_def_avar("R", &r, zib_type_real, 1, 0, nullptr, true, 0, error);
    // The file ends before the targets are full: the two rows stay stored.
    EXPECT_TRUE(run("ZIB\\ACCEPT A B C /COLUMN " + two));
    EXPECT_TRUE(said("E-ACCEPT,  Error During Read line #3")) << joined();
    EXPECT_NE(out.find("E-ACCEPT,  "), std::string::npos) << out;
    EXPECT_EQ(values<float>("C"), (std::vector<float>{3, 6, 0}));

    const std::pair<std::string, std::string> cases[] = {
        {"ZIB\\ACCEPT A B C /COLUMN " + gap, "E-ACCEPT,  Missing parameter in column      2"},
        {"ZIB\\ACCEPT A B C /COLUMN " + gap, "I-ACCEPT,  4,,6"},
        {"ZIB\\ACCEPT A B C /COLUMN " + bad, "E-ACCEPT,  Decoding error at )("},
        {"ZIB\\ACCEPT A B C /COLUMN " + bad, "E-ACCEPT,  Error During Read line #2"},
        {"ZIB\\ACCEPT M /COLUMN " + two, "E-ACCEPT,  Variable must be at most 1-D: M"},
        {"ZIB\\ACCEPT NOPE /COLUMN " + two, "E-ACCEPT,  No such variable NOPE"},
        {"ZIB\\ACCEPT R /COLUMN " + two, "E-ACCEPT,  ReadOnly variable cannot be read"},
        {"ZIB\\ACCEPT A /COLUMN " + two + " /ARRAY " + two, "Incompatible options /ARRAY and /COLUMN"},
        {"ZIB\\ACCEPT A /ARRAY " + two + " /BINARY " + two, "Incompatible options /ARRAY and /BINARY"},
        {"ZIB\\ACCEPT A /BINARY " + two + " /COLUMN " + two, "Incompatible options /BINARY and /COLUMN"},
        {"ZIB\\ACCEPT A", "E-ACCEPT,  Missing option /ARRAY, /BINARY or /COLUMN"},
        {"ZIB\\ACCEPT A /COLUMN " + quoted("none.txt"), "E-ACCEPT,  Error opening " + dir.str() + "/none.txt"},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said(message)) << line << "\n" << joined();
    }
    // More targets than the list holds is refused before anything is read.
    std::string many = "ZIB\\ACCEPT";
    for (int k = 0; k < 100; ++k) many += " A";
    messages.clear();
    EXPECT_TRUE(run(many + " /COLUMN " + two));
    EXPECT_TRUE(said("E-ACCEPT,  Too many variables in list (at most 99)")) << joined();
    EXPECT_EQ(values<float>("A"), (std::vector<float>{1, 4, 0}));
}

TEST_F(AcceptTest, LongFieldsGoStraightIntoTheVariable) {
    const std::string field(300, 'x');
    const std::string f = data("long.txt", field + "y 1\n");
    ok("ZIB\\DEFINE CHARACTER*310 S");
    ok("ZIB\\DEFINE REAL V");
    ok("ZIB\\ACCEPT S V /COLUMN " + f);
    EXPECT_EQ(text("S"), field + "y" + std::string(9, ' '));
    EXPECT_EQ(values<float>("V")[0], 1.0f);
    // A numeric field too long for a formula fails to decode.
    const std::string g = data("longnum.txt", std::string(300, '1') + "\n");
    EXPECT_TRUE(run("ZIB\\ACCEPT V /COLUMN " + g));
    EXPECT_TRUE(said("Decoding error at 111")) << joined();
}

TEST_F(AcceptTest, FormattedColumns) {
    std::string lines;
    for (int k = 1; k <= 20; ++k) {
        char b[16];
        std::snprintf(b, sizeof b, "%8.2f\n", k * 1.5);
        lines += b;
    }
    const std::string one = data("one.txt", lines);
    ok("ZIB\\DEFINE REAL A[10] B[10] C[5] S");
    // One descriptor for two values: each set spans two lines.
    ok("ZIB\\ACCEPT A B /COLUMN " + one + " /FORMAT F8.2");
    EXPECT_EQ(values<float>("A")[0], 1.5f);
    EXPECT_EQ(values<float>("B")[0], 3.0f);
    EXPECT_EQ(values<float>("B")[9], 30.0f);

    std::string pairs;
    for (int k = 1; k <= 10; ++k) pairs += std::to_string(k) + ".00    " + std::to_string(10 * k) + ".00\n";
    const std::string two = data("pairs.txt", pairs);
    EXPECT_TRUE(run("ZIB\\ACCEPT A C /COLUMN " + two + " /FORMAT (2F8.2)"));
    EXPECT_TRUE(said("E-ACCEPT,  Variables in list have different sizes"));
    ok("ZIB\\ACCEPT A S /COLUMN " + two + " /FORMAT (2F8.2)");
    EXPECT_EQ(values<float>("A")[9], 10.0f);
    EXPECT_EQ(values<float>("S")[0], 100.0f);   // the last line's second value
    ok("ZIB\\DEFINE INTEGER I[10]");
    ok("ZIB\\DEFINE LOGICAL L[10]");
    ok("ZIB\\ACCEPT I L /COLUMN " + two + " /FORMAT (F8.2,F8.0)");
    EXPECT_EQ(values<std::int32_t>("I")[2], 3);
    EXPECT_EQ(values<std::int32_t>("L")[2], -1);

    // Refusals come before any line is read.
    const std::pair<std::string, std::string> cases[] = {
        {"ZIB\\ACCEPT A S /COLUMN " + two + " /FORMAT (F8.2,I4)",
         "Integer edit descriptors (e.g. I4) can not be used in this context"},
        {"ZIB\\ACCEPT A S /COLUMN " + two + " /FORMAT F8.2 F8.2", "E-ACCEPT,  Invalid /FORMAT argument"},
        {"ZIB\\ACCEPT A S /COLUMN " + two + " /FORMAT F8.2 F8.2",
         "Format must be a single string e.g. \"F8.2\" or \"F5.3,5(2X,I4)\""},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        ok("ZIB\\LET A 0");
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said(message)) << line << "\n" << joined();
        EXPECT_EQ(values<float>("A")[0], 0.0f);
    }
    // A failed read names the set's line in 8 columns.
    const std::string short_file = data("short.txt", "1.0\nabc\n");
    messages.clear();
    EXPECT_TRUE(run("ZIB\\ACCEPT A /COLUMN " + short_file + " /FORMAT (F4.1)"));
    EXPECT_TRUE(said("E-ACCEPT,  Error During Read line #       2")) << joined();
    EXPECT_EQ(values<float>("A")[0], 1.0f);
}

TEST_F(AcceptTest, FormattedCharacterColumn) {
    const std::string f = data("s.txt", "first line of text here\nsecond\nthird one\n");
    ok("ZIB\\DEFINE CHARACTER*20 S[3] T");
    ok("ZIB\\DEFINE REAL X");
    ok("ZIB\\ACCEPT S /COLUMN " + f + " /FORMAT (A20)");
    EXPECT_EQ(text("S"), "first line of text hsecond              third one           ");
    EXPECT_TRUE(run("ZIB\\ACCEPT S X /COLUMN " + f + " /FORMAT (A20)"));
    EXPECT_TRUE(said("Mixing Character and Numeric variables in a FORMAT-specified way is NOT available"));
    EXPECT_TRUE(said("E-ACCEPT,  Try to read variables separately"));
    messages.clear();
    EXPECT_TRUE(run("ZIB\\ACCEPT S T /COLUMN " + f + " /FORMAT (A20)"));
    EXPECT_TRUE(said("Only One (1) Character variable may be read by this command if a FORMAT option is present"));
}

TEST_F(AcceptTest, ArraysFreeAndFormatted) {
    const std::string f = data("arr.txt", "1 2\n3, 4 5\n\n6 7\n");
    ok("ZIB\\DEFINE REAL V[2,3]");
    ok("ZIB\\DEFINE DOUBLE D[5]");
    ok("ZIB\\ACCEPT V /ARRAY " + f);
    EXPECT_EQ(values<float>("V"), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    ok("ZIB\\ACCEPT D /ARRAY " + f + " /LINE 2");
    EXPECT_TRUE(run("ZIB\\ACCEPT D /ARRAY " + f + " /LINE 3"));
    EXPECT_TRUE(said("E-ACCEPT,  Error reading file"));
    ok("ZIB\\DEFINE INTEGER N[4]");
    const std::string g = data("fixed.txt", "  1  2\n  3  4\n");
    ok("ZIB\\ACCEPT N /ARRAY " + g + " /FORMAT (2I3)");
    EXPECT_EQ(values<std::int32_t>("N"), (std::vector<std::int32_t>{1, 2, 3, 4}));

    ok("ZIB\\DEFINE LOGICAL L[2]");
    ok("ZIB\\DEFINE COMPLEX Z[2]");
    messages.clear();
    EXPECT_TRUE(run("ZIB\\ACCEPT L /ARRAY " + f));
    EXPECT_TRUE(said("E-ACCEPT,  Unsupported variable type"));
    EXPECT_TRUE(run("ZIB\\ACCEPT Z /ARRAY " + f));
    EXPECT_TRUE(run("ZIB\\ACCEPT V D /ARRAY " + f));
    EXPECT_TRUE(said("E-ACCEPT,  Only one variable accepted with /ARRAY"));

    // A character array is one field of all its characters, however long.
    const std::string big(3 * 4000, 'q');
    const std::string h = data("chars.txt", big.substr(0, 11990) + "abcdefghij\n");
    ok("ZIB\\DEFINE CHARACTER*4000 C[3]");
    ok("ZIB\\ACCEPT C /ARRAY " + h + " /FORMAT (A12000)");
    EXPECT_EQ(text("C"), big.substr(0, 11990) + "abcdefghij");
    // Free-format: one value.
    ok("ZIB\\DEFINE CHARACTER*3 W[2]");
    ok("ZIB\\ACCEPT W /ARRAY " + data("w.txt", "abcd ef\n"));
    EXPECT_EQ(text("W"), "abcd  ");
}

TEST_F(AcceptTest, ArraysOfNarrowIntegers) {
    const std::string f = data("narrow.txt", "-3 300\n7 255\n");
    alignas(8) std::int16_t shorts[2] = {};
    alignas(8) std::int8_t bytes[2] = {};
    bool error = false;
    const std::int64_t two = 2;
    zib_def_avar("SHORTS", shorts, zib_type_short, 1, 1, &two, false, 0, error);
    zib_def_avar("BYTES", bytes, zib_type_byte, 1, 1, &two, false, 0, error);
    ASSERT_FALSE(error);
    ok("ZIB\\ACCEPT SHORTS /ARRAY " + f);
    EXPECT_EQ(shorts[0], -3);
    EXPECT_EQ(shorts[1], 300);
    // 300 does not fit a byte.
    EXPECT_TRUE(run("ZIB\\ACCEPT BYTES /ARRAY " + f));
    EXPECT_TRUE(said("E-ACCEPT,  Error reading file"));
    ok("ZIB\\ACCEPT BYTES /ARRAY " + f + " /LINE 2");
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 255);
    // Bytes go in storage order, as the machine holds them.
    const std::string b = data("raw.bin", std::string("\x01\x02\x03\x04", 4));
    ok("ZIB\\ACCEPT SHORTS /BINARY " + b);
    std::int16_t expect[2];
    std::memcpy(expect, "\x01\x02\x03\x04", 4);
    EXPECT_EQ(shorts[0], expect[0]);
    EXPECT_EQ(shorts[1], expect[1]);
}

TEST_F(AcceptTest, BinaryBytesFromAnOffset) {
    std::vector<double> v = {-1, 1.5, 2.25, 1e300, 7};
    std::string bytes(16, '\0');
    bytes += std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(double));
    const std::string f = data("v.bin", bytes);
    ok("ZIB\\DEFINE DOUBLE V[4]");
    ok("ZIB\\ACCEPT V /BINARY " + f + " 16");
    EXPECT_EQ(values<double>("V"), (std::vector<double>{-1, 1.5, 2.25, 1e300}));
    // Logicals take 4 bytes per element.
    const std::int32_t l[2] = {-1, 0};
    const std::string g = data("l.bin", std::string(reinterpret_cast<const char *>(l), 8));
    ok("ZIB\\DEFINE LOGICAL L[2]");
    ok("ZIB\\ACCEPT L /BINARY " + g + " /LINE 3 /FORMAT F8.2");
    EXPECT_TRUE(said("W-ACCEPT,  /FORMAT Option ignored with /BINARY"));
    EXPECT_TRUE(said("W-ACCEPT,  /LINE Option ignored with /BINARY"));
    EXPECT_EQ(values<std::int32_t>("L"), (std::vector<std::int32_t>{-1, 0}));
    // Too few bytes: the ones read stay.
    ok("ZIB\\DEFINE DOUBLE W[6]");
    EXPECT_TRUE(run("ZIB\\ACCEPT W /BINARY " + f + " 16"));
    EXPECT_TRUE(said("E-ACCEPT,  End of file during read"));
    EXPECT_EQ(values<double>("W")[4], 7.0);
    messages.clear();
    EXPECT_TRUE(run("ZIB\\ACCEPT V /BINARY " + quoted("none.bin")));
    EXPECT_TRUE(run("ZIB\\ACCEPT V W /BINARY " + f));
    EXPECT_TRUE(said("E-ACCEPT,  Only one variable accepted with /BINARY"));
}

// Reading a plain number directly gives the value the formula evaluation
// gives, in every precision of untyped formulas and every target type.
TEST_F(AcceptTest, PlainNumbersReadAsFormulasWould) {
    const char *texts[] = {"0.1", "-0.1", "+2.5", "3.", "16777217", "16777217.0", "-16777217", "1e5", "1E+5",
                           "1.5d-3", "2.5D0", "9007199254740993", "9007199254740993.0", "0.30000000000000004",
                           "1e308", "1e400", "-1e400", "1e-400", "4.9e-324", "2147483647", "2147483648",
                           "-2147483648", "-2147483649", "9223372036854775807", "9223372036854775808",
                           "-9223372036854775808", "123456789012345678901234567890", "00012", "-0", "1.e3",
                           "1.4999999999999999", "2.5000000000000001", "3.4028235e38", "3.4028236e38",
                           "1.17549435e-38", "7.0e-46"};
    karven_test::CaptureStdout quiet;   // the evaluator's refusals
    for (int precision : {-12, -11, -19, 0}) {
        zibprecis = precision;
        for (const char *t : texts) {
            const std::string s = t;
            const int n = static_cast<int>(s.size());
            SCOPED_TRACE(s + " in precision " + std::to_string(precision));
            {
                float direct = 0, formula = 0;
                bool e = false;
                zib_math_real(s, n, formula, e);
                if (!e) {
                    ASSERT_TRUE(zib_accept_decode(s, zib_type_real, &direct));
                    EXPECT_EQ(std::memcmp(&direct, &formula, sizeof direct), 0) << direct << " " << formula;
                }
            }
            {
                double direct = 0, formula = 0;
                bool e = false;
                zib_math_dble(s, n, formula, e);
                if (!e) {
                    ASSERT_TRUE(zib_accept_decode(s, zib_type_dble, &direct));
                    EXPECT_EQ(std::memcmp(&direct, &formula, sizeof direct), 0) << direct << " " << formula;
                }
            }
            {
                std::int32_t direct = 0, formula = 0;
                bool e = false;
                zib_math_inte(s, n, formula, e);
                EXPECT_EQ(zib_accept_decode(s, zib_type_inte, &direct), !e);
                if (!e) {
                    EXPECT_EQ(direct, formula);
                }
            }
            {
                std::int64_t direct = 0, formula = 0;
                bool e = false;
                zib_math_long(s, n, formula, e);
                EXPECT_EQ(zib_accept_decode(s, zib_type_long, &direct), !e);
                if (!e) {
                    EXPECT_EQ(direct, formula);
                }
            }
        }
    }
}
