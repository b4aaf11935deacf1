#pragma once
// The version-2 header: chained sections over any number of 512-byte blocks,
// seven axes, 8-byte sizes, telescopes and a UV section. qio_hd64 is its
// image in memory: the fields of the header record's sub-record, the texts as
// the 12 raw bytes of the file, and the position of each section's successor.
#include <array>
#include <cstdint>

#include "imageio/format/numfmt.h"
#include "imageio/header/vorlan_header.h"

using qio_text12 = std::array<char, 12>;

enum qio_sec64 {
    sec64_general,
    sec64_blanking,
    sec64_extrema,
    sec64_conversion,
    sec64_description,
    sec64_position,
    sec64_projection,
    sec64_spectroscopy,
    sec64_resolution,
    sec64_noise,
    sec64_propermotion,
    sec64_uv,
    sec64_telescope,
    sec64_count
};

// Word of the general section and of the position section (first word of block 2).
inline constexpr int qio_general_position = 17;
inline constexpr int qio_position_position = 129;

struct qio_hd64 : vorlan_vrl {
    qio_text12 title{};
    std::int32_t reserved = 0;
    std::int32_t gene_position = qio_general_position;
    qio_text12 unit{};
    std::array<qio_text12, 7> code{};
    qio_text12 source{};
    qio_text12 system{};
    qio_text12 line{};
    // position of each section's successor, as written or read
    std::array<std::int32_t, sec64_count> next{};
};

// Decodes nwords words of header blocks. A header whose positions or counts
// lead outside the words given (or beyond 7 axes) is refused with an error.
void qio_buffer_to_hd64(std::int64_t nwords, const std::int32_t *buffer, qio_hd64 &image,
                        qio_converter r8, qio_converter r4, qio_converter i4, qio_converter i8,
                        bool &error);
// Encodes into nwords words (cleared first); stores the standard lengths and
// the positions into the image. Never writes past nwords: a header that does
// not fit is refused with an error.
void qio_hd64_to_buffer(std::int64_t nwords, qio_hd64 &image, std::int32_t *buffer,
                        qio_converter r8, qio_converter r4, qio_converter i4, qio_converter i8,
                        bool &error);
// Number of words the encoder writes for this image (last word used).
std::int64_t qio_hd64_length(const qio_hd64 &image);
// Header blocks needed for this image.
std::int32_t qio_hd64_blocks(const qio_hd64 &image);
