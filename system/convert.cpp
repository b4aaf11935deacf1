// Guarded conversions, character copies and the not-a-number values.
#include "system/convert.h"

#include <algorithm>
#include <bit>

#include "system/message.h"

namespace zun_convert_detail {

template <class Int, class In, class Count>
void guarded(const In *in, Int *out, Count n, bool &error) {
    constexpr bool to8 = sizeof(Int) == 8;
    for (Count i = 0; i < n; ++i) {
        const In v = in[i];
        if constexpr (std::is_floating_point_v<In>) {
            if (!std::isfinite(v)) {
                qsys_message(seve.e, "ZIB",
                             to8 ? "Cannot convert non-finite value (NaN, +Inf or -Inf) to INTEGER*8"
                                 : "Cannot convert non-finite value (NaN, +Inf or -Inf) to INTEGER*4");
                error = true;
                return;
            }
            constexpr In low = static_cast<In>(std::numeric_limits<Int>::min());
            const bool outside = to8 ? (v < low || v >= -low)
                                     : (v < low || v > static_cast<In>(std::numeric_limits<Int>::max()));
            if (outside) {
                qsys_message(seve.e, "ZIB",
                             to8 ? "Float value is too large to accomodate in an INTEGER*8"
                                 : "Float value is too large to accomodate in an INTEGER*4");
                error = true;
                return;
            }
            out[i] = round_saturate<Int, In>(v);
        } else {
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
                qsys_message(seve.e, "ZIB", "INTEGER*8 value is too large to accomodate in an INTEGER*4");
                error = true;
                return;
            }
            out[i] = static_cast<Int>(v);
        }
    }
}

} // namespace zun_convert_detail

using zun_convert_detail::guarded;

void r4toi4_fini(const float *in, std::int32_t *out, int n, bool &error) { guarded(in, out, n, error); }
void r8toi4_fini(const double *in, std::int32_t *out, int n, bool &error) { guarded(in, out, n, error); }
void i8toi4_fini(const std::int64_t *in, std::int32_t *out, int n, bool &error) { guarded(in, out, n, error); }
void r4toi8_fini(const float *in, std::int64_t *out, int n, bool &error) { guarded(in, out, n, error); }
void r8toi8_fini(const double *in, std::int64_t *out, int n, bool &error) { guarded(in, out, n, error); }
void r4toi4_fini_sl(const float *in, std::int32_t *out, std::int64_t n, bool &error) { guarded(in, out, n, error); }
void r8toi4_fini_sl(const double *in, std::int32_t *out, std::int64_t n, bool &error) { guarded(in, out, n, error); }
void i8toi4_fini_sl(const std::int64_t *in, std::int32_t *out, std::int64_t n, bool &error) { guarded(in, out, n, error); }
void r4toi8_fini_sl(const float *in, std::int64_t *out, std::int64_t n, bool &error) { guarded(in, out, n, error); }
void r8toi8_fini_sl(const double *in, std::int64_t *out, std::int64_t n, bool &error) { guarded(in, out, n, error); }

void bytoch(const void *bytes, std::string &text, int n) {
    if (n <= 0) return;
    std::memcpy(text.data(), bytes, std::min<std::size_t>(static_cast<std::size_t>(n), text.size()));
}

void w4toch(const void *words, std::string &text, int n) {
    if (n > 0) bytoch(words, text, 4 * n);
}

void chtoby(std::string_view text, void *bytes, int n) {
    if (n <= 0) return;
    std::memcpy(bytes, text.data(), std::min<std::size_t>(static_cast<std::size_t>(n), text.size()));
}

void chtow4(std::string_view text, void *words, int n) {
    if (n > 0) chtoby(text, words, 4 * n);
}

void zun_notanum4(float &value) { value = std::bit_cast<float>(std::uint32_t{0xFFC00000u}); }

void zun_notanum8(double &value) { value = std::bit_cast<double>(std::uint64_t{0x7FF8000000000000ull}); }

int zun_isreal(float value) {
    const std::uint32_t b = std::bit_cast<std::uint32_t>(value);
    if (b == 0x7F800000u) return 1;
    if (b == 0xFF800000u) return 2;
    if ((b & 0xFFC00000u) == 0xFFC00000u) return 3;
    return 0;
}

int zun_isdble(double value) {
    const std::uint64_t b = std::bit_cast<std::uint64_t>(value);
    if (b == 0x7FF0000000000000ull) return 1;
    if (b == 0xFFF0000000000000ull) return 2;
    if ((b & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) return 3;
    return 0;
}

namespace {

void infinity_text(int kind, std::string &text, int &length) {
    switch (kind) {
    case 1: text = "+Inf"; break;
    case 2: text = "-Inf"; break;
    case 3: text = "NaN"; break;
    default: text.clear(); break;
    }
    length = static_cast<int>(text.size());
}

} // namespace

void zun_infini4(float value, std::string &text, int &length) { infinity_text(zun_isreal(value), text, length); }

void zun_infini8(double value, std::string &text, int &length) { infinity_text(zun_isdble(value), text, length); }

bool zib_fini4(float value) { return std::isfinite(value); }

bool zib_fini8(double value) { return std::isfinite(value); }

void zib_c_infini(double /*value*/, int /*ignored*/, int &result) { result = 0; }
