#pragma once
// The version-1 header: one 512-byte block of ten sections at fixed places,
// at most four axes and 4-byte sizes. qio_hd32 is the block's image in
// memory: each section's length in words and its data words.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "imageio/format/numfmt.h"

enum qio_sec32 {
    sec32_general,
    sec32_blanking,
    sec32_extrema,
    sec32_description,
    sec32_position,
    sec32_projection,
    sec32_spectroscopy,
    sec32_resolution,
    sec32_noise,
    sec32_propermotion,
    sec32_count
};

struct qio_section32_t {
    std::array<std::string_view, 10> vocab{"GENERAL",    "BLANKING",     "EXTREMA",
                                           "DESCRIPTION", "POSITION",     "PROJECTION",
                                           "SPECTROSCOPY", "RESOLUTION",  "NOISE",
                                           "PROPERMOTION"};
    std::array<int, 10> length_32{29, 2, 10, 18, 12, 9, 12, 3, 2, 5};
    // word of the first data word counted from 0 (the length word counted from 1)
    std::array<int, 10> address_32{11, 41, 44, 55, 74, 87, 97, 110, 114, 117};
};
inline constexpr qio_section32_t qio_section32{};

struct qio_hd32_section {
    std::int32_t len = 0; // words
    std::array<std::int32_t, 29> w{};
};

struct qio_hd32 {
    std::array<char, 12> title{};
    std::int32_t form = -11;
    std::int32_t ndb = 0;
    std::array<qio_hd32_section, 10> sec;
    qio_hd32(); // the fresh image
};

// Word offsets of the fields inside the sections' data.
namespace hd32 {
// GENERAL
inline constexpr int ndim = 0, dim = 1, convert = 5; // convert: 12 doubles
// BLANKING
inline constexpr int blank = 0, tolerance = 1;
// EXTREMA: min, max, then (minloc, maxloc) per axis
inline constexpr int min = 0, max = 1, locs = 2;
// DESCRIPTION
inline constexpr int unit = 0, code = 3, system = 15;
// POSITION
inline constexpr int source = 0, ra = 3, dec = 5, lii = 7, bii = 9, epoc = 11;
// PROJECTION
inline constexpr int ptyp = 0, a0 = 1, d0 = 3, angle = 5, x_axis = 7, y_axis = 8;
// SPECTROSCOPY
inline constexpr int line = 0, freqres = 3, imagfre = 5, restfre = 7, velres = 9, veloff = 10,
                     f_axis = 11;
// RESOLUTION, NOISE, PROPERMOTION: three, two and three 4-byte reals
} // namespace hd32

// Typed access to the data words of a section.
template <class T>
T hd32_get(const qio_hd32_section &s, int word) {
    T x;
    std::memcpy(&x, s.w.data() + word, sizeof x);
    return x;
}
template <class T>
void hd32_put(qio_hd32_section &s, int word, const T &x) {
    std::memcpy(s.w.data() + word, &x, sizeof x);
}

void qio_cvhd32(int nwords, const std::int32_t *input, std::int32_t *output, qio_converter r8,
                qio_converter r4, qio_converter i4);
void qio_read32header(qio_hd32 &image, const std::int32_t *block, bool &error);
void qio_rhsec32(const std::int32_t *block, std::string_view name, std::int32_t *data,
                 int &length, bool &error);
void qio_write32header(qio_hd32 &image, std::int32_t *block, bool &error);
void qio_whsec32(std::int32_t *block, std::string_view name, const std::int32_t *data, int length,
                 bool &error);
