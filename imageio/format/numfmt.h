#pragma once
// Converters between the three binary number formats of image, UV-table and
// FITS data: "IEEE" (little-endian IEEE, the host), "EEEI" (big-endian IEEE)
// and "VAX_" (VAX F and D floating).
//
// Names: source format (ie, ei, va), element kind (i integer, r real),
// element size in bytes, target format. Each member takes (input, output,
// count); its _sl twin takes an 8-byte count. A count of 0 or less does
// nothing; input and output may be the same array. Values that VAX cannot
// represent are written as the blanking patterns of qfits_blanking.
#include <cstdint>

enum class qio_numop {
    copy4,     // same bytes
    swap2,     // 2-byte elements, bytes exchanged
    swap4,     // 4-byte elements, bytes reversed
    swap8,     // 8-byte elements, bytes reversed
    r4_ie_va,  // IEEE 4-byte real to VAX F
    r4_va_ie,  // VAX F to IEEE 4-byte real
    r4_ei_va,  // big-endian 4-byte real to VAX F
    r4_va_ei,  // VAX F to big-endian 4-byte real
    r8_ie_va,  // IEEE 8-byte real to VAX D
    r8_va_ie,  // VAX D to IEEE 8-byte real
    r8_ei_va,  // big-endian 8-byte real to VAX D
    r8_va_ei,  // VAX D to big-endian 8-byte real
};

// The one engine behind every member.
template <qio_numop Op>
void qio_numconv(const void *in, void *out, std::int64_t n);

// A converter as passed to the header coders.
using qio_converter = void (*)(const void *in, void *out, std::int32_t n);

// Blanking patterns written in place of values VAX cannot represent
// (all-zero bytes until set).
struct qfits_blanking_t {
    unsigned char r4bval[4]{};
    unsigned char r8bval[8]{};
};
extern qfits_blanking_t qfits_blanking;

void qdf_setblnk4(float value);
void qdf_setblnk8(double value);
void qdf_rsetblnk();

#define QIO_NUM_MEMBER(name, op)                                                       \
    inline void name(const void *in, void *out, std::int32_t n) {                      \
        qio_numconv<qio_numop::op>(in, out, n);                                        \
    }                                                                                  \
    inline void name##_sl(const void *in, void *out, std::int64_t n) {                 \
        qio_numconv<qio_numop::op>(in, out, n);                                        \
    }

QIO_NUM_MEMBER(eii2va, swap2)
QIO_NUM_MEMBER(vai2ei, swap2)
QIO_NUM_MEMBER(eii2ie, swap2)
QIO_NUM_MEMBER(iei2ei, swap2)
QIO_NUM_MEMBER(iei4va, copy4)
QIO_NUM_MEMBER(vai4ie, copy4)
QIO_NUM_MEMBER(eii4va, swap4)
QIO_NUM_MEMBER(vai4ei, swap4)
QIO_NUM_MEMBER(eii4ie, swap4)
QIO_NUM_MEMBER(iei4ei, swap4)
QIO_NUM_MEMBER(ier4ei, swap4)
QIO_NUM_MEMBER(eir4ie, swap4)
QIO_NUM_MEMBER(ier4va, r4_ie_va)
QIO_NUM_MEMBER(var4ie, r4_va_ie)
QIO_NUM_MEMBER(eir4va, r4_ei_va)
QIO_NUM_MEMBER(var4ei, r4_va_ei)
QIO_NUM_MEMBER(ier8ei, swap8)
QIO_NUM_MEMBER(eir8ie, swap8)
QIO_NUM_MEMBER(eii8ie, swap8)
QIO_NUM_MEMBER(iei8ei, swap8)
QIO_NUM_MEMBER(ier8va, r8_ie_va)
QIO_NUM_MEMBER(var8ie, r8_va_ie)
QIO_NUM_MEMBER(eir8va, r8_ei_va)
QIO_NUM_MEMBER(var8ei, r8_va_ei)

#undef QIO_NUM_MEMBER
