#include "system_env.h"

#include "system/memory.h"

#include <cstring>

using namespace karven_test;

TEST(MemoryTest, IndexesAgainstTheReferenceArray) {
    int64_t ref = locwrd(ourpointerref);
    EXPECT_EQ(zun_pointer(ref, ourpointerref), 1);
    EXPECT_EQ(zun_pointer(ref - 4, ourpointerref), 0);
    EXPECT_EQ(zun_pointer(ref - 5, ourpointerref), -1);
    EXPECT_EQ(zun_pointer(ref + 2, ourpointerref), 1);
    EXPECT_EQ(zun_pointer(ref + 8, ourpointerref), 3);
    EXPECT_EQ(bytpnt(ref + 10, ourpointerref), 11);
    char field[8] = "abc";
    EXPECT_EQ(zun_byte_at(bytpnt(locstr(field), ourpointerref)), field);
}

TEST(MemoryTest, BlocksAreAddressableThroughWordIndexes) {
    int64_t address = 0;
    ASSERT_EQ(zib_getvm4(100, address), 1);
    int64_t i = zun_pointer(address, ourpointerref);
    int32_t *words = zun_word_at(i);
    for (int k = 0; k < 100; ++k) words[k] = k;
    EXPECT_EQ(reinterpret_cast<int32_t *>(address)[99], 99);
    free_vm4(100, address);
    ASSERT_EQ(zib_getvm8c(3, address), 1);
    free_vm8(3, address);
}

TEST(MemoryTest, FailedAllocationIsReported) {
    int64_t address = 0;
    CaptureStdout out;
    // A size no machine holds (and no allocator is asked for).
    EXPECT_EQ(zib_getvm8(int64_t{1} << 61, address), 0);
    std::string said = out.take();
    EXPECT_EQ(said.rfind("F-ZIB_GETVM8,  Memory allocation failed: errno=12, Nwords=2305843009213693952, Nbytes=9223372036854775808\n", 0),
              0u)
        << said;
    EXPECT_EQ(errno, 0);
}

TEST(MemoryTest, BlocksBeyondTheLimitAreRefusedAndZeroedBlocksAreZero) {
    EXPECT_GT(zib_memory_limit(), int64_t{1} << 20); // the machine's memory by default
    int64_t address = 0;
    zib_set_memory_limit(4096);
    {
        CaptureStdout out;
        EXPECT_EQ(zib_getvm8(1025, address), 0);
        EXPECT_EQ(zib_getvm8z(1025, address), 0);
        EXPECT_NE(out.take().find("F-ZIB_GETVM8,  Memory allocation failed: errno=12, Nwords=1025, Nbytes=4100"),
                  std::string::npos);
    }
    ASSERT_EQ(zib_getvm8z(1024, address), 1);
    const auto *words = reinterpret_cast<const int32_t *>(address);
    for (int k = 0; k < 1024; ++k) ASSERT_EQ(words[k], 0);
    free_vm8(1024, address);
    zib_set_memory_limit(-1);
    EXPECT_GT(zib_memory_limit(), 4096);
}

TEST(MemoryTest, FieldsAndNulTerminatedText) {
    char out[16];
    CFC_f2c_strcpy(out, "ab   ", 5);
    EXPECT_STREQ(out, "ab");
    CFC_f2c_strcpy(out, "     ", 5);
    EXPECT_STREQ(out, "");
    CFC_f2c_strcpy(out, "a\0cde", 5);
    EXPECT_STREQ(out, "a");
    CFC_f2c_strcpy(nullptr, "ab", 2);
    char field[6];
    CFC_c2f_strcpy(field, 6, "");
    EXPECT_EQ(std::string(field, 6), "      ");
    CFC_c2f_strcpy(field, 6, "toolongtext");
    EXPECT_EQ(std::string(field, 6), "toolon");
    CFC_c2f_strcpy(field, 6, nullptr);
    EXPECT_EQ(std::string(field, 6), "      ");
    std::strcpy(field, "abcde");
    CFC_padWithSpace(field, 1, 3);
    EXPECT_STREQ(field, "a  de");
    CFC_padWithSpace(field, 3, 3);
    EXPECT_STREQ(field, "a  de");
    char text[] = "x y  ";
    CFC_suppressEndingSpaces(text);
    EXPECT_STREQ(text, "x y");
    CFC_c2fz_strcpy(out, nullptr);
    EXPECT_STREQ(out, "");
    int two = 2, four = 4, three = 3;
    EXPECT_EQ(cmp_fstring("ab", two, "ab  ", four), 0);
    EXPECT_EQ(cmp_fstring("ab  ", four, "ab", two), 0);
    EXPECT_EQ(cmp_fstring("ab", two, "abc", three), 1);
    EXPECT_EQ(cmp_fstring("ax", two, "ab", two), 1);
}
