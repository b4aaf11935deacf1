#include "imageio/format/header_v1.h"

#include <algorithm>
#include <span>
#include <string>

#include "imageio/format/qio_message.h"
#include "system/keyword.h"
#include "system/message.h"

qio_hd32::qio_hd32() {
    auto &g = sec[sec32_general];
    g.len = 29;
    for (int i = 0; i < 12; ++i) hd32_put(g, hd32::convert + 2 * i, 1.0);
    sec[sec32_blanking].len = 2;
    hd32_put(sec[sec32_blanking], hd32::blank, 1.23456e34f);
    hd32_put(sec[sec32_blanking], hd32::tolerance, -1.0f);
    sec[sec32_description].len = 18;
    sec[sec32_position].len = 12;
    sec[sec32_projection].len = 9;
    sec[sec32_spectroscopy].len = 12;
}

namespace {

struct run {
    int first, last; // words counted from 1
};
constexpr run i4_runs[] = {{4, 5},    {11, 16},   {41, 41},   {44, 44}, {47, 55}, {74, 74},
                           {87, 88},  {95, 97},   {109, 110}, {114, 114}, {117, 117}};
constexpr run r4_runs[] = {{42, 43},   {45, 46},   {86, 86},   {107, 108},
                           {111, 113}, {115, 116}, {118, 122}};
constexpr run r8_runs[] = {{17, 40}, {78, 85}, {89, 94}, {101, 106}};

// The section of a name, through the keyword completion; -1 when unknown.
int find_section(std::string_view routine, std::string_view name, bool &error) {
    std::string full;
    int index = 0;
    bool bad = false;
    zib_ambigs(routine, name, full, index, std::span<const std::string_view>(qio_section32.vocab), bad);
    if (bad || index < 1) {
        error = true;
        return -1;
    }
    return index - 1;
}

std::string padded12(std::string_view s) {
    std::string r(s);
    r.resize(12, ' ');
    return r;
}

} // namespace

void qio_cvhd32(int nwords, const std::int32_t *input, std::int32_t *output, qio_converter r8,
                qio_converter r4, qio_converter i4) {
    nwords = std::clamp(nwords, 0, 128);
    if (input != output) std::memmove(output, input, static_cast<std::size_t>(nwords) * 4);
    auto apply = [&](const auto &runs, qio_converter conv, int wordsize) {
        for (const run &r : runs) {
            const int last = std::min(r.last, nwords);
            const int count = (last - r.first + 1) / wordsize;
            if (count <= 0) continue;
            // the converters work on bytes, so unaligned 8-byte values need no copy
            conv(output + r.first - 1, output + r.first - 1, count);
        }
    };
    apply(i4_runs, i4, 1);
    apply(r4_runs, r4, 1);
    apply(r8_runs, r8, 2);
}

void qio_rhsec32(const std::int32_t *block, std::string_view name, std::int32_t *data, int &length,
                 bool &error) {
    const int s = find_section("QDF_Rhsec32", name, error);
    if (s < 0) return;
    name = qio_section32.vocab[s];
    const int at = qio_section32.address_32[s];
    int len = block[at - 1] / 4;
    if (len <= 0) {
        length = 0;
        qio_message(seve.d, "QDF_Rhsec32", "Absent section " + padded12(name));
        return;
    }
    if (len > qio_section32.length_32[s] && s != sec32_general)
        qio_message(seve.w, "QDF_Rhsec32", "Section " + std::string(name) + " too long");
    len = std::min({len, length, qio_section32.length_32[s]});
    std::memcpy(data, block + at, static_cast<std::size_t>(len) * 4);
    length = len;
}

void qio_read32header(qio_hd32 &image, const std::int32_t *block, bool &error) {
    image = qio_hd32{};
    std::memcpy(image.title.data(), block, 12);
    image.form = block[3];
    image.ndb = block[4];
    static constexpr int maxlen[10] = {29, 2, 10, 18, 12, 9, 12, 3, 2, 4};
    for (int s = 0; s < sec32_count; ++s) {
        int len = maxlen[s];
        qio_rhsec32(block, qio_section32.vocab[s], image.sec[s].w.data(), len, error);
        image.sec[s].len = len;
    }
}

void qio_whsec32(std::int32_t *block, std::string_view name, const std::int32_t *data, int length,
                 bool &error) {
    const int s = find_section("QDF_Whsec32", name, error);
    if (s < 0) return;
    name = qio_section32.vocab[s];
    const int slot = qio_section32.length_32[s];
    if (length > slot) {
        if (s != sec32_general)
            qio_message(seve.w, "QDF_Whsec32", "Section " + std::string(name) + " too long");
        length = slot;
    }
    const int at = qio_section32.address_32[s];
    block[at - 1] = 4 * length;
    const int n = std::max(length, 0);
    std::memcpy(block + at, data, static_cast<std::size_t>(n) * 4);
    std::fill(block + at + n, block + at + slot, 0);
}

void qio_write32header(qio_hd32 &image, std::int32_t *block, bool &error) {
    auto &g = image.sec[sec32_general];
    for (int k = 0; k < 4; ++k)
        if (g.w[hd32::dim + k] <= 1) g.w[hd32::dim + k] = 1;
    for (int s = 0; s < sec32_count; ++s)
        qio_whsec32(block, qio_section32.vocab[s], image.sec[s].w.data(), image.sec[s].len, error);
}
