#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "math_capture.h"
#include "system/math/transpose.h"
#include "system/message.h"

namespace {

TEST(MathTranspose, ChecksCodes) {
    struct c {
        const char *code;
        const char *message; // "" when valid
    };
    const c cases[] = {
        {"312", ""},
        {"231", ""},
        {"1234567", ""},
        {"", ""},
        {"21   ", ""},
        {"311", "Invalid transposition code 311"},
        {"12 3", "Invalid transposition code 12 3"},
        {"0123", "Invalid transposition code 0123"},
        {"12345678", "Too many dimensions in transposition code 12345678"},
    };
    for (const c &k : cases) {
        MathMessages msgs;
        bool error = false;
        transpose_check(k.code, error);
        EXPECT_EQ(error, *k.message != 0) << k.code;
        if (*k.message)
            EXPECT_EQ(msgs.all(), (std::vector<math_message>{{seve.e, "TRANSPOSE", k.message}}));
        else
            EXPECT_TRUE(msgs.all().empty());
    }
}

TEST(MathTranspose, LettersToCode) {
    std::string code;
    bool error = false;
    transpose_getcode("XYZ", "ZXY", code, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(code, "312");
    transpose_getcode("xy", "yx", code, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(code, "21");

    MathMessages msgs;
    transpose_getcode("XY", "XZ", code, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Invalid transposition code 10",
                                                      "Could not transpose XY to XZ"}));
    MathMessages more;
    error = false;
    transpose_getcode("ABCDEFGH", "HGFEDCBA", code, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(more.texts(), (std::vector<std::string>{"Transposition supported up to 7 dimensions",
                                                      "Could not transpose ABCDEFGH to HGFEDCBA"}));
    error = false;
    transpose_getcode("XYZ", "XY", code, error);
    EXPECT_TRUE(error);
}

TEST(MathTranspose, DecodesOrders) {
    int32_t order[7];
    bool error = false;
    transpose_getorder("312", order, 7, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::vector<int32_t>(order, order + 7), (std::vector<int32_t>{3, 1, 2, 0, 0, 0, 0}));
    MathMessages msgs;
    transpose_getorder("312", order, 8, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Unsupported number of dimensions"});
    error = false;
    transpose_getorder("311", order, 7, error);
    EXPECT_TRUE(error);
    // A code of more digits than the order has places.
    MathMessages more;
    error = false;
    transpose_getorder("4231", order, 3, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(more.texts(), std::vector<std::string>{"Invalid transposition 4231"});
}

TEST(MathTranspose, BlockForms) {
    const int64_t dims[4] = {2, 3, 5, 7};
    struct c {
        const char *code;
        std::vector<int64_t> blocks;
    };
    const c cases[] = {
        {"213", {1, 2, 1, 3, 35}},
        {"312", {1, 6, 1, 5, 7}},
        {"321", {1, 2, 3, 5, 7}},
        {"132", {2, 3, 1, 5, 7}},
        {"231", {1, 2, 1, 15, 7}},
    };
    for (const c &k : cases) {
        MathMessages msgs;
        int64_t b[5];
        bool error = false;
        transpose_getblock(dims, 4, k.code, b, error);
        EXPECT_FALSE(error) << k.code;
        EXPECT_EQ(std::vector<int64_t>(b, b + 5), k.blocks) << k.code;
        // One debug line tells the exchange.
        ASSERT_EQ(msgs.all().size(), 1u) << k.code;
        EXPECT_EQ(msgs.all()[0].kind, seve.d);
    }
    MathMessages msgs;
    int64_t b[5];
    bool error = false;
    transpose_getblock(dims, 4, "321", b, error);
    EXPECT_EQ(msgs.texts()[0], "()[1](2)[3](4567) -> ()[3](2)[1](4567)");

    // Dimensions of 0 or 1 count as 1.
    const int64_t small[3] = {0, 4, 1};
    transpose_getblock(small, 3, "213", b, error);
    EXPECT_EQ(std::vector<int64_t>(b, b + 5), (std::vector<int64_t>{1, 1, 1, 4, 1}));
}

TEST(MathTranspose, IdentityWarnsAndKeepsOneBlock) {
    MathMessages msgs;
    const int64_t dims[3] = {4, 5, 6};
    int64_t b[5];
    bool error = false;
    transpose_getblock(dims, 3, "123", b, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::vector<int64_t>(b, b + 5), (std::vector<int64_t>{120, 1, 1, 1, 1}));
    EXPECT_EQ(msgs.all(),
              (std::vector<math_message>{{seve.w, "TRANSPOSE", "No transposition here: 123"}}));
}

TEST(MathTranspose, TwoExchangesAreRefusedAndExplained) {
    MathMessages msgs;
    const int64_t dims[4] = {2, 3, 4, 5};
    int64_t b[5];
    bool error = false;
    transpose_getblock(dims, 4, "2143", b, error);
    EXPECT_TRUE(error);
    std::vector<math_message> shown;
    for (auto &m : msgs.all())
        if (m.kind != seve.d)
            shown.push_back(m);
    EXPECT_EQ(shown, (std::vector<math_message>{
                         {seve.e, "TRANSPOSE", "Not implemented: more than 1 permutation needed for 2143"},
                         {seve.i, "TRANSPOSE", "Transpositions needed to achieve 2143:"},
                         {seve.r, "TRANSPOSE", "  #1: 2134"},
                         {seve.r, "TRANSPOSE", "  #2: 1243"},
                     }));
}

TEST(MathTranspose, ExchangeCode) {
    const int32_t counts[5] = {0, 2, 0, 1, 4};
    std::string code;
    transposition_repack_to_code(counts, code);
    EXPECT_EQ(code, "3124567");
    const int32_t c2[5] = {1, 1, 1, 1, 3};
    transposition_repack_to_code(c2, code);
    EXPECT_EQ(code, "1432567");
}

// Reference exchange, element by element.
template <typename W>
std::vector<W> reference(const std::vector<W> &in, int64_t ne, int64_t n1, int64_t n2, int64_t n3,
                         int64_t no) {
    std::vector<W> out(in.size());
    for (int64_t o = 0; o < no; ++o)
        for (int64_t i3 = 0; i3 < n3; ++i3)
            for (int64_t i2 = 0; i2 < n2; ++i2)
                for (int64_t i1 = 0; i1 < n1; ++i1)
                    for (int64_t e = 0; e < ne; ++e)
                        out[size_t(e + ne * (i3 + n3 * (i2 + n2 * (i1 + n1 * o))))] =
                            in[size_t(e + ne * (i1 + n1 * (i2 + n2 * (i3 + n3 * o))))];
    return out;
}

TEST(MathTranspose, KernelsMoveWholeElements) {
    // The small case: pairs of words, out(., i3, 1, i1) = in(., i1, 1, i3).
    std::vector<uint32_t> in{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, out(12);
    trans4all(out.data(), in.data(), 2, 2, 1, 3, 1);
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 5, 6, 9, 10, 3, 4, 7, 8, 11, 12}));

    struct s {
        int64_t ne, n1, n2, n3, no;
    };
    for (const s &k : {s{1, 37, 3, 70, 2}, s{3, 33, 1, 40, 1}, s{1, 1, 5, 9, 2}, s{2, 7, 6, 1, 3}, s{1, 1, 1, 4, 2}, s{2, 64, 2, 64, 1},
                      s{1, 70, 3, 50, 2}, s{1, 64, 1, 48, 1}, s{3, 40, 2, 33, 1},
                      s{4, 35, 1, 36, 2}, s{5, 33, 2, 34, 1}}) {
        const int64_t total = k.ne * k.n1 * k.n2 * k.n3 * k.no;
        std::vector<uint32_t> a(static_cast<size_t>(total)), r4(a.size());
        std::iota(a.begin(), a.end(), 0u);
        trans4all(r4.data(), a.data(), k.ne, k.n1, k.n2, k.n3, k.no);
        EXPECT_EQ(r4, reference(a, k.ne, k.n1, k.n2, k.n3, k.no));
        if (k.no == 1) {
            std::vector<uint32_t> r(a.size());
            trans4(a.data(), r.data(), k.ne, k.n1, k.n2, k.n3);
            EXPECT_EQ(r, r4);
        }
        std::vector<uint64_t> b(a.begin(), a.end()), r8(b.size());
        trans8all(r8.data(), b.data(), k.ne, k.n1, k.n2, k.n3, k.no);
        EXPECT_EQ(r8, reference(b, k.ne, k.n1, k.n2, k.n3, k.no));
    }
}

TEST(MathTranspose, SlabsCombineIntoTheWholeExchange) {
    const int64_t ne = 2, n1 = 5, n2 = 3, n3 = 4;
    std::vector<uint32_t> in(size_t(ne * n1 * n2 * n3));
    std::iota(in.begin(), in.end(), 100u);
    const auto want = reference(in, ne, n1, n2, n3, 1);
    std::vector<uint32_t> out(in.size());
    const int64_t plane_in = ne * n1 * n2, plane_out = ne * n3 * n2;
    // Output planes 2..4 (input axis 1) filled from input planes 1..2 then 3..4.
    const int64_t of = 2, ol = 4;
    std::vector<uint32_t> slab_out(size_t(plane_out * (ol - of + 1)));
    for (int64_t f = 1; f <= n3; f += 2) {
        std::vector<uint32_t> slab_in(in.begin() + (f - 1) * plane_in, in.begin() + (f + 1) * plane_in);
        trans4slice(ne, n1, n2, n3, slab_in.data(), f, f + 1, slab_out.data(), of, ol);
    }
    EXPECT_EQ(std::vector<uint32_t>(slab_out.begin(), slab_out.end()),
              std::vector<uint32_t>(want.begin() + (of - 1) * plane_out, want.begin() + ol * plane_out));
}

} // namespace
