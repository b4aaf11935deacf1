// The quicksort family: the order of ties, companions, plane columns,
// weights, work-space failures, keys that are not numbers and data on which
// a middle pivot degrades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "karven/core/numerics/sort.h"
#include "karven/core/numerics/workspace.h"
#include "numerics_fixture.h"

namespace {

using vec = std::vector<double>;

// The quicksort exactly as the steps are written, with a stack of 30
// ranges and no fallback, moving one companion: the reference for the order
// of ties.
void reference_sort(vec &key, vec &other) {
    const auto n = static_cast<std::int64_t>(key.size());
    if (n < 2) return;
    std::int64_t lo[30], hi[30];
    int sp = 0;
    lo[sp] = 1;
    hi[sp++] = n;
    const auto k = [&](std::int64_t i) -> double & { return key[static_cast<std::size_t>(i - 1)]; };
    while (sp > 0) {
        --sp;
        std::int64_t l = lo[sp], r = hi[sp];
        while (l < r) {
            std::int64_t i = l, j = r;
            const double p = k((l + r) / 2);
            for (;;) {
                while (k(i) < p) ++i;
                while (p < k(j)) --j;
                if (j < i) break;
                std::swap(k(i), k(j));
                std::swap(other[static_cast<std::size_t>(i - 1)], other[static_cast<std::size_t>(j - 1)]);
                ++i;
                --j;
                if (i > j) break;
            }
            if (j - l < r - i) {
                if (i < r) {
                    lo[sp] = i;
                    hi[sp++] = r;
                }
                r = j;
            } else {
                if (l < j) {
                    lo[sp] = l;
                    hi[sp++] = j;
                }
                l = i;
            }
        }
    }
}

// Keys ascending and every (key, companion) pair kept.
void expect_sorted_pairs(const vec &key0, const vec &comp0, const vec &key, const vec &comp) {
    ASSERT_TRUE(std::is_sorted(key.begin(), key.end()));
    std::vector<std::pair<double, double>> a, b;
    for (std::size_t i = 0; i < key0.size(); ++i) a.emplace_back(key0[i], comp0[i]);
    for (std::size_t i = 0; i < key.size(); ++i) b.emplace_back(key[i], comp[i]);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

}  // namespace

TEST(QuicksortTest, TiesFollowTheSteps) {
    vec x{10, 20, 30}, y{2, 1, 2};
    miqsortxy_y(x, y, 3);
    EXPECT_EQ(y, (vec{1, 2, 2}));
    EXPECT_EQ(x, (vec{20, 30, 10}));

    vec k{1, 1}, c{7, 8};
    miqsortxy_x(k, c, 2);
    EXPECT_EQ(c, (vec{8, 7}));  // two equal keys are exchanged
    vec k3{5, 5, 5}, c3{1, 2, 3};
    miqsortxy_x(k3, c3, 3);
    EXPECT_EQ(c3, (vec{3, 2, 1}));

    vec key{3, 1, 2}, comp{1, 2, 3};  // a, b, c
    miqsortxy_x(key, comp, 3);
    EXPECT_EQ(key, (vec{1, 2, 3}));
    EXPECT_EQ(comp, (vec{2, 3, 1}));  // b, c, a

    vec one{4};
    miqsort(one, 1);
    EXPECT_EQ(one, (vec{4}));
    vec three{3, 1, 2};
    miqsort(three, 3);
    EXPECT_EQ(three, (vec{1, 2, 3}));
    vec ordered{1, 2, 3, 4, 5}, idx{1, 2, 3, 4, 5};
    miqsortxy_x(ordered, idx, 5);
    EXPECT_EQ(idx, (vec{1, 2, 3, 4, 5}));
}

TEST(QuicksortTest, MatchesTheWrittenStepsOnRandomKeysWithTies) {
    std::mt19937 g(11);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 2 + static_cast<int>(g() % 400);
        const int distinct = 1 + static_cast<int>(g() % 12);
        vec key(static_cast<std::size_t>(n)), comp(key.size());
        for (int i = 0; i < n; ++i) {
            key[static_cast<std::size_t>(i)] = static_cast<double>(g() % static_cast<unsigned>(distinct));
            comp[static_cast<std::size_t>(i)] = i;
        }
        vec rk = key, rc = comp;
        reference_sort(rk, rc);
        miqsortxy_x(key, comp, n);
        ASSERT_EQ(key, rk) << n;
        ASSERT_EQ(comp, rc) << "trial " << trial << " n " << n;
    }
}

TEST(QuicksortTest, OrganPipeAndSawtoothStayFastAndCorrect) {
    // A middle pivot peels one element per pass off an organ pipe: the
    // fallback pivot must finish such data in n log n.
    for (int kind = 0; kind < 3; ++kind) {
        const int n = 200000;
        vec key(n), comp(n);
        for (int i = 0; i < n; ++i) {
            key[static_cast<std::size_t>(i)] =
                kind == 0 ? std::min(i, n - i) : kind == 1 ? (i / 1000) % 2 ? 1000 - i % 1000 : i % 1000 : i % 7;
            comp[static_cast<std::size_t>(i)] = i;
        }
        const vec k0 = key, c0 = comp;
        miqsortxy_x(key, comp, n);
        expect_sorted_pairs(k0, c0, key, comp);
    }
}

TEST(QuicksortTest, KeysThatAreNotNumbersStayInTheRange) {
    std::mt19937 g(3);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 1 + static_cast<int>(g() % 60);
        // Guards on both sides: a scan that left 1..n would change them.
        vec buffer(static_cast<std::size_t>(n) + 2, -7.0);
        vec comp(buffer.size(), 0.0);
        for (int i = 1; i <= n; ++i) buffer[static_cast<std::size_t>(i)] = g() % 3 == 0 ? qnan : g() % 5;
        const std::span<double> keys(buffer.data() + 1, static_cast<std::size_t>(n));
        miqsortxy_x(keys, std::span<double>(comp.data() + 1, keys.size()), n);
        EXPECT_EQ(buffer.front(), -7.0);
        EXPECT_EQ(buffer.back(), -7.0);
        const auto nans = std::count_if(keys.begin(), keys.end(), [](double v) { return v != v; });
        EXPECT_EQ(nans, std::count_if(buffer.begin(), buffer.end(), [](double v) { return v != v; }));
    }
    vec all_nan(20, qnan);
    miqsort(all_nan, 20);
    vec f{qnan, 1, qnan};
    misort(f, 3);
}

TEST(QuicksortTest, MembersAndTheirCompanions) {
    vec a{1, 2}, b{5, 4}, c{9, 8};
    miqsortxys(a, b, c, 2);
    EXPECT_EQ(b, (vec{4, 5}));
    EXPECT_EQ(a, (vec{2, 1}));
    EXPECT_EQ(c, (vec{8, 9}));

    vec x{1, 2}, y{5, 4}, s{10, 20}, w{100, 200};
    miqsortxysw_y(x, y, s, w, 2);
    EXPECT_EQ(x, (vec{2, 1}));
    EXPECT_EQ(y, (vec{4, 5}));
    EXPECT_EQ(s, (vec{20, 10}));
    EXPECT_EQ(w, (vec{200, 100}));
    vec x1{1}, y1{5}, s1{2}, w1{3};
    miqsortxysw_y(x1, y1, s1, w1, 1);
    EXPECT_EQ(y1, (vec{5}));

    std::vector<float> f{3, 1, 2, 1};
    miqsort4(f, 4);
    EXPECT_EQ(f, (std::vector<float>{1, 1, 2, 3}));
    std::vector<float> f4{2, 2, 1};
    misort4(f4, 3);
    EXPECT_EQ(f4, (std::vector<float>{1, 2, 2}));
}

TEST(QuicksortTest, BinaryInsertionPlacesAnEqualKeyAfterTheMatch) {
    vec x{2, 2, 2, 3, 2};
    misort(x, 5);
    EXPECT_EQ(x, (vec{2, 2, 2, 2, 3}));
    // The inserted value lands at position 3: a negative zero shows where.
    vec z{0.0, 0.0, 0.0, 1.0, -0.0};
    misort(z, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::signbit(z[static_cast<std::size_t>(i)]), i == 2) << i;
    vec r{5, 4, 3, 2, 1, 0, -1};
    misort(r, 7);
    EXPECT_EQ(r, (vec{-1, 0, 1, 2, 3, 4, 5}));
    vec partial{3, 2, 1};
    misort(partial, 2);
    EXPECT_EQ(partial, (vec{2, 3, 1}));
}

TEST_F(NumericsTest, PlaneColumnsFollowTheKey) {
    // Three points, three values per point, weights one short.
    vec x{3, 1, 2}, y{30, 10, 20}, pl{3, 3.1, 3.2, 1, 1.1, 1.2, 2, 2.1, 2.2}, w{7, 8};
    int flag = -5;
    miqsortxypl_x(x, y, pl, w, 2, 3, 3, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(x, (vec{1, 2, 3}));
    EXPECT_EQ(y, (vec{10, 20, 30}));
    EXPECT_EQ(pl, (vec{1, 1.1, 1.2, 2, 2.1, 2.2, 3, 3.1, 3.2}));
    EXPECT_EQ(w, (vec{7, 8}));

    vec xs{1, 2}, ys{9, 5}, ps{11, 22}, ws{1, 2};
    miqsortxypl_y(xs, ys, ps, ws, 2, 2, 1, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(xs, (vec{2, 1}));
    EXPECT_EQ(ys, (vec{5, 9}));
    EXPECT_EQ(ps, (vec{22, 11}));
    EXPECT_EQ(ws, (vec{2, 1}));

    flag = 4;
    vec single{1}, other{2}, p1{3};
    miqsortxypl_x(single, other, p1, ws, 2, 1, 1, flag);
    EXPECT_EQ(flag, 4);  // n < 2: nothing, the flag untouched
}

TEST_F(NumericsTest, WorkSpaceFailuresLeaveTheOrder) {
    for (int which = 1; which <= 3; ++which) {
        for (const bool by_x : {true, false}) {
            vec x{3, 1, 2}, y{3, 2, 1}, pl{1, 2, 3, 4, 5, 6}, w{1, 2, 3};
            const vec x0 = x, y0 = y, pl0 = pl;
            int flag = 0;
            karven_workspace_fail_for_tests(which);
            const std::string out = printed([&] {
                if (by_x)
                    miqsortxypl_x(x, y, pl, w, 3, 3, 2, flag);
                else
                    miqsortxypl_y(x, y, pl, w, 3, 3, 2, flag);
            });
            karven_workspace_fail_for_tests(0);
            EXPECT_EQ(out, std::string(by_x ? "qSortXYPl_X" : "qsortXYpl_Y") + ": Can't allocate workspace " +
                               std::to_string(which) + "\n");
            EXPECT_EQ(flag, karven_alloc_failed);
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, y0);
            EXPECT_EQ(pl, pl0);
        }
    }
}
