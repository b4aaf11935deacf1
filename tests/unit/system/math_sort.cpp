#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "math_capture.h"
#include "system/math/sort.h"
#include "system/message.h"

namespace {

// The sort as first written: left part pushed, right part taken next, with
// an unbounded table. The library must give the same values and the same
// permutation whatever order it takes the ranges in.
template <typename T>
void reference_sort(std::vector<T> &x, std::vector<int32_t> &it, size_t *max_depth = nullptr) {
    const int64_t n = int64_t(x.size());
    it.resize(x.size());
    for (int64_t k = 0; k < n; ++k)
        it[size_t(k)] = int32_t(k + 1);
    auto X = [&](int64_t k) -> T & { return x[size_t(k - 1)]; };
    auto I = [&](int64_t k) -> int32_t & { return it[size_t(k - 1)]; };
    if (n >= 16) {
        std::vector<std::pair<int64_t, int64_t>> table{{1, n}};
        while (!table.empty()) {
            auto [l, r] = table.back();
            table.pop_back();
            const int64_t m = (l + r) / 2;
            const T a = X(m), b = X(l), c = X(r);
            T p;
            if ((a > b) == (c > a))
                p = a;
            else if ((a > b) != (b > c))
                p = c;
            else
                p = b;
            int64_t i = l, j = r;
            for (;;) {
                while (!(X(i) >= p))
                    ++i;
                while (!(X(j) <= p))
                    --j;
                if (i >= j)
                    break;
                std::swap(X(i), X(j));
                std::swap(I(i), I(j));
                ++i;
                --j;
            }
            if (j - l >= 15)
                table.push_back({l, j});
            if (r - j >= 16)
                table.push_back({j + 1, r});
            if (max_depth)
                *max_depth = std::max(*max_depth, table.size());
        }
    }
    for (int64_t k = n - 1; k >= 1; --k) {
        const T v = X(k);
        const int32_t iv = I(k);
        int64_t q = k + 1;
        while (q <= n && !(X(q) >= v)) {
            X(q - 1) = X(q);
            I(q - 1) = I(q);
            ++q;
        }
        X(q - 1) = v;
        I(q - 1) = iv;
    }
}

std::vector<std::vector<int32_t>> integer_fixtures() {
    std::mt19937 g(11);
    std::vector<std::vector<int32_t>> f;
    for (int n : {0, 1, 2, 15, 16, 17, 100, 5000}) {
        std::vector<int32_t> v(static_cast<size_t>(n));
        for (auto &e : v)
            e = int32_t(g() % 50); // many ties
        f.push_back(v);
    }
    std::vector<int32_t> sorted(100000), reversed(100000), equal(100000, 3), organ(100000);
    for (int k = 0; k < 100000; ++k) {
        sorted[size_t(k)] = k;
        reversed[size_t(k)] = 100000 - k;
        organ[size_t(k)] = std::min(k, 100000 - k);
    }
    f.insert(f.end(), {sorted, reversed, equal, organ});
    return f;
}

TEST(MathSort, SameValuesAndPermutationAsTheReference) {
    for (const auto &fix : integer_fixtures()) {
        SCOPED_TRACE(fix.size());
        auto want = fix;
        std::vector<int32_t> want_it;
        reference_sort(want, want_it);
        ASSERT_TRUE(std::is_sorted(want.begin(), want.end()));

        auto x = fix;
        std::vector<int32_t> it(fix.size(), -1);
        bool error = true;
        gi4_trie(x.data(), it.data(), int32_t(x.size()), error);
        EXPECT_FALSE(error);
        EXPECT_EQ(x, want);
        EXPECT_EQ(it, want_it);

        std::vector<int64_t> x8(fix.begin(), fix.end());
        gi8_trie(x8.data(), it.data(), int32_t(x8.size()), error);
        EXPECT_EQ(it, want_it);
        std::vector<double> xd(fix.begin(), fix.end());
        gr8_trie(xd.data(), it.data(), int32_t(xd.size()), error);
        EXPECT_EQ(it, want_it);
        std::vector<float> xf(fix.begin(), fix.end());
        gr4_trie(xf.data(), it.data(), int32_t(xf.size()), error);
        EXPECT_EQ(it, want_it);
        EXPECT_FALSE(error);

        // Callback member on item numbers designating the values.
        std::vector<int32_t> items(fix.size());
        for (size_t k = 0; k < items.size(); ++k)
            items[k] = int32_t(k + 1);
        gi4_quicksort_index_with_user_gtge(
            items.data(), int32_t(items.size()),
            [&](const int32_t &a, const int32_t &b) { return fix[size_t(a - 1)] > fix[size_t(b - 1)]; },
            [&](const int32_t &a, const int32_t &b) { return fix[size_t(a - 1)] >= fix[size_t(b - 1)]; },
            error);
        EXPECT_EQ(items, want_it);
        std::vector<int64_t> items8(fix.size());
        for (size_t k = 0; k < items8.size(); ++k)
            items8[k] = int64_t(k + 1);
        gi8_quicksort_index_with_user_gtge(
            items8.data(), int64_t(items8.size()),
            [&](const int64_t &a, const int64_t &b) { return fix[size_t(a - 1)] > fix[size_t(b - 1)]; },
            [&](const int64_t &a, const int64_t &b) { return fix[size_t(a - 1)] >= fix[size_t(b - 1)]; },
            error);
        EXPECT_EQ(std::vector<int32_t>(items8.begin(), items8.end()), want_it);
    }
}

// Each partition of the range left of the previous one splits off exactly
// 16 elements on the left: the old order pushed every one of them.
std::vector<int32_t> stack_killer(int32_t n) {
    std::vector<int32_t> x(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        x[size_t(k)] = 1000000000 - k; // larger than every band
    x[size_t(n - 1)] = 0;
    for (int32_t t = 0; 16 * t + 32 <= n - 1; ++t) {
        const int32_t band = 100 * (t + 1);
        x[size_t(16 * t)] = band + 50;
        for (int32_t k = 1; k < 16; ++k)
            x[size_t(16 * t + k)] = band + k;
    }
    return x;
}

TEST(MathSort, AdversarialOrderNoLongerOverflows) {
    const auto fix = stack_killer(20000);
    auto want = fix;
    std::vector<int32_t> want_it;
    size_t depth = 0;
    reference_sort(want, want_it, &depth);
    ASSERT_GT(depth, 1000u); // the old range order ran out of its table here
    MathMessages msgs;
    auto x = fix;
    std::vector<int32_t> it(x.size());
    bool error = true;
    gi4_trie(x.data(), it.data(), int32_t(x.size()), error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(msgs.all().empty());
    EXPECT_EQ(x, want);
    EXPECT_EQ(it, want_it);
}

TEST(MathSort, PermutationAndReorder) {
    std::vector<int32_t> x{3, 1, 2}, it(3), work(3);
    bool error = false;
    gi4_trie(x.data(), it.data(), 3, error);
    EXPECT_EQ(x, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(it, (std::vector<int32_t>{2, 3, 1}));
    std::vector<int32_t> companion{10, 20, 30};
    gi4_sort(companion.data(), work.data(), it.data(), 3);
    EXPECT_EQ(companion, (std::vector<int32_t>{20, 30, 10}));
    std::string s = "a.b.c.", sw(6, ' ');
    gch_sort(s.data(), sw.data(), it.data(), 2, 3);
    EXPECT_EQ(s, "b.c.a.");
    std::vector<double> d{1.5, 2.5, 3.5}, dw(3);
    gr8_sort(d.data(), dw.data(), it.data(), 3);
    EXPECT_EQ(d, (std::vector<double>{2.5, 3.5, 1.5}));

    // n = 1 moves nothing; gi4_quicksort_array refuses n < 1.
    MathMessages msgs;
    std::vector<int32_t> one{7}, one_it{1};
    gi4_sort(one.data(), work.data(), one_it.data(), 1);
    EXPECT_EQ(one, std::vector<int32_t>{7});
    error = false;
    gi4_quicksort_array(one.data(), work.data(), one_it.data(), 0, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{{seve.e, "SORT", "Input array dimension < 1"}}));
    error = false;
    gi4_quicksort_array(companion.data(), work.data(), it.data(), 3, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(companion, (std::vector<int32_t>{30, 10, 20}));
}

TEST(MathSort, NaNIsRefusedAndValuesUntouched) {
    MathMessages msgs;
    std::vector<float> x(40);
    for (size_t k = 0; k < x.size(); ++k)
        x[k] = float(40 - k);
    x[25] = std::numeric_limits<float>::quiet_NaN();
    const auto orig = x;
    std::vector<int32_t> it(40);
    bool error = false;
    gr4_trie(x.data(), it.data(), 40, error);
    EXPECT_TRUE(error);
    for (size_t k = 0; k < x.size(); ++k) {
        if (k != 25) {
            EXPECT_EQ(x[k], orig[k]);
        }
    }
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{{seve.e, "QSORT", "Array contains NaNQ(s)!"}}));
    std::vector<double> d{2, std::nan("")};
    gr8_trie(d.data(), it.data(), 2, error);
    EXPECT_TRUE(error);
    // n = 0 clears the flag and returns; n = 1 gives it(1) = 1.
    gr8_trie(d.data(), it.data(), 0, error);
    EXPECT_FALSE(error);
    it[0] = 9;
    gr8_trie(d.data(), it.data(), 1, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(it[0], 1);
}

TEST(MathSort, StringsByCharacterCode) {
    const std::vector<std::string> words{"banana", "Banana", "apple ", "cherry", "apple ", "Zebra ",
                                         "aardva", "b     ", "banan ", "zz    ", "A     ", "mango ",
                                         "kiwi  ", "lemon ", "lime  ", "grape ", "fig   ", "date  "};
    std::string all;
    for (auto &w : words)
        all += w;
    std::vector<int32_t> it(words.size());
    bool error = true;
    gch_trie(all.data(), it.data(), int32_t(words.size()), 6, error);
    EXPECT_FALSE(error);
    std::vector<std::string> want = words;
    std::stable_sort(want.begin(), want.end());
    for (size_t k = 0; k < words.size(); ++k) {
        EXPECT_EQ(all.substr(6 * k, 6), want[k]);
        EXPECT_EQ(words[size_t(it[k] - 1)], want[k]);
    }
    EXPECT_LT(all.find("Banana"), all.find("apple")); // B before a
}

} // namespace
