// Element kernels: combination cases, special values and the integer mends.
#include <bit>
#include <cmath>
#include <limits>

#include "expressions_fixture.h"
#include "interpreter/expressions/kernels.h"

using expr_test::ExprTest;
using i64 = std::int64_t;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
const double dnan = std::numeric_limits<double>::quiet_NaN();
const float fnan = std::numeric_limits<float>::quiet_NaN();

template <class T> T bin(zib_kernel k, T a, T b)
{
    T out{};
    EXPECT_EQ(k(1, &out, 1, &a, 1, &b), 0);
    return out;
}
template <class T> T un(zib_kernel k, T a)
{
    T out{};
    i64 zero = 0;
    EXPECT_EQ(k(1, &out, 1, &a, 0, &zero), 0);
    return out;
}
} // namespace

class Kernels : public ExprTest {};

TEST_F(Kernels, BroadcastCasesAndCountError)
{
    double a[5] = {1, 2, 3, 4, 5}, two = 2, out[5] = {};
    ASSERT_EQ(lzib_d_bplus(5, out, 1, &two, 5, a), 0);
    EXPECT_EQ(out[4], 7);
    ASSERT_EQ(lzib_d_mul(4, out, 1, &two, 1, &two), 0); // scalar with scalar fills every element
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(out[4], 7);
    ASSERT_EQ(lzib_d_bminus(5, out, 5, a, 1, &two), 0);
    EXPECT_EQ(out[0], -1);
    double keep[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(lzib_d_bplus(5, keep, 3, a, 5, a), 1);
    EXPECT_EQ(keep[0], 9);
    EXPECT_TRUE(has_message("E-D_BPLUS,  Inconsistent dimensions 5 3 5"));
    // Zero elements: nothing stored, no failure.
    EXPECT_EQ(lzib_d_bplus(0, keep, 1, &two, 1, &two), 0);
    // In place: the result in the storage of an operand.
    ASSERT_EQ(lzib_d_mul(5, a, 5, a, 5, a), 0);
    EXPECT_EQ(a[4], 25);
}

TEST_F(Kernels, RelationsFollowIeeeAndWholeArrayEquality)
{
    std::int32_t r = 7;
    for (auto k : {lzib_d_eq, lzib_d_le, lzib_d_lt, lzib_d_ge, lzib_d_gt}) {
        double x = dnan, y = 1;
        ASSERT_EQ(k(1, &r, 1, &x, 1, &y), 0);
        EXPECT_EQ(r, 0);
        ASSERT_EQ(k(1, &r, 1, &x, 1, &x), 0);
        EXPECT_EQ(r, 0);
    }
    double x = dnan;
    lzib_d_ne(1, &r, 1, &x, 1, &x);
    EXPECT_EQ(r, -1);
    double pz = 0.0, nz = -0.0;
    lzib_d_eq(1, &r, 1, &pz, 1, &nz);
    EXPECT_EQ(r, -1);
    i64 big = i64(1) << 53, big1 = big + 1, lowest = std::numeric_limits<i64>::min(), zero = 0;
    lzib_i_eq(1, &r, 1, &big, 1, &big1);
    EXPECT_EQ(r, 0);
    lzib_i_lt(1, &r, 1, &big, 1, &big1);
    EXPECT_EQ(r, -1);
    lzib_i_lt(1, &r, 1, &lowest, 1, &zero);
    EXPECT_EQ(r, -1);

    float a[3] = {1, 2, 3}, b[3] = {1, 2, 4}, c[3] = {1, 2, 3};
    lzib_s_eq(1, &r, 3, a, 3, b);
    EXPECT_EQ(r, 0);
    lzib_s_eq(1, &r, 3, a, 3, c);
    EXPECT_EQ(r, -1);
    a[1] = c[1] = fnan;
    lzib_s_eq(1, &r, 3, a, 3, c);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(lzib_s_ne(1, &r, 3, a, 3, c), 1);
    EXPECT_TRUE(has_message("E-S_NE,  Inconsistent dimensions 1 3 3"));
    // Logical results overwrite a 4-byte real operand in place.
    float v[3] = {1, 5, 3}, three = 3;
    ASSERT_EQ(lzib_s_lt(3, v, 3, v, 1, &three), 0);
    const std::int32_t *w = reinterpret_cast<const std::int32_t *>(v);
    EXPECT_EQ(w[0], -1);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 0);
}

TEST_F(Kernels, LogicalWords)
{
    std::int32_t t = -1, f = 0, out[4] = {};
    EXPECT_EQ(bin<std::int32_t>(lzib_l_eq, t, t), -1);
    EXPECT_EQ(bin<std::int32_t>(lzib_l_eq, f, f), -1);
    EXPECT_EQ(bin<std::int32_t>(lzib_l_eq, t, f), 0);
    EXPECT_EQ(bin<std::int32_t>(lzib_l_and, t, f), 0);
    EXPECT_EQ(bin<std::int32_t>(lzib_l_or, f, f), 0);
    i64 zero = 0;
    ASSERT_EQ(lzib_l_not(4, out, 1, &t, 0, &zero), 0);
    EXPECT_EQ(out[3], 0);
    std::int32_t two[2] = {-1, 0};
    EXPECT_EQ(lzib_l_exist(3, out, 2, two, 0, &zero), 1);
    EXPECT_TRUE(has_message("E-L_EXIST,  Inconsistent dimensions 3 2"));
}

TEST_F(Kernels, DivisionByZeroAndIntegerMends)
{
    const double dz = 0.0;
    EXPECT_EQ(bin<double>(lzib_d_div, 1.0, dz), inf);
    EXPECT_EQ(bin<double>(lzib_d_div, 1.0, -0.0), inf);
    EXPECT_EQ(bin<double>(lzib_d_div, -1.0, dz), -inf);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(bin<double>(lzib_d_div, 0.0, dz)), 0x7FF4000000000000ull);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(bin<float>(lzib_s_div, 0.0f, 0.0f)), 0xFFC00000u);
    EXPECT_TRUE(std::isnan(bin<double>(lzib_d_div, 1.0, dnan)));
    const i64 max = std::numeric_limits<i64>::max(), min = std::numeric_limits<i64>::min();
    struct {
        zib_kernel k;
        i64 a, b, r;
    } cases[] = {
        {lzib_i_div, 7, 2, 3},     {lzib_i_div, -7, 2, -3},   {lzib_i_div, 5, 0, max},  {lzib_i_div, -5, 0, min},
        {lzib_i_div, 0, 0, 0},     {lzib_i_div, min, -1, min}, {lzib_i_mod, 7, 3, 1},   {lzib_i_mod, -7, 3, 2},
        {lzib_i_mod, 7, -3, 1},    {lzib_i_mod, -7, -3, -4},   {lzib_i_mod, 5, 0, 0},   {lzib_i_mod, min, -1, 0},
        {lzib_i_power, 2, 10, 1024}, {lzib_i_power, 2, -1, 0}, {lzib_i_power, -1, -3, -1}, {lzib_i_power, 1, -5, 1},
        {lzib_i_power, 0, 0, 1},   {lzib_i_power, 0, 3, 0},    {lzib_i_power, 2, 64, 0}, {lzib_i_power, 0, -2, 0},
        {lzib_i_dim, 3, 5, 0},     {lzib_i_dim, 5, 3, 2},      {lzib_i_sign, -3, 2, 3},  {lzib_i_sign, 5, -1, -5},
        {lzib_i_bplus, max, 1, min}, {lzib_i_mul, max, 2, -2},
    };
    for (const auto &c : cases) EXPECT_EQ(bin<i64>(c.k, c.a, c.b), c.r) << c.a << " " << c.b;
    i64 out = 5;
    EXPECT_EQ(lzib_i_atan2(1, &out, 1, &out, 1, &out), 1);
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(has_message("E-I_ATAN2,  Not implemented"));
}

TEST_F(Kernels, RealPowerModMinMaxSign)
{
    EXPECT_EQ(bin<float>(lzib_s_power, -2.0f, 3.0f), -8.0f);
    EXPECT_EQ(bin<float>(lzib_s_power, 2.0f, 3.0000002f), 8.0f);
    EXPECT_EQ(bin<float>(lzib_s_power, -2.0f, 3.0000002f), -8.0f);
    EXPECT_TRUE(std::isnan(bin<double>(lzib_d_power, -8.0, 1.0 / 3.0)));
    EXPECT_EQ(bin<double>(lzib_d_power, dnan, 0.0), 1.0);
    EXPECT_EQ(bin<double>(lzib_d_power, 0.0, -1.0), inf);
    // Array base with a single exponent of 2 squares; other integers multiply.
    double base[3] = {-3, 0.5, 2}, e2 = 2, e3 = -2, out[3];
    lzib_d_power(3, out, 3, base, 1, &e2);
    EXPECT_EQ(out[0], 9);
    lzib_d_power(3, out, 3, base, 1, &e3);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(bin<double>(lzib_d_mod, -5.5, 2.0), 0.5);
    EXPECT_EQ(bin<double>(lzib_d_mod, -7.0, -3.0), -4.0);
    EXPECT_TRUE(std::isnan(bin<double>(lzib_d_mod, 1.0, 0.0)));
    EXPECT_TRUE(std::isnan(bin<double>(lzib_d_min, 1.0, dnan)));
    EXPECT_EQ(bin<double>(lzib_d_min, dnan, 1.0), 1.0);
    EXPECT_TRUE(std::isnan(bin<double>(lzib_d_max, 1.0, dnan)));
    EXPECT_EQ(bin<double>(lzib_d_sign, 3.0, -0.0), 3.0);
    EXPECT_EQ(bin<double>(lzib_d_sign, 3.0, dnan), 3.0);
    EXPECT_TRUE(std::isnan(bin<double>(lzib_d_dim, 1.0, dnan)));
    EXPECT_DOUBLE_EQ(bin<double>(lzib_d_atan2, 1.0, 0.0), M_PI / 2);
    // MOD in the storage of the divisor.
    i64 a = -1, b = 3;
    lzib_i_mod(1, &b, 1, &a, 1, &b);
    EXPECT_EQ(b, 2);
}

TEST_F(Kernels, UnaryDomainsWholeNumbersAndBessel)
{
    float v[4] = {2, -1.5f, fnan, 0.25f}, out[4];
    ASSERT_EQ(lzib_s_acos(4, out, 4, v, 0, v), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(out[i]), 0xFFC00000u);
    EXPECT_FLOAT_EQ(out[3], std::acos(0.25f));
    double s[3] = {-4, dnan, 0.25}, so[3];
    lzib_d_sqrt(3, so, 3, s, 0, s);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(so[0]), 0x7FF4000000000000ull);
    EXPECT_EQ(so[2], 0.5);
    EXPECT_TRUE(std::signbit(un<double>(lzib_d_sqrt, -0.0)));
    EXPECT_EQ(un<double>(lzib_d_log, 0.0), -inf);
    EXPECT_EQ(un<double>(lzib_d_int, -2.5), -3);
    EXPECT_EQ(un<double>(lzib_d_int, 2.5), 2);
    EXPECT_EQ(un<double>(lzib_d_nint, -2.5), -3);
    EXPECT_EQ(un<double>(lzib_d_nint, 2.5), 3);
    EXPECT_EQ(un<float>(lzib_s_int, 3.0e9f), 3.0e9f);
    // FLOOR and CEILING keep values beyond the 4-byte integer range and NaN.
    EXPECT_EQ(un<float>(lzib_s_floor, 3.0e9f), 3.0e9f);
    EXPECT_EQ(un<double>(lzib_d_ceiling, -1.0e12 - 0.5), -1.0e12);
    EXPECT_TRUE(std::isnan(un<double>(lzib_d_floor, dnan)));
    EXPECT_TRUE(std::signbit(un<double>(lzib_d_uminus, 0.0)));
    EXPECT_FALSE(std::signbit(un<double>(lzib_d_abs, -0.0)));
    const i64 min = std::numeric_limits<i64>::min();
    EXPECT_EQ(un<i64>(lzib_i_abs, min), min);
    EXPECT_EQ(un<i64>(lzib_i_uminus, min), min);
    EXPECT_EQ(un<i64>(lzib_i_floor, 42), 42);
    i64 iv = 4, io[2] = {7, 7};
    EXPECT_EQ(lzib_i_sqrt(2, io, 1, &iv, 0, &iv), 1);
    EXPECT_EQ(io[1], 0);
    EXPECT_TRUE(has_message("E-I_SQRT,  Not implemented"));
    // BESSEL_JN: order 2.6 is 3; orders beyond 4-byte integers give the NaN.
    double order = 2.6, x[3] = {0.5, 1, 2}, jn[3];
    ASSERT_EQ(lzib_d_bessel_jn(3, jn, 1, &order, 3, x), 0);
    EXPECT_DOUBLE_EQ(jn[2], ::jn(3, 2.0));
    double huge = 1e10, one = 1;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(bin<double>(lzib_d_bessel_yn, huge, one)), 0x7FF4000000000000ull);
    EXPECT_EQ(lzib_d_bessel_jn(4, jn, 3, x, 4, x), 1);
    EXPECT_TRUE(has_message("E-D_BESSEL_JN,  Inconsistent dimensions 4 3 4"));
}
