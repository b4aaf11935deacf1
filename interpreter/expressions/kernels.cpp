// Element kernels of the formula evaluator: one template per operation
// shape over the traits of the three numeric families (4-byte reals, 8-byte
// reals, 8-byte integers), plus the kernels of logical words.
#include "interpreter/expressions/kernels.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "interpreter/expressions/common.h"

zib_kernel addr_function[3][zib_kernel_codes + 1]{};
zib_kernel addr_function_single[4][zib_kernel_codes + 1]{};

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
using logical = std::int32_t;
constexpr logical yes = -1;
constexpr logical no = 0;

struct fam_s {
    using T = float;
    static constexpr char letter = 'S';
    static constexpr bool real = true;
    static T nan() { return std::bit_cast<float>(0xFFC00000u); }
};
struct fam_d {
    using T = double;
    static constexpr char letter = 'D';
    static constexpr bool real = true;
    static T nan() { return std::bit_cast<double>(0x7FF4000000000000ull); }
};
struct fam_i {
    using T = i64;
    static constexpr char letter = 'I';
    static constexpr bool real = false;
};

void dimension_message(const char *routine, i64 n_out, i64 n_a, const i64 *n_b)
{
    char text[512];
    if (n_b)
        std::snprintf(text, sizeof text, "Inconsistent dimensions %ld %ld %ld", static_cast<long>(n_out),
                      static_cast<long>(n_a), static_cast<long>(*n_b));
    else
        std::snprintf(text, sizeof text, "Inconsistent dimensions %ld %ld", static_cast<long>(n_out),
                      static_cast<long>(n_a));
    expr_message(2, routine, text);
}

// ---------------------------------------------------------------------------
// Two-operand shape: the four combination cases, each its own loop. The
// operands are stored as AA and BB and computed as A (4-byte reals read by
// the 8-byte kernels, converted element by element on the way).
template <class A, class R, class Op, class AA = A, class BB = A>
int combine2(i64 n_out, void *out, i64 n_a, const void *a, i64 n_b, const void *b, const char *routine, Op op)
{
    const AA *pa = static_cast<const AA *>(a);
    const BB *pb = static_cast<const BB *>(b);
    R *po = static_cast<R *>(out);
    if (n_a == 1 && n_b == 1) {
        if (n_out <= 0) return 0;
        const R v = op(A(pa[0]), A(pb[0]));
        for (i64 i = 0; i < n_out; ++i) po[i] = v;
    } else if (n_a == n_out && n_b == 1) {
        const A vb = A(pb[0]);
        for (i64 i = 0; i < n_out; ++i) po[i] = op(A(pa[i]), vb);
    } else if (n_a == 1 && n_b == n_out) {
        const A va = A(pa[0]);
        for (i64 i = 0; i < n_out; ++i) po[i] = op(va, A(pb[i]));
    } else if (n_a == n_out && n_b == n_out) {
        for (i64 i = 0; i < n_out; ++i) po[i] = op(A(pa[i]), A(pb[i]));
    } else {
        dimension_message(routine, n_out, n_a, &n_b);
        return 1;
    }
    return 0;
}

// Relational kernels; the EQ kernels also compare two whole arrays into one
// logical.
template <class F, class Op>
int relation(i64 n_out, void *out, i64 n_a, const void *a, i64 n_b, const void *b, const char *routine, Op op,
             bool whole)
{
    using T = typename F::T;
    if (whole && n_out == 1 && n_a == n_b && !(n_a == 1) && !(n_a == n_out)) {
        const T *pa = static_cast<const T *>(a);
        const T *pb = static_cast<const T *>(b);
        logical r = yes;
        for (i64 i = 0; i < n_a; ++i) {
            if (!(pa[i] == pb[i])) {
                r = no;
                break;
            }
        }
        *static_cast<logical *>(out) = r;
        return 0;
    }
    return combine2<T, logical>(n_out, out, n_a, a, n_b, b, routine,
                                [op](T x, T y) -> logical { return op(x, y) ? yes : no; });
}

// One-operand shape: n_a = 1 computes once, else element by element (the
// operand stored as TT).
template <class T, class Op, class TT = T>
int combine1(i64 n_out, void *out, i64 n_a, const void *a, const char *routine, Op op)
{
    const TT *pa = static_cast<const TT *>(a);
    T *po = static_cast<T *>(out);
    if (n_a == 1) {
        if (n_out <= 0) return 0;
        const T v = op(T(pa[0]));
        for (i64 i = 0; i < n_out; ++i) po[i] = v;
        return 0;
    }
    if (n_a != n_out) {
        dimension_message(routine, n_out, n_a, nullptr);
        return 1;
    }
    for (i64 i = 0; i < n_out; ++i) po[i] = op(T(pa[i]));
    return 0;
}

// Single value of the one-operand case without the domain test, the element
// loop with it.
template <class T, class Op, class Domain, class TT = T>
int combine1_domain(i64 n_out, void *out, i64 n_a, const void *a, const char *routine, Op op, Domain in_domain,
                    T nan)
{
    const TT *pa = static_cast<const TT *>(a);
    T *po = static_cast<T *>(out);
    if (n_a == 1) {
        if (n_out <= 0) return 0;
        const T v = op(T(pa[0]));
        for (i64 i = 0; i < n_out; ++i) po[i] = v;
        return 0;
    }
    if (n_a != n_out) {
        dimension_message(routine, n_out, n_a, nullptr);
        return 1;
    }
    for (i64 i = 0; i < n_out; ++i) {
        const T x = T(pa[i]);
        po[i] = in_domain(x) ? op(x) : nan;
    }
    return 0;
}

template <class T>
int copy_kernel(i64 n_out, void *out, i64 n_a, const void *a, const char *routine)
{
    const T *pa = static_cast<const T *>(a);
    T *po = static_cast<T *>(out);
    if (n_a == 1) {
        if (n_out <= 0) return 0;
        const T v = pa[0];
        for (i64 i = 0; i < n_out; ++i) po[i] = v;
        return 0;
    }
    if (n_a != n_out) {
        dimension_message(routine, n_out, n_a, nullptr);
        return 1;
    }
    if (n_out > 0 && po != pa) std::memmove(po, pa, static_cast<std::size_t>(n_out) * sizeof(T));
    return 0;
}

template <class T>
int not_implemented(i64 n_out, void *out, const char *routine)
{
    T *po = static_cast<T *>(out);
    for (i64 i = 0; i < n_out; ++i) po[i] = 0;
    expr_message(2, routine, "Not implemented");
    return 1;
}

// ---------------------------------------------------------------------------
// Arithmetic element rules.

i64 wrap_add(i64 a, i64 b) { return static_cast<i64>(static_cast<u64>(a) + static_cast<u64>(b)); }
i64 wrap_sub(i64 a, i64 b) { return static_cast<i64>(static_cast<u64>(a) - static_cast<u64>(b)); }
i64 wrap_mul(i64 a, i64 b) { return static_cast<i64>(static_cast<u64>(a) * static_cast<u64>(b)); }
i64 wrap_abs(i64 a) { return a < 0 ? static_cast<i64>(0 - static_cast<u64>(a)) : a; }

template <class T> T real_div(T a, T b, T nan)
{
    if (b != 0 || b != b) return a / b;
    if (a > 0) return std::numeric_limits<T>::infinity();
    if (a < 0) return -std::numeric_limits<T>::infinity();
    return nan;
}

i64 int_div(i64 a, i64 b)
{
    if (b == 0) {
        if (a > 0) return std::numeric_limits<i64>::max();
        if (a < 0) return std::numeric_limits<i64>::min();
        return 0;
    }
    if (b == -1) return static_cast<i64>(0 - static_cast<u64>(a)); // INT64_MIN / -1 stays INT64_MIN
    return a / b;
}

i64 int_mod(i64 a, i64 b)
{
    if (b == 0 || b == -1) return 0; // no remainder to take; never trap
    i64 r = a % b;
    return r < 0 ? wrap_add(r, b) : r;
}

template <class T> T real_mod(T a, T b)
{
    T r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

// Integral-exponent test of the real power kernels.
template <class T> bool integral_exponent(T e, std::int32_t &k)
{
    constexpr T eps = sizeof(T) == 4 ? T(1.0e-7f) : T(1.0e-15);
    if (!(e == e)) return false;
    T m = std::round(e);
    if (!(m >= T(-2147483648.0) && m <= T(2147483647.0))) return false;
    if (!(std::fabs(e - m) <= eps * std::fabs(m))) return false;
    k = static_cast<std::int32_t>(m);
    return true;
}

// a^k by square-and-multiply in the wider type W.
template <class T, class W> T integer_power(T a, std::int32_t k)
{
    if (k == 0) return T(1);
    if (k == 2) return a * a; // as the squaring of an array base
    W base = static_cast<W>(a);
    std::uint32_t n = static_cast<std::uint32_t>(k);
    if (k < 0) {
        base = W(1) / base;
        n = 0u - n;
    }
    W result = 1, p = base;
    while (true) {
        if (n & 1u) result *= p;
        n >>= 1;
        if (!n) break;
        p *= p;
    }
    return static_cast<T>(result);
}

template <class F> typename F::T real_power(typename F::T a, typename F::T e)
{
    using T = typename F::T;
    using W = std::conditional_t<sizeof(T) == 4, double, long double>;
    std::int32_t k;
    if (integral_exponent(e, k)) return integer_power<T, W>(a, k);
    return std::pow(a, e);
}

template <class F>
int power_kernel(i64 n_out, void *out, i64 n_a, const void *a, i64 n_b, const void *b, const char *routine)
{
    using T = typename F::T;
    using W = std::conditional_t<sizeof(T) == 4, double, long double>;
    const T *pa = static_cast<const T *>(a);
    const T *pb = static_cast<const T *>(b);
    T *po = static_cast<T *>(out);
    if (n_a == n_out && n_b == 1 && !(n_a == 1)) {
        const T e = pb[0];
        std::int32_t k;
        if (integral_exponent(e, k)) {
            if (k == 2) {
                for (i64 i = 0; i < n_out; ++i) po[i] = pa[i] * pa[i];
            } else {
                for (i64 i = 0; i < n_out; ++i) po[i] = integer_power<T, W>(pa[i], k);
            }
        } else {
            for (i64 i = 0; i < n_out; ++i) po[i] = std::pow(pa[i], e);
        }
        return 0;
    }
    return combine2<T, T>(n_out, out, n_a, a, n_b, b, routine, [](T x, T y) { return real_power<F>(x, y); });
}

i64 long_power(i64 a, i64 k)
{
    if (k == 1) return a;
    if (k == 0 || a == 1) return 1;
    if (a == 0) return 0;
    if (a == -1) return (k & 1) ? -1 : 1;
    if (k < 0) return 0;
    u64 base = static_cast<u64>(a);
    u64 n = static_cast<u64>(k);
    u64 result = (n & 1) ? base : 1;
    n >>= 1;
    while (n) {
        base *= base;
        if (n & 1) result *= base;
        n >>= 1;
    }
    return static_cast<i64>(result);
}

// Order of the integer-order Bessel functions: the nearest whole number,
// false when it does not fit a 4-byte integer (or is NaN).
template <class T> bool bessel_order(T v, int &n)
{
    T r = std::round(v);
    if (!(r >= T(-2147483648.0) && r <= T(2147483647.0))) return false;
    n = static_cast<int>(r);
    return true;
}

template <class F, bool second_kind>
int bessel_n(i64 n_out, void *out, i64 n_a, const void *a, i64 n_b, const void *b, const char *routine)
{
    using T = typename F::T;
    const T *pa = static_cast<const T *>(a);
    const T *pb = static_cast<const T *>(b);
    T *po = static_cast<T *>(out);
    auto f = [](int n, T x) -> T {
        if constexpr (sizeof(T) == 4)
            return second_kind ? ::ynf(n, x) : ::jnf(n, x);
        else
            return second_kind ? ::yn(n, x) : ::jn(n, x);
    };
    auto one = [&](T order, T x) -> T {
        int n;
        if (!bessel_order(order, n)) return F::nan();
        return f(n, x);
    };
    if (n_a == 1 && n_b == 1) {
        if (n_out <= 0) return 0;
        const T v = one(pa[0], pb[0]);
        for (i64 i = 0; i < n_out; ++i) po[i] = v;
    } else if (n_a == n_out && n_b == 1) {
        const T x = pb[0];
        for (i64 i = 0; i < n_out; ++i) po[i] = one(pa[i], x);
    } else if (n_a == 1 && n_b == n_out) {
        int n;
        const bool ok = bessel_order(pa[0], n);
        for (i64 i = 0; i < n_out; ++i) po[i] = ok ? f(n, pb[i]) : F::nan();
    } else if (n_a != n_out || n_b != n_out) {
        dimension_message(routine, n_out, n_a, &n_b);
        return 1;
    } else {
        for (i64 i = 0; i < n_out; ++i) po[i] = one(pa[i], pb[i]);
    }
    return 0;
}

template <class T> T floor_whole(T x)
{
    T t = std::trunc(x);
    return t > x ? t - 1 : t;
}

} // namespace

// ---------------------------------------------------------------------------
// Named kernels.

#define KARGS std::int64_t n_out, void *out, std::int64_t n_a, const void *a, std::int64_t n_b, const void *b
#define KUNUSED_B (void)n_b, (void)b

// Relations.
#define REL(op, expr, whole)                                                                                  \
    int lzib_s_##op(KARGS)                                                                                    \
    {                                                                                                         \
        return relation<fam_s>(n_out, out, n_a, a, n_b, b, "S_" #op, [](float x, float y) { return expr; },   \
                               whole);                                                                        \
    }                                                                                                         \
    int lzib_d_##op(KARGS)                                                                                    \
    {                                                                                                         \
        return relation<fam_d>(n_out, out, n_a, a, n_b, b, "D_" #op, [](double x, double y) { return expr; }, \
                               whole);                                                                        \
    }                                                                                                         \
    int lzib_i_##op(KARGS)                                                                                    \
    {                                                                                                         \
        return relation<fam_i>(n_out, out, n_a, a, n_b, b, "I_" #op, [](i64 x, i64 y) { return expr; },       \
                               whole);                                                                        \
    }
REL(eq, x == y, true)
REL(ne, !(x == y), false)
REL(le, x <= y, false)
REL(lt, x < y, false)
REL(ge, x >= y, false)
REL(gt, x > y, false)
#undef REL

// The 8-byte real kernel reading 4-byte real operands: first (1), second (2)
// or both (3) of them.
#define MIXED2(op, rexpr)                                                                                     \
    template <class AA, class BB> int mixed_##op(KARGS)                                                       \
    {                                                                                                         \
        using T = double;                                                                                     \
        [[maybe_unused]] const T nan = fam_d::nan();                                                          \
        auto f = [=](T x, T y) -> T { return rexpr; };                                                        \
        return combine2<T, T, decltype(f), AA, BB>(n_out, out, n_a, a, n_b, b, "D_" #op, f);                  \
    }                                                                                                         \
    int lzib_dm1_##op(KARGS) { return mixed_##op<float, double>(n_out, out, n_a, a, n_b, b); }               \
    int lzib_dm2_##op(KARGS) { return mixed_##op<double, float>(n_out, out, n_a, a, n_b, b); }               \
    int lzib_dm3_##op(KARGS) { return mixed_##op<float, float>(n_out, out, n_a, a, n_b, b); }

// Binary arithmetic: real rule for both real families, integer rule apart.
#define BIN(op, rexpr, iexpr)                                                                                 \
    int lzib_s_##op(KARGS)                                                                                    \
    {                                                                                                         \
        using T = float;                                                                                      \
        [[maybe_unused]] const T nan = fam_s::nan();                                                          \
        return combine2<T, T>(n_out, out, n_a, a, n_b, b, "S_" #op, [=](T x, T y) -> T { return rexpr; });   \
    }                                                                                                         \
    int lzib_d_##op(KARGS)                                                                                    \
    {                                                                                                         \
        using T = double;                                                                                     \
        [[maybe_unused]] const T nan = fam_d::nan();                                                          \
        return combine2<T, T>(n_out, out, n_a, a, n_b, b, "D_" #op, [=](T x, T y) -> T { return rexpr; });   \
    }                                                                                                         \
    int lzib_i_##op(KARGS)                                                                                    \
    {                                                                                                         \
        return combine2<i64, i64>(n_out, out, n_a, a, n_b, b, "I_" #op, [](i64 x, i64 y) -> i64 { return iexpr; }); \
    }                                                                                                         \
    MIXED2(op, rexpr)
BIN(bplus, x + y, wrap_add(x, y))
BIN(bminus, x - y, wrap_sub(x, y))
BIN(mul, x * y, wrap_mul(x, y))
BIN(div, real_div(x, y, nan), int_div(x, y))
BIN(max, x > y ? x : y, x > y ? x : y)
BIN(min, x < y ? x : y, x < y ? x : y)
BIN(dim, (x - y) < 0 ? T(0) : (x - y), x >= y ? wrap_sub(x, y) : 0)
BIN(mod, real_mod(x, y), int_mod(x, y))
BIN(sign, y < 0 ? -std::fabs(x) : std::fabs(x), y < 0 ? wrap_sub(0, wrap_abs(x)) : wrap_abs(x))
#undef BIN

int lzib_s_power(KARGS) { return power_kernel<fam_s>(n_out, out, n_a, a, n_b, b, "S_POWER"); }
int lzib_d_power(KARGS) { return power_kernel<fam_d>(n_out, out, n_a, a, n_b, b, "D_POWER"); }
int lzib_i_power(KARGS)
{
    return combine2<i64, i64>(n_out, out, n_a, a, n_b, b, "I_POWER", [](i64 x, i64 y) { return long_power(x, y); });
}

int lzib_s_atan2(KARGS)
{
    return combine2<float, float>(n_out, out, n_a, a, n_b, b, "S_ATAN2", [](float x, float y) { return std::atan2(x, y); });
}
int lzib_d_atan2(KARGS)
{
    return combine2<double, double>(n_out, out, n_a, a, n_b, b, "D_ATAN2",
                                    [](double x, double y) { return std::atan2(x, y); });
}
int lzib_i_atan2(KARGS)
{
    (void)n_a, (void)a, KUNUSED_B;
    return not_implemented<i64>(n_out, out, "I_ATAN2");
}

// Unary kernels of the real families, with the integer form beside.
#define UN_REAL(op, NAME_S, NAME_D, expr)                                                                     \
    int lzib_s_##op(KARGS)                                                                                    \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        return combine1<float>(n_out, out, n_a, a, NAME_S, [](float x) -> float { return expr; });            \
    }                                                                                                         \
    int lzib_d_##op(KARGS)                                                                                    \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        return combine1<double>(n_out, out, n_a, a, NAME_D, [](double x) -> double { return expr; });         \
    }                                                                                                         \
    int lzib_dm1_##op(KARGS)                                                                                  \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        auto f = [](double x) -> double { return expr; };                                                     \
        return combine1<double, decltype(f), float>(n_out, out, n_a, a, NAME_D, f);                           \
    }
#define UN_INT(op, NAME_I, expr)                                                                              \
    int lzib_i_##op(KARGS)                                                                                    \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        return combine1<i64>(n_out, out, n_a, a, NAME_I, [](i64 x) -> i64 { return expr; });                 \
    }
#define UN_STUB(op, NAME_I)                                                                                   \
    int lzib_i_##op(KARGS)                                                                                    \
    {                                                                                                         \
        (void)n_a, (void)a, KUNUSED_B;                                                                        \
        return not_implemented<i64>(n_out, out, NAME_I);                                                      \
    }
#define UN_LIB(op, fn, UP)                                                                                    \
    UN_REAL(op, "S_" UP, "D_" UP, std::fn(x))                                                                 \
    UN_STUB(op, "I_" UP)

int lzib_s_uplus(KARGS)
{
    KUNUSED_B;
    return copy_kernel<float>(n_out, out, n_a, a, "S_PLUS");
}
int lzib_d_uplus(KARGS)
{
    KUNUSED_B;
    return copy_kernel<double>(n_out, out, n_a, a, "D_UPLUS");
}
int lzib_i_uplus(KARGS)
{
    KUNUSED_B;
    return copy_kernel<i64>(n_out, out, n_a, a, "I_PLUS");
}
UN_REAL(uminus, "S_UMINUS", "D_UMINUS", -x)
UN_INT(uminus, "I_UMINUS", wrap_sub(0, x))
UN_REAL(abs, "S_ABS", "D_ABS", std::fabs(x))
UN_INT(abs, "I_ABS", wrap_abs(x))
UN_LIB(atan, atan, "ATAN")
UN_LIB(atanh, atanh, "ATANH")
UN_LIB(cos, cos, "COS")
UN_LIB(cosh, cosh, "COSH")
UN_LIB(exp, exp, "EXP")
UN_LIB(log, log, "LOG")
UN_LIB(log10, log10, "LOG10")
UN_LIB(sin, sin, "SIN")
UN_LIB(sinh, sinh, "SINH")
UN_LIB(tan, tan, "TAN")
UN_LIB(tanh, tanh, "TANH")
UN_REAL(int, "S_INT", "D_INT", floor_whole(x))
UN_INT(int, "I_INT", x)
UN_REAL(nint, "S_NINT", "D_NINT", std::round(x))
UN_INT(nint, "I_NINT", x)
UN_REAL(floor, "S_FLOOR", "D_FLOOR", std::floor(x))
UN_INT(floor, "I_FLOOR", x)
UN_REAL(ceiling, "S_CEILING", "D_CEILING", std::ceil(x))
UN_INT(ceiling, "I_CEILING", x)
UN_REAL(bessel_j0, "S_BESSEL_J0", "D_BESSEL_J0", sizeof(x) == 4 ? ::j0f(x) : ::j0(x))
UN_STUB(bessel_j0, "I_BESSEL_J0")
UN_REAL(bessel_j1, "S_BESSEL_J1", "D_BESSEL_J1", sizeof(x) == 4 ? ::j1f(x) : ::j1(x))
UN_STUB(bessel_j1, "I_BESSEL_J1")
UN_REAL(bessel_y0, "S_BESSEL_Y0", "D_BESSEL_Y0", sizeof(x) == 4 ? ::y0f(x) : ::y0(x))
UN_STUB(bessel_y0, "I_BESSEL_Y0")
UN_REAL(bessel_y1, "S_BESSEL_Y1", "D_BESSEL_Y1", sizeof(x) == 4 ? ::y1f(x) : ::y1(x))
UN_STUB(bessel_y1, "I_BESSEL_Y1")

// Functions with a domain: out-of-domain elements take the kernels' NaN.
#define UN_DOMAIN(op, UP, fn, dom)                                                                            \
    int lzib_s_##op(KARGS)                                                                                    \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        return combine1_domain<float>(n_out, out, n_a, a, "S_" UP, [](float x) -> float { return std::fn(x); }, \
                                      [](float x) { return dom; }, fam_s::nan());                             \
    }                                                                                                         \
    int lzib_d_##op(KARGS)                                                                                    \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        return combine1_domain<double>(n_out, out, n_a, a, "D_" UP,                                           \
                                       [](double x) -> double { return std::fn(x); },                         \
                                       [](double x) { return dom; }, fam_d::nan());                           \
    }                                                                                                         \
    int lzib_dm1_##op(KARGS)                                                                                  \
    {                                                                                                         \
        KUNUSED_B;                                                                                            \
        auto f = [](double x) -> double { return std::fn(x); };                                               \
        auto d = [](double x) { return dom; };                                                                \
        return combine1_domain<double, decltype(f), decltype(d), float>(n_out, out, n_a, a, "D_" UP, f, d,    \
                                                                        fam_d::nan());                        \
    }                                                                                                         \
    UN_STUB(op, "I_" UP)
UN_DOMAIN(acos, "ACOS", acos, x >= -1 && x <= 1)
UN_DOMAIN(asin, "ASIN", asin, x >= -1 && x <= 1)
UN_DOMAIN(sqrt, "SQRT", sqrt, x >= 0)

int lzib_s_bessel_jn(KARGS) { return bessel_n<fam_s, false>(n_out, out, n_a, a, n_b, b, "S_BESSEL_JN"); }
int lzib_d_bessel_jn(KARGS) { return bessel_n<fam_d, false>(n_out, out, n_a, a, n_b, b, "D_BESSEL_JN"); }
int lzib_s_bessel_yn(KARGS) { return bessel_n<fam_s, true>(n_out, out, n_a, a, n_b, b, "S_BESSEL_YN"); }
int lzib_d_bessel_yn(KARGS) { return bessel_n<fam_d, true>(n_out, out, n_a, a, n_b, b, "D_BESSEL_YN"); }
UN_STUB(bessel_jn, "I_BESSEL_JN")
UN_STUB(bessel_yn, "I_BESSEL_YN")

// This build has no embedded scripting interpreter.
int lzib_s_pyfunc(KARGS)
{
    (void)n_out, (void)out, (void)n_a, (void)a, KUNUSED_B;
    expr_message(2, "PYFUNC", "Python not available");
    return 1;
}
int lzib_d_pyfunc(KARGS)
{
    (void)n_out, (void)out, (void)n_a, (void)a, KUNUSED_B;
    expr_message(2, "PYFUNC", "Python not available");
    return 1;
}
int lzib_i_pyfunc(KARGS)
{
    (void)n_out, (void)out, (void)n_a, (void)a, KUNUSED_B;
    expr_message(2, "I_PYFUNC", "Python not available");
    return 1;
}

// Logical words: bit operations on the whole word.
#define LOG2(op, NAME, expr)                                                                                  \
    int lzib_l_##op(KARGS)                                                                                    \
    {                                                                                                         \
        return combine2<logical, logical>(n_out, out, n_a, a, n_b, b, NAME,                                   \
                                          [](logical x, logical y) -> logical { return expr; });              \
    }
LOG2(eq, "L_EQ", ~(x ^ y))
LOG2(ne, "L_NE", x ^ y)
LOG2(and, "L_AND", x & y)
LOG2(or, "L_OR", x | y)
#undef LOG2

int lzib_l_not(KARGS)
{
    KUNUSED_B;
    return combine1<logical>(n_out, out, n_a, a, "L_NOT", [](logical x) -> logical { return ~x; });
}

int lzib_l_exist(KARGS)
{
    KUNUSED_B;
    if (n_a != 1 && n_a != n_out) {
        dimension_message("L_EXIST", n_out, n_a, nullptr);
        return 1;
    }
    if (n_out > 0 && out != a) std::memmove(out, a, static_cast<std::size_t>(n_out) * sizeof(logical));
    return 0;
}

// ---------------------------------------------------------------------------

int codes(zib_kernel (&table)[3][zib_kernel_codes + 1])
{
    for (auto &row : table)
        for (auto &k : row) k = nullptr;
#define ROW3(code, op)                                                                                        \
    table[0][code] = lzib_s_##op;                                                                             \
    table[1][code] = lzib_d_##op;                                                                             \
    table[2][code] = lzib_i_##op;
    ROW3(5, ne) ROW3(6, eq) ROW3(7, le) ROW3(8, lt) ROW3(9, ge) ROW3(10, gt)
    ROW3(11, bplus) ROW3(12, bminus) ROW3(13, mul) ROW3(14, div) ROW3(15, uplus) ROW3(16, uminus)
    ROW3(17, power) ROW3(21, abs) ROW3(22, acos) ROW3(23, asin) ROW3(24, atan) ROW3(25, atanh)
    ROW3(26, bessel_j0) ROW3(27, bessel_j1) ROW3(28, bessel_y0) ROW3(29, bessel_y1) ROW3(30, cos)
    ROW3(31, cosh) ROW3(32, exp) ROW3(33, int) ROW3(34, log) ROW3(35, log10) ROW3(36, nint) ROW3(37, sin)
    ROW3(38, sinh) ROW3(39, sqrt) ROW3(40, tan) ROW3(41, tanh) ROW3(42, floor) ROW3(43, ceiling)
    ROW3(44, max) ROW3(45, min) ROW3(46, atan2) ROW3(47, bessel_jn) ROW3(48, bessel_yn) ROW3(49, dim)
    ROW3(50, mod) ROW3(51, sign) ROW3(63, pyfunc)
    for (int c : {54, 55, 56, 58, 59, 60, 61}) {
        ROW3(c, uplus)
    }
#undef ROW3
    // The 8-byte real kernels that read 4-byte real operands in place.
    for (auto &row : addr_function_single)
        for (auto &k : row) k = nullptr;
#define MIXED_BIN(code, op)                                                                                   \
    addr_function_single[1][code] = lzib_dm1_##op;                                                           \
    addr_function_single[2][code] = lzib_dm2_##op;                                                           \
    addr_function_single[3][code] = lzib_dm3_##op;
#define MIXED_UN(code, op) addr_function_single[1][code] = lzib_dm1_##op;
    MIXED_BIN(11, bplus) MIXED_BIN(12, bminus) MIXED_BIN(13, mul) MIXED_BIN(14, div) MIXED_BIN(44, max)
    MIXED_BIN(45, min) MIXED_BIN(49, dim) MIXED_BIN(50, mod) MIXED_BIN(51, sign)
    MIXED_UN(16, uminus) MIXED_UN(21, abs) MIXED_UN(22, acos) MIXED_UN(23, asin) MIXED_UN(24, atan)
    MIXED_UN(25, atanh) MIXED_UN(26, bessel_j0) MIXED_UN(27, bessel_j1) MIXED_UN(28, bessel_y0)
    MIXED_UN(29, bessel_y1) MIXED_UN(30, cos) MIXED_UN(31, cosh) MIXED_UN(32, exp) MIXED_UN(33, int)
    MIXED_UN(34, log) MIXED_UN(35, log10) MIXED_UN(36, nint) MIXED_UN(37, sin) MIXED_UN(38, sinh)
    MIXED_UN(39, sqrt) MIXED_UN(40, tan) MIXED_UN(41, tanh) MIXED_UN(42, floor) MIXED_UN(43, ceiling)
#undef MIXED_BIN
#undef MIXED_UN
    table[0][2] = lzib_l_or;
    table[0][3] = lzib_l_and;
    table[0][4] = lzib_l_not;
    table[0][52] = table[0][53] = table[0][57] = lzib_l_exist;
    return 64;
}
