// Variable references: subarrays, substrings, parse errors, implicit indices.
#include <cstring>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/references.h"
#include "variables_fixture.h"

namespace {

class Reference : public VarTest {
protected:
    float *a = nullptr; // A of extents (4, 3) holding 1..12
    void SetUp() override {
        VarTest::SetUp();
        define(-11, "A[4,3]");
        a = static_cast<float *>(desc_of("A").addr);
        for (int i = 0; i < 12; ++i) a[i] = static_cast<float>(i + 1);
        define(0, "C*10");
        std::memcpy(desc_of("C").addr, "ABCDEFGHIJ", 10);
        define(0, "T*10[5]");
        std::memcpy(static_cast<char *>(desc_of("T").addr) + 10, "0123456789", 10);
    }
    // Resolves with messages on.
    bool get(const std::string &ref, zib_vardesc &d, bool materialize = false) {
        bool found = true;
        if (materialize) zib_materialize(ref, d, found);
        else zib_descriptor(ref, d, found);
        return found;
    }
};

TEST_F(Reference, SubarraysOfAMatrix) {
    struct Case {
        const char *ref;
        std::int64_t offset; // in elements
        int ndim;
        std::int64_t dim1, dim2, size;
    };
    const Case cases[] = {
        {"A[2,3]", 9, 0, 0, 0, 1},  {"A[,2]", 4, 1, 4, 0, 4},      {"A[3]", 8, 1, 4, 0, 4},
        {"A[1:4,2:3]", 4, 2, 4, 2, 8}, {"A", 0, 2, 4, 3, 12},
        {"a[2:,3]", 9, 1, 3, 0, 3},   {"A[:2,1]", 0, 1, 2, 0, 2},
    };
    for (const Case &c : cases) {
        zib_vardesc d;
        ASSERT_TRUE(get(c.ref, d)) << c.ref << ": " << last_text();
        EXPECT_EQ(d.addr, a + c.offset) << c.ref;
        EXPECT_EQ(d.ndim, c.ndim) << c.ref;
        EXPECT_EQ(d.dims[0], c.dim1) << c.ref;
        EXPECT_EQ(d.dims[1], c.dim2) << c.ref;
        EXPECT_EQ(d.size, c.size) << c.ref;
        EXPECT_EQ(d.status, -5) << c.ref;
    }
}

TEST_F(Reference, NonContiguousRowIsRefusedOrCopied) {
    zib_vardesc d;
    EXPECT_FALSE(get("A[2,]", d));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(d.status, -999);
    ASSERT_TRUE(get("A[2,]", d, true));
    EXPECT_EQ(d.status, -1);
    EXPECT_EQ(d.ndim, 1);
    EXPECT_EQ(d.dims[0], 3);
    const float *v = static_cast<const float *>(d.addr);
    EXPECT_EQ(v[0], 2.0f);
    EXPECT_EQ(v[1], 6.0f);
    EXPECT_EQ(v[2], 10.0f);
    zib_volatile(d);
    // Single-index dimensions are dropped from the copy's shape.
    ASSERT_TRUE(get("A[1:1,2:3]", d, true));
    EXPECT_EQ(d.ndim, 1);
    EXPECT_EQ(d.dims[0], 2);
    EXPECT_EQ(static_cast<const float *>(d.addr)[1], 9.0f);
    zib_volatile(d);
    // A contiguous part is never copied, even when a copy is allowed.
    ASSERT_TRUE(get("A[,2]", d, true));
    EXPECT_EQ(d.status, -5);
}

TEST_F(Reference, SubscriptFromAVariableRoundsToNearest) {
    define(-11, "I");
    *static_cast<float *>(desc_of("I").addr) = 2.6f;
    zib_vardesc d;
    ASSERT_TRUE(get("A[I]", d));
    EXPECT_EQ(d.addr, a + 8);
}

TEST_F(Reference, ErrorsAndTheirMessages) {
    struct Case {
        const char *ref;
        const char *text; // "" for none
    };
    const Case cases[] = {
        {"A[0]", "Out of bound dimension #1: 0"},
        {"A[-1]", "Out of bound dimension #1: -1"},
        {"A[5,1]", "Index 5 exceed dimension #1 (4) of A"},
        {"A[1,4]", "Index 4 exceed dimension #2 (3) of A"},
        {"A[1,2,3]", "Variable A has only 2 dimensions"},
        {"A[3:2]", "Invalid dimension: 3:2"},
        {"A[X]", "Invalid dimension: X"},
        {"A[1", "Missing closing bracket"},
        {"A[B[1]]", "Invalid syntax"},
        {"A[1,1,1,1,1,1,1,1]", "Too many dimensions"},
        {"C[3]", "Substring specification must provide a range"},
        {"C[4:12]", "Index 12 exceeds length 10 of string C"},
        {"C[1:2,3:4]", "Substring specification must be 1D"},
        {"T[2:3][1:2]", "Can not extract substring from array"},
        {"A[1,1][1:2]", "Invalid substring specification on non-character string"},
        {"NOSUCH", ""},
        {"A[1]x", ""},
        {"   ", ""},
    };
    for (const Case &c : cases) {
        messages.clear();
        zib_vardesc d;
        EXPECT_FALSE(get(c.ref, d)) << c.ref;
        EXPECT_EQ(last_text(), c.text) << c.ref;
        EXPECT_EQ(d.status, -999) << c.ref;
    }
    // The subarray checks report even with the parser's messages off.
    messages.clear();
    zib_vardesc d;
    bool found = false;
    zib_descriptor("A[5,1]", d, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(last_text(), "Index 5 exceed dimension #1 (4) of A");
    messages.clear();
    found = false;
    zib_descriptor("A[0]", d, found);
    EXPECT_TRUE(messages.empty());
    // A 65-character name is refused without a message.
    found = true;
    zib_descriptor(std::string(65, 'A'), d, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Reference, Substrings) {
    zib_vardesc d;
    ASSERT_TRUE(get("C[3:5]", d));
    EXPECT_EQ(d.type, 3);
    EXPECT_EQ(d.addr, static_cast<char *>(desc_of("C").addr) + 2);
    EXPECT_EQ(d.size, 1);
    ASSERT_TRUE(get("C[:2]", d));
    EXPECT_EQ(d.type, 2);
    EXPECT_EQ(d.addr, desc_of("C").addr);
    ASSERT_TRUE(get("T[2][3:5]", d));
    EXPECT_EQ(d.type, 3);
    EXPECT_EQ(d.ndim, 0);
    EXPECT_EQ(std::string(static_cast<char *>(d.addr), 3), "234");
}

TEST_F(Reference, ParserFlags) {
    zib_subscript_spec spec;
    zib_varkey key;
    bool error = false;
    zib_parse_dim("A[,2]", key, spec, false, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Subset not allowed in this context (dimension # 1)");
    spec = {};
    spec.report_invalid_name = true;
    spec.allow_range = true;
    spec.allow_second_group = true;
    zib_parse_dim("A[1]x", key, spec, true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Invalid variable name A[1]x");
    spec = {};
    zib_parse_dim("A[1:2]", key, spec, true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Index range not supported in this context");
    spec = {};
    spec.allow_empty = true;
    spec.allow_range = true;
    zib_parse_dim("abc[2,,3:]", key, spec, true, error);
    ASSERT_FALSE(error) << last_text();
    EXPECT_EQ(key.trimmed(), "ABC");
    const zib_subscript_group &g = spec.group[0];
    EXPECT_EQ(g.ndim, 3);
    EXPECT_TRUE(g.has_range);
    EXPECT_EQ(g.first[0], 2);
    EXPECT_EQ(g.last[1], 0);
    EXPECT_EQ(g.first[2], 3);
    EXPECT_EQ(g.last[2], 0);

    std::int32_t length = 0;
    spec = {};
    zib_parse_char("S*12[5]", key, length, spec, true, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(key.trimmed(), "S");
    zib_parse_char("S[5]", key, length, spec, true, error);
    EXPECT_EQ(last_text(), "Missing character size");
    zib_parse_char("S*0", key, length, spec, true, error);
    EXPECT_EQ(last_text(), "Invalid string length 0");
}

TEST_F(Reference, ImplicitIndices) {
    define(-11, "B[3,4]");
    const int var_n = zib_vardict.var_n;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    spec.allow_range = spec.allow_empty = spec.allow_implicit = spec.allow_second_group = true;
    zib_varkey key;
    int slots[7];
    bool error = false;
    zib_parse_var("B[I,J]", key, spec, slots, error);
    ASSERT_FALSE(error) << last_text();
    EXPECT_NE(slots[0], 0);
    EXPECT_NE(slots[1], 0);
    EXPECT_EQ(zib_vardict.dicvar[slots[0]].desc.status, -999);
    EXPECT_EQ(zib_vardict.var_n, var_n + 2);
    EXPECT_EQ(spec.group[0].first[0], 1);
    EXPECT_EQ(spec.group[0].last[0], -1);
    EXPECT_TRUE(zib_varexist("J"));

    zib_parse_var("B[K,2]", key, spec, slots, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Invalid mixture of implicit and explicit dimensions");

    for (const char *ok : {"B[K,]", "B[K,:2]"}) {
        error = false;
        zib_parse_var(ok, key, spec, slots, error);
        EXPECT_FALSE(error) << ok;
        zib_zapvariable(slots[0], true, true, error);
    }

    // A failure undoes the implicit variables already made.
    const int before = zib_vardict.var_n;
    error = false;
    zib_parse_var("B[M,S%X]", key, spec, slots, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Invalid implicit variable name S%X");
    EXPECT_FALSE(zib_varexist("M"));
    EXPECT_EQ(zib_vardict.var_n, before);
}

TEST(IndexArrays, IndexAlongOneDimension) {
    const std::int64_t dims[7] = {2, 3, 0, 0, 0, 0, 0};
    std::int32_t out[6] = {};
    i4_index(2, out, dims);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 6), (std::vector<std::int32_t>{1, 1, 2, 2, 3, 3}));
    std::int64_t out8[6] = {};
    i8_index(1, out8, dims);
    EXPECT_EQ(std::vector<std::int64_t>(out8, out8 + 6), (std::vector<std::int64_t>{1, 2, 1, 2, 1, 2}));
    i8_index(8, out8, dims); // nothing written
    EXPECT_EQ(out8[1], 2);
}

} // namespace
