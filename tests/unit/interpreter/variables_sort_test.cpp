// SORT of parallel variables, the locate search, and TRANSPOSE of variables.
#include "variables_commands_fixture.h"

#include <cmath>
#include <limits>
#include <numeric>

#include "interpreter/core/languages.h"
#include "interpreter/variables/sort.h"
#include "interpreter/variables/transpose.h"

TEST_F(VarcmdTest, SortKeepsParallelVariablesAligned) {
    ok("ZIB\\DEFINE REAL X[3]");
    ok("ZIB\\DEFINE DOUBLE Y[3]");
    ok("ZIB\\DEFINE CHARACTER*2 Z[3]");
    ok("ZIB\\DEFINE INTEGER T[3,4]");
    ok("ZIB\\LET X 3 1 2");
    ok("ZIB\\LET Y 30 10 20");
    ok("ZIB\\LET Z \"a\" \"b\" \"c\"");
    ok("ZIB\\LET T[I,J] = I*10+J");
    // A misspelt name is skipped; the key named again is not reordered twice.
    ok("ZIB\\SORT X Y NOSUCH Z X T");
    EXPECT_EQ(values<float>("X"), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(values<double>("Y"), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(text("Z"), "b c a ");
    EXPECT_EQ(values<std::int32_t>("T"),
              (std::vector<std::int32_t>{21, 31, 11, 22, 32, 12, 23, 33, 13, 24, 34, 14}));

    // A character key, and a column of an array as the key.
    ok("ZIB\\LET Z \"q\" \"d\" \"k\"");
    ok("ZIB\\SORT Z X");
    EXPECT_EQ(text("Z"), "d k q ");
    EXPECT_EQ(values<float>("X"), (std::vector<float>{2, 3, 1}));
    ok("ZIB\\SORT T[,3] T");
    EXPECT_EQ(values<std::int32_t>("T"),
              (std::vector<std::int32_t>{11, 21, 31, 12, 22, 32, 13, 23, 33, 14, 24, 34}));
}

TEST_F(VarcmdTest, SortRefusals) {
    ok("ZIB\\DEFINE REAL X[3] S M[3,2,2] W[4,3]");
    ok("ZIB\\DEFINE LOGICAL L[3]");
    ok("ZIB\\DEFINE COMPLEX C[3]");
    ok("ZIB\\LET X 3 1 2");
    const std::pair<const char *, const char *> cases[] = {
        {"ZIB\\SORT NOSUCH", "E-SORT,  Only 1-D array allowed"},
        {"ZIB\\SORT S", "E-SORT,  Only 1-D array allowed"},
        {"ZIB\\SORT W", "E-SORT,  Only 1-D array allowed"},
        {"ZIB\\SORT L", "E-SORT,  Kind of data not supported for sorting key"},
        {"ZIB\\SORT C", "E-SORT,  Kind of data not supported for sorting key"},
        {"ZIB\\SORT X W", "E-SORT,  Size mismatch for W"},
        {"ZIB\\SORT X M", "E-SORT,  Size mismatch for M"},
        {"ZIB\\SORT X C", "E-SORT,  Type of array C is not supported for sorting"},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said(message)) << line << "\n" << joined();
    }
    // No roll-back: the key stays sorted.
    EXPECT_EQ(values<float>("X"), (std::vector<float>{1, 2, 3}));
    ok("ZIB\\LET X 2 -1 1");
    ok("ZIB\\LET X[2] = 0/0");
    EXPECT_TRUE(run("ZIB\\SORT X"));
    EXPECT_NE(out.find("Array contains NaNQ(s)!"), std::string::npos) << out;
}

TEST(Locate, BracketsTheValue) {
    const double up[] = {1, 2, 3, 4}, down[] = {4, 3, 2, 1}, flat[] = {2, 2, 2};
    const float up4[] = {1, 2, 3, 4};
    struct row {
        const double *x;
        std::int64_t n;
        double v;
        std::int64_t i1, i2;
    };
    const row rows[] = {
        {up, 4, 2.5, 2, 3}, {up, 4, 0, 1, 1},   {up, 4, 9, 4, 4},   {up, 4, 1, 1, 2},   {up, 4, 4, 3, 4},
        {up, 4, 2, 1, 2},   {down, 4, 2.5, 2, 3}, {down, 4, 9, 1, 1}, {down, 4, 0, 4, 4}, {down, 4, 3, 1, 2},
        {flat, 3, 2, 1, 2}, {flat, 3, 1, 3, 3}, {up, 1, 7, 1, 1},   {up, 2, 1.5, 1, 2},
    };
    for (const row &r : rows) {
        std::int64_t i1 = 0, i2 = 0;
        gr8_locate(r.x, r.n, r.v, i1, i2);
        EXPECT_EQ(i1, r.i1) << r.v;
        EXPECT_EQ(i2, r.i2) << r.v;
        if (r.x == up) {
            gr4_locate(up4, r.n, static_cast<float>(r.v), i1, i2);
            EXPECT_EQ(i1, r.i1) << r.v;
            EXPECT_EQ(i2, r.i2) << r.v;
        }
    }
    // Bisection over many elements: the first position reaching the value.
    std::vector<double> big(1000);
    std::iota(big.begin(), big.end(), 0.0);
    std::int64_t i1 = 0, i2 = 0;
    gr8_locate(big.data(), 1000, 617.5, i1, i2);
    EXPECT_EQ(i1, 618);
    EXPECT_EQ(i2, 619);
}

using TransposeTest = VarcmdTest;

TEST_F(TransposeTest, VariablesByCode) {
    ok("ZIB\\DEFINE REAL A[3,4] B[4,3] C[3,4]");
    ok("ZIB\\LET A[I,J] = I*10+J");
    ok("VECTOR\\TRANSPOSE A B 21");
    std::vector<float> b = values<float>("B");
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(b[static_cast<std::size_t>((j - 1) + 4 * (i - 1))], i * 10 + j);

    // 2 x 3 x 4 by 312 gives 4 x 2 x 3; 12 leaves axis 3 in place.
    ok("ZIB\\DEFINE INTEGER P[2,3,4] Q[4,2,3] R[2,3,4]");
    ok("ZIB\\LET P[I,J,K] = I*100+J*10+K");
    ok("VECTOR\\TRANSPOSE P Q 312");
    const std::vector<std::int32_t> q = values<std::int32_t>("Q");
    EXPECT_EQ(q[0], 111);
    EXPECT_EQ(q[1], 112);   // Q(2,1,1) = P(1,1,2)
    EXPECT_EQ(q[4 * 1], 211);   // Q(1,2,1) = P(2,1,1)
    EXPECT_EQ(q[static_cast<std::size_t>(3 + 4 * 1 + 8 * 2)], 234);   // Q(4,2,3) = P(2,3,4)
    ok("VECTOR\\TRANSPOSE P R 12");
    EXPECT_EQ(values<std::int32_t>("R"), values<std::int32_t>("P"));

    // Complex values move whole.
    ok("ZIB\\DEFINE COMPLEX Z[2,2] Y[2,2]");
    auto *z = static_cast<float *>(const_cast<void *>(find("Z")->addr));
    for (int k = 0; k < 8; ++k) z[k] = static_cast<float>(k);
    ok("VECTOR\\TRANSPOSE Z Y 21");
    EXPECT_EQ(values<double>("Y").size(), 4u);
    const auto *y = static_cast<const float *>(find("Y")->addr);
    EXPECT_EQ((std::vector<float>(y, y + 8)), (std::vector<float>{0, 1, 4, 5, 2, 3, 6, 7}));

    ok("ZIB\\DEFINE INTEGER N[4,3]");
    ok("ZIB\\DEFINE CHARACTER*4 S[3,4] T[4,3]");
    const std::pair<const char *, const char *> cases[] = {
        {"VECTOR\\TRANSPOSE A C 21", "E-TRANSPOSE,  Dimension mismatch"},
        {"VECTOR\\TRANSPOSE A P 21", "E-TRANSPOSE,  Variable type mismatch"},
        {"VECTOR\\TRANSPOSE N B 21", "E-TRANSPOSE,  Variable type mismatch"},
        {"VECTOR\\TRANSPOSE S T 21", "E-TRANSPOSE,  Unsupported data kind"},
        {"VECTOR\\TRANSPOSE A NOSUCH 21", "E-TRANSPOSE,  Input and Output are not variables"},
        {"VECTOR\\TRANSPOSE A B 33", "Invalid transposition"},
        {"VECTOR\\TRANSPOSE IN.QDF OUT.QDF 21", "Error opening IN.QDF"},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said(message) || out.find(message) != std::string::npos) << line << "\n" << joined() << out;
    }
}

// The same memory as input and output: the values come from a copy.
TEST_F(TransposeTest, InPlaceGoesThroughACopy) {
    ok("ZIB\\DEFINE DOUBLE S[3,3] E[3,3]");
    ok("ZIB\\LET S[I,J] = I*10+J");
    ok("VECTOR\\TRANSPOSE S E 21");
    ok("VECTOR\\TRANSPOSE S S 21");
    EXPECT_EQ(values<double>("S"), values<double>("E"));
    // An alias of the variable is the same memory under another name.
    ok("ZIB\\DEFINE REAL A[4,4] B[4,4]");
    ok("ZIB\\LET A[I,J] = I*10+J");
    ok("VECTOR\\TRANSPOSE A B 21");
    ok("ZIB\\DEFINE ALIAS AA A");
    ok("VECTOR\\TRANSPOSE A AA 21");
    EXPECT_EQ(values<float>("A"), values<float>("B"));
}
