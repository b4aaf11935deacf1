// Incarnation, one-value scratch descriptors, sameness and copy-back.
#include <cmath>
#include <cstring>
#include <limits>

#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/references.h"
#include "test_support.h"
#include "variables_fixture.h"

namespace {

using Incarnate = VarTest;

TEST_F(Incarnate, ConversionMakesAScratchCopy) {
    define(-13, "I[10]");
    zib_vardesc src = desc_of("I");
    src.readonly = true;
    for (int k = 0; k < 10; ++k) static_cast<std::int32_t *>(src.addr)[k] = k - 3;
    zib_vardesc out;
    bool error = true;
    zib_incarnate_desc(-12, src, out, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(out.type, -12);
    EXPECT_EQ(out.size, 20);
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.ndim, 1);
    EXPECT_EQ(out.dims[0], 10);
    EXPECT_TRUE(out.readonly);
    EXPECT_EQ(static_cast<double *>(out.addr)[9], 6.0);
    EXPECT_TRUE(zib_notsamedesc(src, out));
    zib_volatile(out);

    zib_incarnate_desc(-13, src, out, error);
    EXPECT_FALSE(error);
    EXPECT_FALSE(zib_notsamedesc(src, out));
    zib_vardesc other = src;
    other.readonly = false;
    EXPECT_TRUE(zib_notsamedesc(src, other));
    other = src;
    other.header_addr = &other;
    EXPECT_FALSE(zib_notsamedesc(src, other));
}

TEST_F(Incarnate, GuardedConversionToIntegers) {
    define(-12, "D");
    define(-19, "L");
    double &d = *static_cast<double *>(desc_of("D").addr);
    const struct {
        double value;
        std::int32_t expected;
        const char *message;
    } cases[] = {
        {2.5, 3, nullptr},
        {-2.5, -3, nullptr},
        {3.0e9, 0, "Float value is too large to accomodate in an INTEGER*4"},
        {std::numeric_limits<double>::quiet_NaN(), 0,
         "Cannot convert non-finite value (NaN, +Inf or -Inf) to INTEGER*4"},
    };
    for (const auto &c : cases) {
        d = c.value;
        zib_vardesc out;
        bool error = false;
        karven_test::CaptureStdout capture;
        zib_incarnate_desc(-13, desc_of("D"), out, error);
        const std::string printed = capture.take();
        if (c.message == nullptr) {
            ASSERT_FALSE(error);
            EXPECT_EQ(*static_cast<std::int32_t *>(out.addr), c.expected);
            zib_volatile(out);
        } else {
            EXPECT_TRUE(error);
            EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
            // The half-made copy holds no memory.
            EXPECT_EQ(out.addr, nullptr);
            EXPECT_NE(out.status, -1);
        }
    }
    *static_cast<std::int64_t *>(desc_of("L").addr) = std::int64_t{1} << 31;
    zib_vardesc out;
    bool error = false;
    karven_test::CaptureStdout capture;
    zib_incarnate_desc(-13, desc_of("L"), out, error);
    EXPECT_TRUE(error);
    EXPECT_NE(capture.take().find("INTEGER*8 value is too large to accomodate in an INTEGER*4"), std::string::npos);
}

TEST_F(Incarnate, RefusedTypes) {
    define(-14, "B");
    define(-11, "R");
    define(-17, "Z");
    define(0, "C*4");
    const struct {
        int wanted;
        const char *source, *message;
    } cases[] = {
        {-11, "B", "Bad variable type (1)"},
        {-19, "C", "Bad variable type (4)"},
        {-14, "R", "Bad incarnation type"},
        {-17, "R", "Cannot convert to COMPLEX*4 (not implemented)"},
        {-12, "Z", "Cannot convert COMPLEX*4 to REAL*8"},
        {-13, "Z", "Cannot convert COMPLEX*4 to INTEGER*4"},
    };
    for (const auto &c : cases) {
        zib_vardesc out;
        bool error = false;
        zib_incarnate_desc(c.wanted, desc_of(c.source), out, error);
        EXPECT_TRUE(error) << c.message;
        EXPECT_EQ(last_text(), c.message);
    }
    zib_vardesc out;
    bool error = false;
    zib_incarnate_desc(-14, desc_of("B"), out, error);
    EXPECT_FALSE(error);
    EXPECT_FALSE(zib_notsamedesc(out, desc_of("B")));
}

TEST_F(Incarnate, OneValueScratchDescriptors) {
    zib_vardesc d;
    bool error = false;
    zib_incarnate_r8(1.5, d, error);
    EXPECT_EQ(d.type, -12);
    EXPECT_EQ(d.size, 2);
    EXPECT_EQ(d.status, -1);
    EXPECT_TRUE(d.readonly);
    EXPECT_EQ(*static_cast<double *>(d.addr), 1.5);
    zib_volatile(d);
    zib_incarnate_i8(-7, d, error);
    EXPECT_EQ(d.type, -19);
    EXPECT_EQ(*static_cast<std::int64_t *>(d.addr), -7);
    zib_volatile(d);
    zib_incarnate_i4(9, d, error);
    EXPECT_EQ(d.type, -13);
    EXPECT_EQ(d.size, 1);
    zib_volatile(d);
    zib_incarnate_ch("HELLO", d, error);
    EXPECT_EQ(d.type, 5);
    EXPECT_EQ(d.size, 2);
    EXPECT_EQ(std::string(static_cast<char *>(d.addr), 5), "HELLO");
    zib_volatile(d);
    EXPECT_FALSE(error);
}

TEST_F(Incarnate, CopyBackWritesTheChangedPart) {
    define(-11, "M[10,10]");
    const zib_vardesc m = desc_of("M");
    float *data = static_cast<float *>(m.addr);
    zib_vardesc row;
    bool found = true;
    zib_materialize("M[3,2:5]", row, found);
    ASSERT_TRUE(found);
    ASSERT_EQ(row.status, -1);
    ASSERT_EQ(row.ndim, 1);
    ASSERT_EQ(row.dims[0], 4);
    for (int k = 0; k < 4; ++k) static_cast<float *>(row.addr)[k] = static_cast<float>(k + 1);
    const std::int64_t first[7] = {3, 2}, last[7] = {3, 5};
    bool error = false;
    copy_back(row, m, 2, first, last, "M[3,2:5]", error);
    ASSERT_FALSE(error) << last_text();
    for (int col = 1; col <= 10; ++col)
        for (int r = 1; r <= 10; ++r) {
            const float expected = (r == 3 && col >= 2 && col <= 5) ? static_cast<float>(col - 1) : 0.0f;
            EXPECT_EQ(data[(col - 1) * 10 + (r - 1)], expected) << r << "," << col;
        }
    zib_volatile(row);

    const std::int64_t open_first[7] = {0, 2}, open_last[7] = {0, 5};
    copy_back(row, m, 2, open_first, open_last, "M", error);
    EXPECT_EQ(last_text(), "Dummy dimensions remaining in COPY_BACK");
    error = false;
    copy_back(row, m, 0, first, last, "M", error);
    EXPECT_EQ(last_text(), "Copying back a full copy of M");
    error = false;
    const std::int64_t wrong_last[7] = {3, 6};
    copy_back(row, m, 2, first, wrong_last, "M", error);
    EXPECT_EQ(last_text(), "Internal logic error detected in COPY_BACK");
}

} // namespace
