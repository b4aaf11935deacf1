#pragma once
// Numeric copies and conversions: n consecutive elements from one array to
// another with one fixed rule per pair of types, element by element in
// ascending order, no allocation. Arguments: input, output, count. The
// members ending in _sl take an 8-byte count; every other one a 4-byte count
// (bytoby_sl too). A count of 0 or less does nothing.
//
// The bit-for-bit copies may shift data towards lower addresses within one
// array; every other member takes separate input and output areas.
//
// Also: the program's not-a-number values (4-byte 0xFFC00000, 8-byte
// 0x7FF8000000000000), their classification and the texts "+Inf", "-Inf",
// "NaN".
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace zun_convert_detail {

template <class Count, class In, class Out, class Rule>
inline void each(const In *in, Out *out, Count n, Rule rule) {
    for (Count i = 0; i < n; ++i) out[i] = rule(in[i]);
}

// Bit-for-bit copy of n elements of Size bytes; overlapping areas allowed.
template <std::size_t Size, class Count>
inline void bits(const void *in, void *out, Count n) {
    if (n > 0) std::memmove(out, in, static_cast<std::size_t>(n) * Size);
}

// Nearest integer, halves away from zero, saturated at the limits of Int;
// not-a-number gives the largest value.
template <class Int, class Real>
inline Int round_saturate(Real v) {
    // The bounds are exact in every real type: -2^31, 2^31, -2^63, 2^63.
    constexpr Real low = static_cast<Real>(std::numeric_limits<Int>::min());
    constexpr Real high = -low; // 2^31 or 2^63
    if (std::isnan(v)) return std::numeric_limits<Int>::max();
    if (v < low) return std::numeric_limits<Int>::min();
    if (sizeof(Int) == 8) {
        if (v >= high) return std::numeric_limits<Int>::max();
    } else if (v > static_cast<Real>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    // In range here: truncate, then round half away from zero on the exact rest.
    std::int64_t t = static_cast<std::int64_t>(v);
    const Real rest = v - static_cast<Real>(t);
    if (rest >= Real(0.5))
        ++t;
    else if (rest <= Real(-0.5))
        --t;
    if (t > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

template <class Out, class In>
inline Out clamp_int(In v) {
    if (v < static_cast<In>(std::numeric_limits<Out>::min())) return std::numeric_limits<Out>::min();
    if (v > static_cast<In>(std::numeric_limits<Out>::max())) return std::numeric_limits<Out>::max();
    return static_cast<Out>(v);
}

template <class Out, class In>
inline Out cast(In v) {
    return static_cast<Out>(v);
}

template <class Real, class In>
inline std::complex<Real> to_complex(In v) {
    return {static_cast<Real>(v), Real(0)};
}

// The guarded conversions (messages from routine "ZIB"); bodies in convert.cpp.
template <class Int, class In, class Count>
void guarded(const In *in, Int *out, Count n, bool &error);

} // namespace zun_convert_detail

using zun_c4 = std::complex<float>;
using zun_c8 = std::complex<double>;

// ---- Bit-for-bit copies ----------------------------------------------------
inline void w4tow4(const void *in, void *out, int n) { zun_convert_detail::bits<4>(in, out, n); }
inline void r4tor4(const float *in, float *out, int n) { zun_convert_detail::bits<4>(in, out, n); }
inline void i4toi4(const std::int32_t *in, std::int32_t *out, int n) { zun_convert_detail::bits<4>(in, out, n); }
inline void l4tol4(const std::int32_t *in, std::int32_t *out, int n) { zun_convert_detail::bits<4>(in, out, n); }
inline void w4tow4_sl(const void *in, void *out, std::int64_t n) { zun_convert_detail::bits<4>(in, out, n); }
inline void r4tor4_sl(const float *in, float *out, std::int64_t n) { zun_convert_detail::bits<4>(in, out, n); }
inline void l4tol4_sl(const std::int32_t *in, std::int32_t *out, std::int64_t n) { zun_convert_detail::bits<4>(in, out, n); }

inline void r8tor8(const double *in, double *out, int n) { zun_convert_detail::bits<8>(in, out, n); }
inline void i8toi8(const std::int64_t *in, std::int64_t *out, int n) { zun_convert_detail::bits<8>(in, out, n); }
inline void c4toc4(const zun_c4 *in, zun_c4 *out, int n) { zun_convert_detail::bits<8>(in, out, n); }
inline void adtoad(const std::int64_t *in, std::int64_t *out, int n) { zun_convert_detail::bits<8>(in, out, n); }
inline void w8tow8_sl(const void *in, void *out, std::int64_t n) { zun_convert_detail::bits<8>(in, out, n); }
inline void r8tor8_sl(const double *in, double *out, std::int64_t n) { zun_convert_detail::bits<8>(in, out, n); }
inline void c4toc4_sl(const zun_c4 *in, zun_c4 *out, std::int64_t n) { zun_convert_detail::bits<8>(in, out, n); }

inline void bytoby(const void *in, void *out, int n) { zun_convert_detail::bits<1>(in, out, n); }
inline void bytoby_sl(const void *in, void *out, int n) { zun_convert_detail::bits<1>(in, out, n); }

// ---- Conversions between reals and integers ------------------------------
#define ZUN_CONVERT_MEMBER(name, In, Out, Count, rule)                                             \
    inline void name(const In *in, Out *out, Count n) { zun_convert_detail::each(in, out, n, rule); }

// Widen exactly / to the nearest 4-byte real (ties to even, overflow to
// infinity of the same sign, not-a-number stays).
ZUN_CONVERT_MEMBER(r4tor8, float, double, int, (zun_convert_detail::cast<double, float>))
ZUN_CONVERT_MEMBER(r4tor8_sl, float, double, std::int64_t, (zun_convert_detail::cast<double, float>))
ZUN_CONVERT_MEMBER(r8tor4, double, float, int, (zun_convert_detail::cast<float, double>))
ZUN_CONVERT_MEMBER(r8tor4_sl, double, float, std::int64_t, (zun_convert_detail::cast<float, double>))
// Widen with the sign.
ZUN_CONVERT_MEMBER(i2toi4, std::int16_t, std::int32_t, int, (zun_convert_detail::cast<std::int32_t, std::int16_t>))
ZUN_CONVERT_MEMBER(i4toi8, std::int32_t, std::int64_t, int, (zun_convert_detail::cast<std::int64_t, std::int32_t>))
ZUN_CONVERT_MEMBER(i4toi8_sl, std::int32_t, std::int64_t, std::int64_t, (zun_convert_detail::cast<std::int64_t, std::int32_t>))
// Integers to reals (exact or nearest, ties to even).
ZUN_CONVERT_MEMBER(i2tor4, std::int16_t, float, int, (zun_convert_detail::cast<float, std::int16_t>))
ZUN_CONVERT_MEMBER(i2tor8, std::int16_t, double, int, (zun_convert_detail::cast<double, std::int16_t>))
ZUN_CONVERT_MEMBER(i4tor8, std::int32_t, double, int, (zun_convert_detail::cast<double, std::int32_t>))
ZUN_CONVERT_MEMBER(i4tor8_sl, std::int32_t, double, std::int64_t, (zun_convert_detail::cast<double, std::int32_t>))
ZUN_CONVERT_MEMBER(i4tor4, std::int32_t, float, int, (zun_convert_detail::cast<float, std::int32_t>))
ZUN_CONVERT_MEMBER(i4tor4_sl, std::int32_t, float, std::int64_t, (zun_convert_detail::cast<float, std::int32_t>))
ZUN_CONVERT_MEMBER(i8tor4, std::int64_t, float, int, (zun_convert_detail::cast<float, std::int64_t>))
ZUN_CONVERT_MEMBER(i8tor4_sl, std::int64_t, float, std::int64_t, (zun_convert_detail::cast<float, std::int64_t>))
ZUN_CONVERT_MEMBER(i8tor8, std::int64_t, double, int, (zun_convert_detail::cast<double, std::int64_t>))
ZUN_CONVERT_MEMBER(i8tor8_sl, std::int64_t, double, std::int64_t, (zun_convert_detail::cast<double, std::int64_t>))
// 8-byte integers clamped to the 4-byte range.
ZUN_CONVERT_MEMBER(i8toi4, std::int64_t, std::int32_t, int, (zun_convert_detail::clamp_int<std::int32_t, std::int64_t>))
ZUN_CONVERT_MEMBER(i8toi4_sl, std::int64_t, std::int32_t, std::int64_t, (zun_convert_detail::clamp_int<std::int32_t, std::int64_t>))
// Reals to the nearest integer, halves away from zero, saturated; not-a-number
// gives the largest integer.
ZUN_CONVERT_MEMBER(r4toi4, float, std::int32_t, int, (zun_convert_detail::round_saturate<std::int32_t, float>))
ZUN_CONVERT_MEMBER(r4toi4_sl, float, std::int32_t, std::int64_t, (zun_convert_detail::round_saturate<std::int32_t, float>))
ZUN_CONVERT_MEMBER(r8toi4, double, std::int32_t, int, (zun_convert_detail::round_saturate<std::int32_t, double>))
ZUN_CONVERT_MEMBER(r8toi4_sl, double, std::int32_t, std::int64_t, (zun_convert_detail::round_saturate<std::int32_t, double>))
ZUN_CONVERT_MEMBER(r4toi8, float, std::int64_t, int, (zun_convert_detail::round_saturate<std::int64_t, float>))
ZUN_CONVERT_MEMBER(r4toi8_sl, float, std::int64_t, std::int64_t, (zun_convert_detail::round_saturate<std::int64_t, float>))
ZUN_CONVERT_MEMBER(r8toi8, double, std::int64_t, int, (zun_convert_detail::round_saturate<std::int64_t, double>))
ZUN_CONVERT_MEMBER(r8toi8_sl, double, std::int64_t, std::int64_t, (zun_convert_detail::round_saturate<std::int64_t, double>))

// ---- Complex ---------------------------------------------------------------
inline void c4tor4(const zun_c4 *in, float *out, int n) {
    zun_convert_detail::each(in, out, n, [](zun_c4 c) { return c.real(); });
}
inline void c8tor4(const zun_c8 *in, float *out, int n) {
    zun_convert_detail::each(in, out, n, [](zun_c8 c) { return static_cast<float>(c.real()); });
}
ZUN_CONVERT_MEMBER(r4toc4, float, zun_c4, int, (zun_convert_detail::to_complex<float, float>))
ZUN_CONVERT_MEMBER(r4toc4_sl, float, zun_c4, std::int64_t, (zun_convert_detail::to_complex<float, float>))
ZUN_CONVERT_MEMBER(r4toc8, float, zun_c8, int, (zun_convert_detail::to_complex<double, float>))
ZUN_CONVERT_MEMBER(r8toc4_sl, double, zun_c4, std::int64_t, (zun_convert_detail::to_complex<float, double>))
ZUN_CONVERT_MEMBER(i4toc4_sl, std::int32_t, zun_c4, std::int64_t, (zun_convert_detail::to_complex<float, std::int32_t>))
ZUN_CONVERT_MEMBER(i8toc4_sl, std::int64_t, zun_c4, std::int64_t, (zun_convert_detail::to_complex<float, std::int64_t>))

#undef ZUN_CONVERT_MEMBER

// ---- Guarded conversions -----------------------------------------------------
// Element by element: a non-finite real reports "Cannot convert non-finite
// value (NaN, +Inf or -Inf) to INTEGER*4" (or *8), a value outside the target
// range "Float value is too large to accomodate in an INTEGER*4" (or *8;
// i8toi4: "INTEGER*8 value is too large to accomodate in an INTEGER*4"),
// kind E from routine "ZIB"; error is set and the conversion stops there
// (earlier elements converted, the rest untouched). Otherwise the nearest
// integer, halves away from zero. error is never cleared.
void r4toi4_fini(const float *in, std::int32_t *out, int n, bool &error);
void r8toi4_fini(const double *in, std::int32_t *out, int n, bool &error);
void i8toi4_fini(const std::int64_t *in, std::int32_t *out, int n, bool &error);
void r4toi8_fini(const float *in, std::int64_t *out, int n, bool &error);
void r8toi8_fini(const double *in, std::int64_t *out, int n, bool &error);
void r4toi4_fini_sl(const float *in, std::int32_t *out, std::int64_t n, bool &error);
void r8toi4_fini_sl(const double *in, std::int32_t *out, std::int64_t n, bool &error);
void i8toi4_fini_sl(const std::int64_t *in, std::int32_t *out, std::int64_t n, bool &error);
void r4toi8_fini_sl(const float *in, std::int64_t *out, std::int64_t n, bool &error);
void r8toi8_fini_sl(const double *in, std::int64_t *out, std::int64_t n, bool &error);

// ---- Characters and bytes --------------------------------------------------------
// Copies min(n, text size) bytes into the first characters of text; the rest
// of text is unchanged.
void bytoch(const void *bytes, std::string &text, int n);
// bytoch of 4 x n bytes.
void w4toch(const void *words, std::string &text, int n);
// Copies min(n, text size) characters into the bytes.
void chtoby(std::string_view text, void *bytes, int n);
// chtoby of 4 x n bytes.
void chtow4(std::string_view text, void *words, int n);

// ---- Not-a-number and infinity ---------------------------------------------------
void zun_notanum4(float &value);
void zun_notanum8(double &value);
// 1 +infinity, 2 -infinity, 3 a not-a-number whose ten top bits are set, 0
// otherwise.
int zun_isreal(float value);
// 1 +infinity, 2 -infinity, 3 any not-a-number, 0 otherwise.
int zun_isdble(double value);
// "+Inf" (4), "-Inf" (4), "NaN" (3), or an empty text of length 0.
void zun_infini4(float value, std::string &text, int &length);
void zun_infini8(double value, std::string &text, int &length);
bool zib_fini4(float value);
bool zib_fini8(double value);
// Sets result to 0.
void zib_c_infini(double value, int ignored, int &result);
