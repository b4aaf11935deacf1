#include "imageio/fits/fits_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/qfits_message.h"
#include "imageio/format/numfmt.h"
#include "system/format.h"
#include "system/message.h"

namespace {

constexpr std::int64_t record = qfits_record_size;

// Number of values that fit after ipos.
std::int64_t room(std::int64_t n, std::int64_t nout, std::int64_t ipos)
{
    return std::max<std::int64_t>(0, std::min(n, nout - ipos));
}

template <typename T>
T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Integer input, already in native order: scaled in 8-byte reals, so that
// a 4-byte integer and an offset such as 12345.678901 keep their digits
// until the one rounding to the 4-byte result.
template <typename I>
void integers_to_real(const unsigned char *in, std::int64_t count, float *out, double scale,
                      double offset)
{
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(offset + scale * static_cast<double>(load<I>(in + i * sizeof(I))));
}

bool is_blank(float v, float bval, float eval)
{
    return eval >= 0.0f && std::abs(v - bval) <= eval;
}

// Shared loop of the blanking output converters: code(v) gives the value
// stored for a value that is not blank; the values are then swapped.
template <typename T, typename Code>
void produce(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
             std::int64_t &ipos, float bval, float eval, T blank, Code code)
{
    std::int64_t k = 0;
    for (; k < n; ++k) {
        T v;
        if (ipos < nin) {
            const float x = in[ipos++];
            v = is_blank(x, bval, eval) ? blank : code(x);
        } else if (eval < 0.0f) {
            v = blank;
        } else {
            break;
        }
        store<T>(out + k * sizeof(T), v);
    }
    if (k < n)
        std::memset(out + k * sizeof(T), 0, static_cast<std::size_t>((n - k) * sizeof(T)));
    if constexpr (sizeof(T) == 2)
        iei2ei_sl(out, out, n);
    else if constexpr (sizeof(T) == 4)
        iei4ei_sl(out, out, n);
    else
        iei8ei_sl(out, out, n);
}

// Nearest integer of (v - offset) / scale, halves away from zero, kept in
// the range of the type; a value that is not a number gets the blank code.
template <typename I>
I scaled_integer(float v, double scale, double offset, I blank)
{
    const double x = std::round((static_cast<double>(v) - offset) / scale);
    if (std::isnan(x))
        return blank;
    const double low = static_cast<double>(std::numeric_limits<I>::min());
    const double high = static_cast<double>(std::numeric_limits<I>::max());
    return static_cast<I>(std::clamp(x, low, high));
}

std::string free_format(float v)
{
    std::string text, why;
    zfmt_write_text("*", {v}, text, why);
    const std::size_t start = text.find_first_not_of(' ');
    const std::size_t end = text.find_last_not_of(' ');
    return start == std::string::npos ? text : text.substr(start, end - start + 1);
}

bool convert_input(std::int32_t nbit, unsigned char *in, std::int64_t count, float *out,
                   std::int64_t nout, std::int64_t &ipos, double scale, double offset);

// Integers equal to the BLANK code of fd become NaN; in holds the stored
// integers in native order.
template <typename I>
void mark_blank_codes(const qfits_desc &fd, const unsigned char *in, std::int64_t count,
                      float *out)
{
    if (!fd.blank_coded)
        return;
    for (std::int64_t i = 0; i < count; ++i)
        if (static_cast<std::int64_t>(load<I>(in + i * sizeof(I))) == fd.blank_code)
            out[i] = std::numeric_limits<float>::quiet_NaN();
}

// Converts count elements of the BITPIX of fd at in into out after ipos,
// BLANK-coded integers as NaN. False for an unsupported BITPIX.
bool convert_input(const qfits_desc &fd, unsigned char *in, std::int64_t count, float *out,
                   std::int64_t nout, std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t start = ipos;
    switch (fd.nbit) {
    case 8:
        byte_to_real(in, count, out, nout, ipos, scale, offset);
        mark_blank_codes<std::uint8_t>(fd, in, ipos - start, out + start);
        return true;
    case 16:
        int2_to_real(in, count, out, nout, ipos, scale, offset);
        mark_blank_codes<std::int16_t>(fd, in, ipos - start, out + start);
        return true;
    case 32:
        int4_to_real(in, count, out, nout, ipos, scale, offset);
        mark_blank_codes<std::int32_t>(fd, in, ipos - start, out + start);
        return true;
    default:
        return convert_input(fd.nbit, in, count, out, nout, ipos, scale, offset);
    }
}

// Converts count elements of BITPIX nbit at in into out after ipos. False
// for an unsupported BITPIX.
bool convert_input(std::int32_t nbit, unsigned char *in, std::int64_t count, float *out,
                   std::int64_t nout, std::int64_t &ipos, double scale, double offset)
{
    switch (nbit) {
    case 8: byte_to_real(in, count, out, nout, ipos, scale, offset); return true;
    case 16: int2_to_real(in, count, out, nout, ipos, scale, offset); return true;
    case 32: int4_to_real(in, count, out, nout, ipos, scale, offset); return true;
    case -32: ieee32_to_real(in, count, out, nout, ipos, scale, offset); return true;
    case -64: ieee64_to_real(in, count, out, nout, ipos, scale, offset); return true;
    default: return false;
    }
}

// The byte buffer of qfits_getreal: it only grows.
std::vector<unsigned char> getreal_bytes;

// Records of the streaming writer.
std::array<unsigned char, qfits_record_size> fitreal_record{};

} // namespace

void byte_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                  std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t count = room(n, nout, ipos);
    for (std::int64_t i = 0; i < count; ++i)
        out[ipos + i] = static_cast<float>(offset + scale * static_cast<double>(in[i]));
    ipos += count;
}

void int2_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                  std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t count = room(n, nout, ipos);
    eii2ie_sl(in, in, count);
    integers_to_real<std::int16_t>(in, count, out + ipos, scale, offset);
    ipos += count;
}

void int4_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                  std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t count = room(n, nout, ipos);
    eii4ie_sl(in, in, count);
    integers_to_real<std::int32_t>(in, count, out + ipos, scale, offset);
    ipos += count;
}

void ieee32_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                    std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t count = room(n, nout, ipos);
    float *o = out + ipos;
    eir4ie_sl(in, o, count);
    if (scale != 1.0 || offset != 0.0)
        for (std::int64_t i = 0; i < count; ++i)
            o[i] = static_cast<float>(offset + scale * static_cast<double>(o[i]));
    ipos += count;
}

void ieee64_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                    std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t count = room(n, nout, ipos);
    eir8ie_sl(in, in, count);
    const bool plain = scale == 1.0 && offset == 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double v = load<double>(in + 8 * i);
        out[ipos + i] = static_cast<float>(plain ? v : offset + scale * v);
    }
    ipos += count;
}

void ieee64_to_dble(unsigned char *in, std::int64_t n, double *out, std::int64_t nout,
                    std::int64_t &ipos, double scale, double offset)
{
    const std::int64_t count = room(n, nout, ipos);
    eir8ie_sl(in, in, count);
    const bool plain = scale == 1.0 && offset == 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double v = load<double>(in + 8 * i);
        out[ipos + i] = plain ? v : offset + scale * v;
    }
    ipos += count;
}

void real_to_int2(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                  std::int64_t &ipos, double scale, double offset, float bval, float eval)
{
    constexpr std::int16_t blank = 32767;
    produce<std::int16_t>(out, n, in, nin, ipos, bval, eval, blank, [&](float v) {
        return scaled_integer<std::int16_t>(v, scale, offset, blank);
    });
}

void real_to_int4(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                  std::int64_t &ipos, double scale, double offset, float bval, float eval)
{
    constexpr std::int32_t blank = 2147483647;
    produce<std::int32_t>(out, n, in, nin, ipos, bval, eval, blank, [&](float v) {
        return scaled_integer<std::int32_t>(v, scale, offset, blank);
    });
}

void real_to_real4(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                   std::int64_t &ipos, float bval, float eval)
{
    constexpr std::uint32_t blank = 0xFFC00000u;
    produce<std::uint32_t>(out, n, in, nin, ipos, bval, eval, blank,
                           [](float v) { return load<std::uint32_t>(
                                             reinterpret_cast<const unsigned char *>(&v)); });
}

void real_to_real8(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                   std::int64_t &ipos, float bval, float eval)
{
    constexpr std::uint64_t blank = 0x7FF4000000000000ull;
    produce<std::uint64_t>(out, n, in, nin, ipos, bval, eval, blank, [](float v) {
        const double d = v;
        return load<std::uint64_t>(reinterpret_cast<const unsigned char *>(&d));
    });
}

void real_to_ieee32(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                    std::int64_t &ipos)
{
    const std::int64_t count = room(n, nin, ipos);
    ier4ei_sl(in + ipos, out, count);
    ipos += count;
}

void dble_to_ieee64(unsigned char *out, std::int64_t n, const double *in, std::int64_t nin,
                    std::int64_t &ipos)
{
    const std::int64_t count = room(n, nin, ipos);
    ier8ei_sl(in + ipos, out, count);
    ipos += count;
}

void qfits_getreal(const qfits_desc &fd, std::int64_t n, float *out, double bscal, double bzero,
                   bool &error)
{
    const int size = qfits_element_size(fd.nbit);
    if (size == 0) {
        qfits_message(seve.e, "GETREAL",
                      "BITPIX = " + std::to_string(fd.nbit) + " not yet supported");
        error = true;
        return;
    }
    if (n <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(n * size);
    if (getreal_bytes.size() < bytes) {
        const std::size_t previous = getreal_bytes.size();
        try {
            std::vector<unsigned char>().swap(getreal_bytes);
            getreal_bytes.resize(bytes);
        } catch (const std::bad_alloc &) {
            qfits_message(seve.e, "GETREAL",
                          "Allocation error 1 " + std::to_string(previous));
            error = true;
            return;
        }
    }
    qfits_getbuf(getreal_bytes.data(), static_cast<std::int64_t>(bytes), error);
    if (error)
        return;
    std::int64_t ipos = 0;
    convert_input(fd, getreal_bytes.data(), n, out, n, ipos, bscal, bzero);
}

void read_allmap(const qfits_desc &fd, float *out, std::int64_t nout, std::int64_t &ipos,
                 bool &error)
{
    const int size = qfits_element_size(fd.nbit);
    if (size == 0) {
        qfits_message(seve.e, "FITS", "BITPIX = " + std::to_string(fd.nbit) + " not yet supported");
        error = true;
        return;
    }
    std::array<unsigned char, qfits_record_size> bytes;
    while (ipos < nout) {
        bool failed = false;
        qfits_getbuf(bytes.data(), record, failed);
        if (failed) {
            qfits_message(seve.e, "READ", "Error reading FITS file");
            error = true;
            return;
        }
        convert_input(fd, bytes.data(), record / size, out, nout, ipos, fd.bscal, fd.bzero);
    }
}

void qfits_extract_bytearray(const void *in, const std::int64_t blockdims[3],
                             const std::int64_t offsets[4], std::int64_t size, void *out,
                             const std::int64_t outdims[4])
{
    const auto *src = static_cast<const unsigned char *>(in);
    auto *dst = static_cast<unsigned char *>(out);
    const std::int64_t row = outdims[0] * size;
    for (std::int64_t l4 = 0; l4 < outdims[3]; ++l4)
        for (std::int64_t l3 = 0; l3 < outdims[2]; ++l3)
            for (std::int64_t l2 = 0; l2 < outdims[1]; ++l2) {
                const std::int64_t i1 = offsets[0] - 1;
                const std::int64_t i2 = offsets[1] - 1 + l2;
                const std::int64_t i3 = offsets[2] - 1 + l3;
                const std::int64_t i4 = offsets[3] - 1 + l4;
                const std::int64_t element =
                    i1 + blockdims[0] * (i2 + blockdims[1] * (i3 + blockdims[2] * i4));
                std::memcpy(dst, src + element * size, static_cast<std::size_t>(row));
                dst += row;
            }
}

void read_subset(const qfits_desc &fd, float *out, std::int64_t nout, const std::int64_t dims[7],
                 const std::int64_t blc[7], const std::int64_t trc[7], bool &error)
{
    std::int64_t first[7], last[7], outdims[7];
    int k = 0; // highest axis with a range (1-based), 0 for a single pixel
    for (int i = 0; i < 7; ++i) {
        first[i] = std::max<std::int64_t>(1, blc[i]);
        last[i] = trc[i] == 0 ? std::max<std::int64_t>(1, dims[i]) : trc[i];
        outdims[i] = last[i] - first[i] + 1;
        if (first[i] != last[i])
            k = i + 1;
    }
    // The block read is contiguous in the file: axes below k whole, axis k
    // over its range, the axes above at their single position.
    std::int64_t blockdims[7];
    std::int64_t count = 1;
    for (int i = 0; i < 7; ++i) {
        blockdims[i] = i + 1 < k ? std::max<std::int64_t>(1, dims[i]) : outdims[i];
        count *= blockdims[i];
    }
    std::int64_t before = 0, stride = 1;
    for (int i = 0; i < 7; ++i) {
        if (i + 1 >= k)
            before += (first[i] - 1) * stride;
        stride *= std::max<std::int64_t>(1, dims[i]);
    }
    qfits_skidat(fd, before, error);
    if (error)
        return;
    std::vector<float> block;
    try {
        block.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        error = true;
        return;
    }
    qfits_getreal(fd, count, block.data(), fd.bscal, fd.bzero, error);
    if (error)
        return;
    std::int64_t offsets[4], out4[4];
    for (int i = 0; i < 4; ++i) {
        offsets[i] = i + 1 < k ? first[i] : 1;
        out4[i] = outdims[i];
    }
    // Axes above the fourth hold one position each within the block.
    std::int64_t total = out4[0] * out4[1] * out4[2] * out4[3];
    if (total > nout) {
        qfits_message(seve.e, "FITS", "Sub-cube larger than its output array");
        error = true;
        return;
    }
    qfits_extract_bytearray(block.data(), blockdims, offsets, sizeof(float), out, out4);
}

void write_all(qfits_desc &fd, const float *in, std::int64_t nin, std::int64_t &ipos, float bval,
               float eval, bool &error)
{
    std::array<unsigned char, qfits_record_size> bytes;
    ipos = 0;
    while (ipos < nin) {
        switch (fd.nbit_out) {
        case 16:
            real_to_int2(bytes.data(), record / 2, in, nin, ipos, fd.bscal, fd.bzero, bval, eval);
            break;
        case 32:
            real_to_int4(bytes.data(), record / 4, in, nin, ipos, fd.bscal, fd.bzero, bval, eval);
            break;
        case -32:
            real_to_real4(bytes.data(), record / 4, in, nin, ipos, bval, eval);
            break;
        default:
            qfits_message(seve.e, "FITS",
                          "BITPIX = " + std::to_string(fd.nbit_out) + " not yet supported");
            error = true;
            return;
        }
        qfits_putbuf(bytes.data(), static_cast<std::int32_t>(record), error);
        if (error)
            return;
    }
}

void fitreal(qfits_desc &fd, std::int64_t n, const float *in, float bscal, float bzero,
             bool &error)
{
    if (fd.nbit_out != 16 && fd.nbit_out != 32 && fd.nbit_out != -32) {
        error = true;
        return;
    }
    const std::int32_t per_record = fd.nbit_out == 16 ? 1440 : 720;
    for (std::int64_t i = 0; i < n; ++i) {
        const float v = (in[i] - bzero) / bscal;
        unsigned char *slot = fitreal_record.data() + fd.nfill * (fd.nbit_out == 16 ? 2 : 4);
        if (fd.nbit_out == -32) {
            ier4ei(&v, slot, 1);
        } else {
            const double low = fd.nbit_out == 16 ? -32768.0 : -2147483648.0;
            const double high = fd.nbit_out == 16 ? 32767.0 : 2147483647.0;
            double x = v;
            if (x < low) {
                qfits_message(seve.e, "FITREAL", "Value " + free_format(in[i]) + " below range");
                x = low;
            } else if (x > high) {
                qfits_message(seve.e, "FITREAL", "Value " + free_format(in[i]) + " above range");
                x = high;
            }
            // Truncated toward zero; a value that is not a number gets the blank code.
            if (fd.nbit_out == 16)
                store<std::int16_t>(slot, std::isnan(x) ? std::int16_t(32767)
                                                        : static_cast<std::int16_t>(x));
            else
                store<std::int32_t>(slot, std::isnan(x) ? 2147483647
                                                        : static_cast<std::int32_t>(x));
        }
        if (++fd.nfill == per_record) {
            if (fd.nbit_out == 16)
                iei2ei(fitreal_record.data(), fitreal_record.data(), per_record);
            else if (fd.nbit_out == 32)
                iei4ei(fitreal_record.data(), fitreal_record.data(), per_record);
            fd.nfill = 0;
            qfits_putbuf(fitreal_record.data(), static_cast<std::int32_t>(record), error);
            if (error)
                return;
        }
    }
}

void fitreal_end(qfits_desc &fd, bool &error)
{
    if (fd.nbit_out != 16 && fd.nbit_out != 32 && fd.nbit_out != -32) {
        error = true;
        return;
    }
    if (fd.nfill == 0)
        return;
    const std::int32_t size = fd.nbit_out == 16 ? 2 : 4;
    std::memset(fitreal_record.data() + fd.nfill * size, 0,
                static_cast<std::size_t>(record - fd.nfill * size));
    if (fd.nbit_out == 16)
        iei2ei(fitreal_record.data(), fitreal_record.data(), 1440);
    else if (fd.nbit_out == 32)
        iei4ei(fitreal_record.data(), fitreal_record.data(), 720);
    fd.nfill = 0;
    qfits_putbuf(fitreal_record.data(), static_cast<std::int32_t>(record), error);
}

void qfits_data_reset_for_tests()
{
    std::vector<unsigned char>().swap(getreal_bytes);
}
