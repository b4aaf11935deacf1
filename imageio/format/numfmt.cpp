#include "imageio/format/numfmt.h"

#include <bit>
#include <cstring>

qfits_blanking_t qfits_blanking;

void qdf_setblnk4(float value) { std::memcpy(qfits_blanking.r4bval, &value, 4); }
void qdf_setblnk8(double value) { std::memcpy(qfits_blanking.r8bval, &value, 8); }
void qdf_rsetblnk() { qfits_blanking = qfits_blanking_t{}; }

namespace {

inline std::uint16_t bswap(std::uint16_t w) { return __builtin_bswap16(w); }
inline std::uint32_t bswap(std::uint32_t w) { return __builtin_bswap32(w); }
inline std::uint64_t bswap(std::uint64_t w) { return __builtin_bswap64(w); }

template <class W>
inline W load(const unsigned char *p) {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
template <class W>
inline void store(unsigned char *p, W w) {
    std::memcpy(p, &w, sizeof w);
}

// IEEE single (pattern w) to VAX F, as the 32-bit little-endian word written.
inline std::uint32_t r4_to_vax(std::uint32_t w, bool &blank) {
    blank = false;
    const std::uint32_t e = (w >> 23) & 0xFFu;
    if (e == 0xFFu) {
        blank = true;
        return 0;
    }
    if (e == 0) return 0;
    if ((w & 0xFFFFu) == 0x7E00u) {
        blank = true;
        return 0;
    }
    const float y = std::bit_cast<float>(w) * 4.0f;
    return std::rotl(std::bit_cast<std::uint32_t>(y), 16);
}

inline std::uint32_t vax_to_r4(std::uint32_t v) {
    const float x = std::bit_cast<float>(std::rotl(v, 16));
    return std::bit_cast<std::uint32_t>(x * 0.25f);
}

// IEEE double to VAX D, as 8 bytes; false when the blanking pattern is due.
inline bool r8_to_vax(double x, unsigned char *out) {
    const std::uint64_t y = std::bit_cast<std::uint64_t>(x * 4.0);
    if ((y >> 32) == 0) {
        std::memset(out, 0, 8);
        return true;
    }
    const int e = static_cast<int>((y >> 52) & 0x7FF);
    const int big_e = e - 1024;
    const std::uint64_t f = (y & ((std::uint64_t{1} << 52) - 1)) << 3;
    if (big_e < -128) {
        std::memset(out, 0, 8);
        return true;
    }
    if (big_e >= 127) return false;
    const std::uint16_t h0 = static_cast<std::uint16_t>(((y >> 63) << 15) |
                                                        (static_cast<std::uint64_t>(big_e + 128) << 7) |
                                                        ((f >> 48) & 0x7F));
    const std::uint16_t halves[4] = {h0, static_cast<std::uint16_t>(f >> 32),
                                      static_cast<std::uint16_t>(f >> 16),
                                      static_cast<std::uint16_t>(f)};
    std::memcpy(out, halves, 8);
    return true;
}

inline double vax_to_r8(const unsigned char *in) {
    std::uint16_t h[4];
    std::memcpy(h, in, 8);
    if ((h[0] | h[1] | h[2] | h[3]) == 0) return 0.0;
    const std::uint64_t sign = h[0] >> 15;
    const std::uint64_t vexp = (h[0] >> 7) & 0xFF;
    const std::uint64_t frac = (std::uint64_t{h[0] & 0x7Fu} << 48) | (std::uint64_t{h[1]} << 32) |
                               (std::uint64_t{h[2]} << 16) | h[3];
    const std::uint64_t bits = (sign << 63) | ((vexp + 896) << 52) | (frac >> 3);
    return std::bit_cast<double>(bits) * 0.25;
}

} // namespace

template <qio_numop Op>
void qio_numconv(const void *in_v, void *out_v, std::int64_t n) {
    if (n <= 0) return;
    const auto *in = static_cast<const unsigned char *>(in_v);
    auto *out = static_cast<unsigned char *>(out_v);
    if constexpr (Op == qio_numop::copy4) {
        if (in != out) std::memmove(out, in, static_cast<std::size_t>(n) * 4);
    } else if constexpr (Op == qio_numop::swap2) {
        for (std::int64_t i = 0; i < n; ++i)
            store(out + 2 * i, bswap(load<std::uint16_t>(in + 2 * i)));
    } else if constexpr (Op == qio_numop::swap4) {
        for (std::int64_t i = 0; i < n; ++i)
            store(out + 4 * i, bswap(load<std::uint32_t>(in + 4 * i)));
    } else if constexpr (Op == qio_numop::swap8) {
        for (std::int64_t i = 0; i < n; ++i)
            store(out + 8 * i, bswap(load<std::uint64_t>(in + 8 * i)));
    } else if constexpr (Op == qio_numop::r4_ie_va || Op == qio_numop::r4_ei_va) {
        for (std::int64_t i = 0; i < n; ++i) {
            std::uint32_t w = load<std::uint32_t>(in + 4 * i);
            if constexpr (Op == qio_numop::r4_ei_va) w = bswap(w);
            bool blank;
            const std::uint32_t v = r4_to_vax(w, blank);
            if (blank)
                std::memcpy(out + 4 * i, qfits_blanking.r4bval, 4);
            else
                store(out + 4 * i, v);
        }
    } else if constexpr (Op == qio_numop::r4_va_ie || Op == qio_numop::r4_va_ei) {
        for (std::int64_t i = 0; i < n; ++i) {
            std::uint32_t w = vax_to_r4(load<std::uint32_t>(in + 4 * i));
            if constexpr (Op == qio_numop::r4_va_ei) w = bswap(w);
            store(out + 4 * i, w);
        }
    } else if constexpr (Op == qio_numop::r8_ie_va || Op == qio_numop::r8_ei_va) {
        for (std::int64_t i = 0; i < n; ++i) {
            std::uint64_t w = load<std::uint64_t>(in + 8 * i);
            if constexpr (Op == qio_numop::r8_ei_va) w = bswap(w);
            if (!r8_to_vax(std::bit_cast<double>(w), out + 8 * i))
                std::memcpy(out + 8 * i, qfits_blanking.r8bval, 8);
        }
    } else if constexpr (Op == qio_numop::r8_va_ie || Op == qio_numop::r8_va_ei) {
        for (std::int64_t i = 0; i < n; ++i) {
            std::uint64_t w = std::bit_cast<std::uint64_t>(vax_to_r8(in + 8 * i));
            if constexpr (Op == qio_numop::r8_va_ei) w = bswap(w);
            store(out + 8 * i, w);
        }
    }
}

template void qio_numconv<qio_numop::copy4>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::swap2>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::swap4>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::swap8>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r4_ie_va>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r4_va_ie>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r4_ei_va>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r4_va_ei>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r8_ie_va>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r8_va_ie>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r8_ei_va>(const void *, void *, std::int64_t);
template void qio_numconv<qio_numop::r8_va_ei>(const void *, void *, std::int64_t);
