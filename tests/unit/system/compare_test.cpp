// Tolerance tests, DIFF field printers and equivalence classes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "math_capture.h"
#include "system/compare.h"
#include "system/eclass.h"
#include "system/message.h"

namespace {

TEST(Compare, ScalarTolerance) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(nearly_equal_r4_0d(1.0f, 1.0000005f, 1.0e-6f));
    EXPECT_FALSE(nearly_equal_r4_0d(1.0f, 1.00001f, 1.0e-6f));
    EXPECT_FALSE(nearly_equal_r4_0d(0.0f, 1.0e-40f, 1.0e-6f));
    EXPECT_TRUE(nearly_equal_r4_0d(0.0f, 0.0f, 1.0e-6f));
    EXPECT_TRUE(nearly_equal_r4_0d(-0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(nearly_equal_r4_0d(nan, nan, 1.0f));
    EXPECT_TRUE(nearly_equal_r8_0d(1.0, 1.0 + 1e-15, 1.0e-14));
    EXPECT_FALSE(nearly_equal_r8_0d(1.0, 1.0 + 1e-13, 1.0e-14));
    EXPECT_FALSE(nearly_equal_r8_0d(std::nan(""), 1.0, 1.0));

    const std::vector<float> a = {1.0f, 0.0f, 3.0f}, b = {1.0000002f, 0.0f, 3.0f};
    EXPECT_TRUE(nearly_equal_r4_1d(a.data(), b.data(), 3, 1.0e-6f));
    const std::vector<float> c = {1.0f, 0.0f, 3.1f};
    EXPECT_FALSE(nearly_equal_r4_1d(a.data(), c.data(), 3, 1.0e-6f));
    EXPECT_TRUE(nearly_equal_r4_1d(a.data(), c.data(), 0, 1.0e-6f));
    const std::vector<float> z = {0.0f}, tiny = {1.0e-30f};
    EXPECT_FALSE(nearly_equal_r4_1d(z.data(), tiny.data(), 1, 1.0e-6f));
}

TEST(Compare, DiffLinesAndSectionHeader) {
    qmessage_reset_for_tests();
    MathMessages m;
    bool differ = false;
    zun_diff_inte("DIFF", "General", differ, "NDIM:", 3, 4);
    EXPECT_TRUE(differ);
    zun_diff_inte("DIFF", "General", differ, "DIM1:", 5, 5);
    zun_diff_char("DIFF", "General", differ, "TYPE:", "IMAGE   ", "IMAGE");
    zun_diff_char("DIFF", "General", differ, "UNIT:", "K", "Jy/beam");
    zun_diff_long("DIFF", "General", differ, "SIZE:", -1, 10000000000LL);
    zun_diff_real("DIFF", "General", differ, "RMS:", 1.0f, 1.0000005f);
    zun_diff_real("DIFF", "General", differ, "RMS:", 12345.678f, 0.01f);
    zun_diff_dble("DIFF", "General", differ, "RA:", 1.5, 1.5 + 1e-10);
    zun_diff_real("DIFF", "General", differ, "TINY:", 2.0e5f, -0.05f);
    const std::vector<std::string> want = {
        "General sections differ",
        "  NDIM:                        3                   4",
        "  UNIT:                        K                   Jy/beam",
        "  SIZE:                        -1                  10000000000",
        "  RMS:                           12346.             1.00000E-02",
        "  RA:                            1.50000000000       1.50000000010",
        "  TINY:                         2.00000E+05        -5.00000E-02",
    };
    EXPECT_EQ(m.texts(), want);
    for (const auto &msg : m.all()) {
        EXPECT_EQ(msg.kind, seve.r);
        EXPECT_EQ(msg.routine, "DIFF");
    }
}

TEST(Compare, DiffData) {
    MathMessages m;
    const std::vector<float> a = {1, 2, 3}, b = {1, 2, 3.5f};
    zun_diff_datar4("DIFF", a.data(), a.data(), 3);
    EXPECT_TRUE(m.texts().empty());
    zun_diff_datar4("DIFF", a.data(), b.data(), 3);
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Data differ by 1.0E-06 relative difference at least"});
}

TEST(Eclass, IntegersGroupInOrderOfFirstMember) {
    qmath_eclass_inte r;
    bool error = false;
    reallocate_eclass_inte(r, 5, error);
    ASSERT_FALSE(error);
    r.item1 = {5, 3, 5, 7, 3};
    r.counts = {1, 1, 1, 1, 1};
    eclass_inte(eclass_inte_eq, r);
    EXPECT_EQ(r.nclasses, 3);
    EXPECT_EQ(r.class_of, (std::vector<std::int32_t>{1, 2, 1, 3, 2}));
    EXPECT_EQ(std::vector<std::int32_t>(r.item1.begin(), r.item1.begin() + 3), (std::vector<std::int32_t>{5, 3, 7}));
    EXPECT_EQ(std::vector<std::int32_t>(r.counts.begin(), r.counts.begin() + 3), (std::vector<std::int32_t>{2, 2, 1}));

    reallocate_eclass_inte(r, 1, error);
    r.item1[0] = 9;
    r.counts[0] = 4;
    eclass_inte(eclass_inte_eq, r);
    EXPECT_EQ(r.nclasses, 1);
    EXPECT_EQ(r.counts[0], 4);
    reallocate_eclass_inte(r, 0, error);
    eclass_inte(eclass_inte_eq, r);
    EXPECT_EQ(r.nclasses, 0);
    free_eclass_inte(r, error);
    EXPECT_FALSE(error);
    EXPECT_FALSE(r.allocated);
}

TEST(Eclass, ReallocationKeepsOrReplacesTheArrays) {
    MathMessages m;
    qmath_eclass_inte r;
    bool error = false;
    reallocate_eclass_inte(r, 3, error);
    r.item1 = {4, 5, 6};
    reallocate_eclass_inte(r, 3, error);
    EXPECT_EQ(r.item1, (std::vector<std::int32_t>{4, 5, 6}));
    reallocate_eclass_inte(r, 2, error);
    EXPECT_EQ(r.item1.size(), 2u);
    EXPECT_EQ(r.nitems, 2);
    const std::vector<std::string> want = {
        "Welcome", "Allocated ECLASS of size: 3",
        "Welcome", "Eclass already associated at the right size: 3",
        "Welcome", "Pointer eclass already associated but with a different size => Freeing it first",
        "Welcome", "Allocated ECLASS of size: 2",
    };
    EXPECT_EQ(m.texts(), want);
    EXPECT_EQ(m.all()[0].routine, "REALLOCATE>ECLASS>INTE");
    EXPECT_EQ(m.all()[0].kind, seve.t);
    EXPECT_EQ(m.all()[6].routine, "FREE>ECLASS>INTE");
}

bool within_tenth(double a1, double b1, double a2, double b2) {
    return std::fabs(a1 - b1) < 0.1 && std::fabs(a2 - b2) < 0.1;
}

TEST(Eclass, OtherKindsAndWalkingAClass) {
    qmath_eclass_2inte1char t;
    bool error = false;
    reallocate_eclass_2inte1char(t, 3, error);
    t.item1 = {1, 1, 1};
    t.item2 = {2, 2, 2};
    t.item3 = {"ZIB", "ZIB   ", "PLOT"};
    t.counts = {1, 1, 1};
    eclass_2inte1char(eclass_2inte1char_eq, t);
    EXPECT_EQ(t.nclasses, 2);
    EXPECT_EQ(t.class_of, (std::vector<std::int32_t>{1, 1, 2}));

    qmath_eclass_dble d;
    reallocate_eclass_dble(d, 3, error);
    d.item1 = {std::nan(""), std::nan(""), 1.0};
    d.counts = {1, 1, 1};
    eclass_dble(eclass_dble_eq, d);
    EXPECT_EQ(d.nclasses, 3); // a not-a-number equals nothing

    // A caller's equality, not transitive: items join the first close representative.
    qmath_eclass_2dble r;
    reallocate_eclass_2dble(r, 5, error);
    r.item1 = {0.0, 0.05, 1.0, 0.12, 1.02};
    r.item2 = {0.0, 0.0, 1.0, 0.0, 1.0};
    r.counts = {1, 1, 1, 1, 1};
    eclass_2dble(within_tenth, r);
    EXPECT_EQ(r.nclasses, 3);
    EXPECT_EQ(r.class_of, (std::vector<std::int32_t>{1, 1, 2, 3, 2}));

    std::int32_t pos = 0;
    bool found = false;
    std::vector<std::int32_t> members;
    for (;;) {
        eclass_2dble_getnext(r, 2, pos, found, error);
        if (!found) break;
        members.push_back(pos);
    }
    EXPECT_EQ(members, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(pos, 5);
    pos = r.nitems + 1;
    eclass_2dble_getprev(r, 1, pos, found, error);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(error);

    MathMessages m;
    for (std::int32_t bad : {0, 4}) {
        pos = 2;
        error = false;
        eclass_2dble_getnext(r, bad, pos, found, error);
        EXPECT_TRUE(error);
        EXPECT_EQ(pos, 2);
    }
    eclass_2dble_getprev(r, 9, pos, found, error);
    ASSERT_EQ(m.all().size(), 3u);
    EXPECT_EQ(m.all()[0].text, "Invalid class number");
    EXPECT_EQ(m.all()[0].routine, "ECLASS>GET>NEXT");
    EXPECT_EQ(m.all()[2].routine, "ECLASS>GET>PREV");
}

} // namespace
