#include "tasks/primes/primes.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Primes, MarksPrimesAndClearsTheRest) {
    std::vector<std::int64_t> list(100);
    primes_mark(list);
    std::vector<std::int64_t> primes;
    for (auto v : list)
        if (v != 0) primes.push_back(v);
    EXPECT_EQ(primes, (std::vector<std::int64_t>{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47,
                                                 53, 59, 61, 67, 71, 73, 79, 83, 89, 97}));
    EXPECT_EQ(list[0], 0); // 1 is no prime
}

TEST(Primes, LargeEndOfTheRange) {
    // Only the tail matters here; the head is the same computation.
    std::vector<std::int64_t> list(2000000);
    primes_mark(list);
    EXPECT_EQ(list[1999993 - 1], 1999993);
    EXPECT_EQ(list[2000000 - 1], 0);
    EXPECT_EQ(list[1999999 - 1], 0); // 1999999 = 17 * 117647
}
