// Header blocks of an open file: the reader fills a slot's header from the
// first blocks, the writer builds the blocks from the slot's header in the
// file's own number format, the extend routine re-derives the counts from the
// first block; and the blocking factor of data transfers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "imageio/format/blockio.h"
#include "imageio/format/codes.h"
#include "imageio/format/header_v1.h"
#include "imageio/format/header_v2.h"
#include "imageio/format/numfmt.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/conversion.h"
#include "imageio/slots/qio_image.h"
#include "system/message.h"

namespace {

constexpr std::int64_t v1_block_limit = 16777216;

void copy4(const void *in, void *out, std::int32_t n) {
    if (n > 0) std::memmove(out, in, 4 * static_cast<std::size_t>(n));
}
void copy8(const void *in, void *out, std::int32_t n) {
    if (n > 0) std::memmove(out, in, 8 * static_cast<std::size_t>(n));
}

struct converters {
    qio_converter r8, r4, i4, i8;
};

// Converters from the file's number format to the host's (code units digit).
converters to_host(int code) {
    switch (code % 10) {
    case 1: return {var8ie, var4ie, vai4ie, copy8};
    case 6: return {eir8ie, eir4ie, eii4ie, eii8ie};
    default: return {copy8, copy4, copy4, copy8};
    }
}
// And from the host's to the file's.
converters to_file(int code) {
    switch (code % 10) {
    case 1: return {ier8va, ier4va, iei4va, copy8};
    case 6: return {ier8ei, ier4ei, iei4ei, iei8ei};
    default: return {copy8, copy4, copy4, copy8};
    }
}

std::int32_t swap32(std::int32_t v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    u = __builtin_bswap32(u);
    std::memcpy(&v, &u, 4);
    return v;
}

std::string fixed(const char *fmt, long long v) {
    char b[32];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Steps common to the reader and the extend routine: the title and the
// conversion code from the first block. False when it is not this format.
bool first_block(int slot, std::string &title, std::string &text, int &severity) {
    const auto &buf = qio_image.qdfbuf;
    char t[12];
    std::memcpy(t, buf.data(), 12);
    if (std::memcmp(t, "VORLAN", 6) != 0) return false;
    std::string host;
    qio_syscod(host);
    char file = t[6];
    int code = 0;
    convqcod(host[0], file, code, text, severity);
    if (code < 0) return false;
    qio_image.slots[slot].iconv = code;
    t[6] = '_';
    title.assign(t, 12);
    return true;
}

// Data blocks of a version-2 header (words 5-6) in the host's order.
std::int64_t v2_ndb(const std::int32_t *w, bool swap) {
    std::int64_t n;
    std::memcpy(&n, w + 4, 8);
    if (swap) n = static_cast<std::int64_t>(__builtin_bswap64(static_cast<std::uint64_t>(n)));
    return n;
}

} // namespace

bool qio_qdfbuf(std::string_view routine, int n) {
    if (qio_image.mstbl >= n) return true;
    std::vector<std::int32_t>().swap(qio_image.qdfbig);
    qio_image.mstbl = 0;
    try {
        qio_image.qdfbig.assign(128 * static_cast<std::size_t>(std::max(n, 1)), 0);
    } catch (const std::exception &) {
        qio_message(seve.e, routine, "QDFBIG allocation error");
        return false;
    }
    qio_message(seve.d, routine, "QDFBIG re-allocation " + fixed("%6lld", n));
    qio_image.mstbl = n;
    return true;
}

int qdf_check_nvisi(int slot, std::string &message) {
    message.clear();
    if (slot < 1 || slot > qio_max_image_slots) return 0;
    const auto &v = qio_image.slots[slot].gheads.vrl;
    std::int64_t axis;
    if (v.type_qdf == qdf_kind_uvt) axis = v.dim[1];
    else if (v.type_qdf == qdf_kind_tuv) axis = v.dim[0];
    else return 0;
    if (v.nvisi == axis) return 0;
    const std::string head = "Number of visibilities (" + std::to_string(v.nvisi) + ")";
    if (v.nvisi < 0) {
        message = head + " is lower than 0";
        return 1;
    }
    if (v.nvisi < axis) {
        message = head + " is lower than the visibility axis (" + std::to_string(axis) + ")";
        return -1;
    }
    message = head + " is greater than the visibility axis (" + std::to_string(axis) + ")";
    return 1;
}

int qio_blocking(std::int64_t &nblock, int nstart, bool is_new) {
    int factor;
    if (is_new) {
        factor = nblock <= 2048 ? 16 : 256;
        if ((nblock + nstart) % factor != 0)
            nblock = ((nblock + nstart) / factor + 1) * factor - nstart;
        qio_message(seve.d, "QIO_BLOCKING",
                    "Blocking factor " + std::to_string(factor) + " selected");
    } else {
        const std::int64_t total = nblock + nstart;
        factor = total % 256 == 0 ? 256 : total % 16 == 0 ? 16 : 1;
        qio_message(seve.d, "QIO_BLOCKING",
                    "Blocking factor " + std::to_string(factor) + " found in file");
    }
    return factor;
}

bool qio_rih(int slot, std::string &title, int &form, std::int64_t &nblock) {
    std::string text;
    int severity = seve.i;
    if (!first_block(slot, title, text, severity)) return false;
    auto &is = qio_image.slots[slot];
    auto &h = is.gheads;
    vorlan_null(h);
    const int code = is.iconv;
    const auto &buf = qio_image.qdfbuf;
    bool error = false;
    if (code >= 10) {
        const bool swap = code != 10;
        is.iform = swap ? swap32(buf[3]) : buf[3];
        nblock = v2_ndb(buf.data(), swap);
        is.istbl = swap ? swap32(buf[6]) : buf[6];
        if (is.istbl < 1 || is.istbl > 1024) {
            qio_message(seve.e, "QIO_RIH",
                        "Damaged header: " + std::to_string(is.istbl) + " header blocks");
            return false;
        }
        if (nblock < 0 || nblock > qio_max_data_blocks) {
            qio_message(seve.e, "QIO_RIH",
                        "Damaged header: " + std::to_string(nblock) + " data blocks");
            return false;
        }
        if (!qio_qdfbuf("QIO_RIH", is.istbl)) return false;
        qio_message(severity, "QIO_RIH", rtrim(text) + ", Blocks: " + fixed("%4lld", is.istbl));
        for (int b = 1; b <= is.istbl; ++b) {
            const int ios = qio_riox(is.iunit, b, qio_image.qdfbig.data() + 128 * (b - 1), 128);
            if (ios != 0) {
                qio_message(seve.e, "QIO_RIH", "Cannot read header block " + std::to_string(b));
                return false;
            }
        }
        const converters c = to_host(code);
        qio_hd64 image;
        qio_buffer_to_hd64(128 * static_cast<std::int64_t>(is.istbl), qio_image.qdfbig.data(),
                           image, c.r8, c.r4, c.i4, c.i8, error);
        if (error) return false;
        if (image.version_qdf > 20) {
            qio_message(seve.e, "QIO_RIH",
                        "Unsupported version " + fixed("%2lld", image.version_qdf) + " > " +
                            "20" + " for slot " + fixed("%2lld", slot));
            return false;
        }
        std::memcpy(image.title.data(), title.data(), 12);
        qio_hd64_to_vorlan_v2(image, h, error);
        if (error) return false;
        is.ivers = h.vrl.type_qdf;
    } else {
        is.istbl = 1;
        const converters c = to_host(code);
        std::array<std::int32_t, 128> scratch{};
        qio_cvhd32(128, buf.data(), scratch.data(), c.r8, c.r4, c.i4);
        is.iform = scratch[3];
        nblock = scratch[4];
        qio_hd32 image;
        qio_read32header(image, scratch.data(), error);
        if (error) return false;
        // A version-1 header has at most 4 axes: more is a damaged header.
        const auto axes = hd32_get<std::int32_t>(image.sec[sec32_general], hd32::ndim);
        if (axes < 0 || axes > 4) {
            qio_message(seve.e, "QIO_RIH", "Damaged header: " + std::to_string(axes) + " axes");
            return false;
        }
        std::memcpy(image.title.data(), title.data(), 12);
        qio_hd32_to_vorlan_v2(image, h);
        qio_message(seve.i, "QIO_RIH", text);
        // Version-1 UV tables keep their own marker: 1 row-wise, -1 sorted.
        is.ivers = h.vrl.type_qdf;
        if (title == "VORLAN_UVDAT") is.ivers = 1;
        else if (title == "VORLAN_UVSOR") is.ivers = -1;
    }
    std::string message;
    if (qdf_check_nvisi(slot, message) == 1) {
        qio_message(seve.w, "QIO_RIH", message);
        h.vrl.nvisi = h.vrl.type_qdf == qdf_kind_uvt ? h.vrl.dim[1] : h.vrl.dim[0];
    }
    is.isbig = qio_blocking(nblock, is.istbl, false);
    is.imblock = nblock + is.istbl;
    qio_form(is.iform, form);
    title = h.type;
    h.vrl.form = form;
    return true;
}

bool qio_wih(int slot, std::string_view title, int form, std::int64_t nblock) {
    auto &is = qio_image.slots[slot];
    auto &h = is.gheads;
    std::string message;
    if (qdf_check_nvisi(slot, message) == 1) {
        qio_message(seve.e, "QIO_WIH", message);
        qio_message(seve.e, "QIO_WIH", "Header NOT written");
        return false;
    }
    if (nblock > v1_block_limit && is.istbl < 2) {
        is.istbl = 2;
        qio_message(seve.d, "QDF_WIH",
                    "LNDB " + std::to_string(nblock) + " > " + std::to_string(v1_block_limit) +
                        ", forcing 64 bit implementation");
    } else {
        qio_message(seve.d, "QDF_WIH",
                    "LNDB " + std::to_string(nblock) + (nblock > v1_block_limit ? " > " : " < ") +
                        std::to_string(v1_block_limit) + ", using default implementation");
    }
    if (!qio_qdfbuf("QIO_WIH", is.istbl)) return false;
    std::string t(title);
    t.resize(12, ' ');
    const int code = is.iconv % 10;
    const converters c = to_file(code);
    const bool uv = t == "VORLAN_UVFIL";
    bool error = false;
    if (is.istbl == 1) {
        qio_hd32 image;
        qio_vorlan_v2_to_hd32(h, image);
        std::memcpy(image.title.data(), t.data(), 12);
        std::array<std::int32_t, 128> scratch{};
        qio_write32header(image, scratch.data(), error);
        if (error) {
            qio_message(seve.e, "QIO_WIH", "Header NOT written");
            return false;
        }
        scratch[3] = form;
        scratch[4] = static_cast<std::int32_t>(nblock);
        std::fill(qio_image.qdfbig.begin(), qio_image.qdfbig.begin() + 128, 0);
        qio_cvhd32(128, scratch.data(), qio_image.qdfbig.data(), c.r8, c.r4, c.i4);
        t[6] = code == 1 ? '_' : code == 6 ? '.' : '-';
        is.ivers = uv ? 10 : 0;
    } else {
        is.ivers = uv ? 10 : 0;
        qio_hd64 image;
        qio_vorlan_v2_to_hd64(h, image, error);
        if (!error) {
            std::memcpy(image.title.data(), t.data(), 12);
            image.form = form;
            image.ndb = nblock;
            image.nhb = is.istbl;
            image.reserved = 0;
            image.version_qdf = 20;
            if (image.type_qdf == 0) image.type_qdf = is.ivers;
            // Encode into scratch first: the shared buffer keeps the last
            // good header when this one does not fit its blocks.
            std::vector<std::int32_t> scratch(128 * static_cast<std::size_t>(is.istbl), 0);
            qio_hd64_to_buffer(static_cast<std::int64_t>(scratch.size()), image, scratch.data(),
                               c.r8, c.r4, c.i4, c.i8, error);
            if (!error) std::copy(scratch.begin(), scratch.end(), qio_image.qdfbig.begin());
        }
        if (error) {
            qio_message(seve.e, "QIO_WIH", "Header NOT written");
            return false;
        }
        t[6] = code == 6 ? '>' : '<';
    }
    std::memcpy(qio_image.qdfbig.data(), t.data(), 12);
    return true;
}

bool qio_eih(int slot, std::string &title, int &form, std::int64_t &nblock) {
    std::string text;
    int severity = seve.i;
    if (!first_block(slot, title, text, severity)) return false;
    auto &is = qio_image.slots[slot];
    const auto &buf = qio_image.qdfbuf;
    const int code = is.iconv;
    if (code < 10) {
        const bool swap = code % 10 == 6;
        is.iform = swap ? swap32(buf[3]) : buf[3];
        nblock = swap ? swap32(buf[4]) : buf[4];
        is.istbl = 1;
        if (nblock < 0) return false;
    } else {
        const bool swap = code == 16;
        is.iform = swap ? swap32(buf[3]) : buf[3];
        nblock = v2_ndb(buf.data(), swap);
        is.istbl = swap ? swap32(buf[6]) : buf[6];
        if (is.istbl < 1 || is.istbl > 1024 || nblock < 0 || nblock > qio_max_data_blocks) return false;
        text = rtrim(text) + ", Blocks: " + fixed("%4lld", is.istbl);
    }
    qio_message(severity, "QIO_EIH", text);
    qio_form(is.iform, form);
    return true;
}
