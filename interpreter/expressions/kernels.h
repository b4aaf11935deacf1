#pragma once
// Element kernels of the formula evaluator and their table.
//
// Every kernel is status = kernel(n_out, out, n_a, a, n_b, b) over contiguous
// arrays: an operand of one element is broadcast, equal counts go element by
// element, out may be the very storage of a or b. Status 0 on success, 1
// after the kernel's own message. Families: lzib_s_ (4-byte reals), lzib_d_
// (8-byte reals), lzib_i_ (8-byte integers), lzib_l_ (logical words).
// Relational kernels write 4-byte logicals (-1 true, 0 false).
#include <cstdint>

using zib_kernel = int (*)(std::int64_t n_out, void *out, std::int64_t n_a, const void *a, std::int64_t n_b,
                           const void *b);

// The kernel table: 100 operation codes by 3 precision rows (0: REAL*4,
// 1: REAL*8, 2: INTEGER*8). Program functions keep their routines apart
// (functions.cpp), the table marks their codes only.
inline constexpr int zib_kernel_codes = 100;
extern zib_kernel addr_function[3][zib_kernel_codes + 1];

// The 8-byte real kernels of the arithmetic codes that read 4-byte real
// operands where they are, converting element by element: index 1 the first
// operand is REAL*4, 2 the second, 3 both (unary kernels at 1 only); empty
// entries have none.
extern zib_kernel addr_function_single[4][zib_kernel_codes + 1];

// Fills the tables; returns 64, the first code free for program functions.
int codes(zib_kernel (&table)[3][zib_kernel_codes + 1]);

#define ZIB_KERNEL_DECL(name)                                                                                 \
    int name(std::int64_t n_out, void *out, std::int64_t n_a, const void *a, std::int64_t n_b, const void *b);
#define ZIB_KERNEL_FAMILY_DECL(op) ZIB_KERNEL_DECL(lzib_s_##op) ZIB_KERNEL_DECL(lzib_d_##op) ZIB_KERNEL_DECL(lzib_i_##op)

// Relational (codes 5..10).
ZIB_KERNEL_FAMILY_DECL(ne) ZIB_KERNEL_FAMILY_DECL(eq) ZIB_KERNEL_FAMILY_DECL(le)
ZIB_KERNEL_FAMILY_DECL(lt) ZIB_KERNEL_FAMILY_DECL(ge) ZIB_KERNEL_FAMILY_DECL(gt)
// Binary arithmetic (11..14, 17, 44..46, 49..51).
ZIB_KERNEL_FAMILY_DECL(bplus) ZIB_KERNEL_FAMILY_DECL(bminus) ZIB_KERNEL_FAMILY_DECL(mul)
ZIB_KERNEL_FAMILY_DECL(div) ZIB_KERNEL_FAMILY_DECL(power) ZIB_KERNEL_FAMILY_DECL(max)
ZIB_KERNEL_FAMILY_DECL(min) ZIB_KERNEL_FAMILY_DECL(atan2) ZIB_KERNEL_FAMILY_DECL(dim)
ZIB_KERNEL_FAMILY_DECL(mod) ZIB_KERNEL_FAMILY_DECL(sign)
// Unary (15, 16, 21..43) and the two-operand Bessel functions (47, 48).
ZIB_KERNEL_FAMILY_DECL(uplus) ZIB_KERNEL_FAMILY_DECL(uminus) ZIB_KERNEL_FAMILY_DECL(abs)
ZIB_KERNEL_FAMILY_DECL(acos) ZIB_KERNEL_FAMILY_DECL(asin) ZIB_KERNEL_FAMILY_DECL(atan)
ZIB_KERNEL_FAMILY_DECL(atanh) ZIB_KERNEL_FAMILY_DECL(bessel_j0) ZIB_KERNEL_FAMILY_DECL(bessel_j1)
ZIB_KERNEL_FAMILY_DECL(bessel_y0) ZIB_KERNEL_FAMILY_DECL(bessel_y1) ZIB_KERNEL_FAMILY_DECL(cos)
ZIB_KERNEL_FAMILY_DECL(cosh) ZIB_KERNEL_FAMILY_DECL(exp) ZIB_KERNEL_FAMILY_DECL(int)
ZIB_KERNEL_FAMILY_DECL(log) ZIB_KERNEL_FAMILY_DECL(log10) ZIB_KERNEL_FAMILY_DECL(nint)
ZIB_KERNEL_FAMILY_DECL(sin) ZIB_KERNEL_FAMILY_DECL(sinh) ZIB_KERNEL_FAMILY_DECL(sqrt)
ZIB_KERNEL_FAMILY_DECL(tan) ZIB_KERNEL_FAMILY_DECL(tanh) ZIB_KERNEL_FAMILY_DECL(floor)
ZIB_KERNEL_FAMILY_DECL(ceiling) ZIB_KERNEL_FAMILY_DECL(bessel_jn) ZIB_KERNEL_FAMILY_DECL(bessel_yn)
// Embedded scripting hook (63): this build has none.
ZIB_KERNEL_FAMILY_DECL(pyfunc)
// Logical words.
ZIB_KERNEL_DECL(lzib_l_eq) ZIB_KERNEL_DECL(lzib_l_ne) ZIB_KERNEL_DECL(lzib_l_and)
ZIB_KERNEL_DECL(lzib_l_or) ZIB_KERNEL_DECL(lzib_l_not) ZIB_KERNEL_DECL(lzib_l_exist)

#undef ZIB_KERNEL_FAMILY_DECL
#undef ZIB_KERNEL_DECL
