// Memory slots: regions of an image slot's data in memory, either in
// buffers of whole file records owned by the library (mapping, write-back at
// release) or in the caller's own arrays (transfers in and out).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "imageio/format/blockio.h"
#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/memory.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

constexpr std::int64_t transfer_words = 32768; // 131,072 bytes, the largest record

std::vector<std::int32_t> &transfer_buffer() {
    static std::vector<std::int32_t> tb(transfer_words);
    return tb;
}

bool valid_ms(int ms) { return ms >= 1 && ms <= qio_max_memory_slots; }

std::int64_t word_count(std::int64_t n, int form) {
    return (n * qio_elem_size(form) + 3) / 4;
}

void *alloc_words(std::int64_t nwords) {
    std::int64_t address = 0;
    // Zero words whose fresh pages are touched only by the data read into them.
    if (zib_getvm8z(std::max<std::int64_t>(nwords, 1), address) != 1 || address == 0) return nullptr;
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(address));
}

void free_words(void *p) {
    if (p) free_vm8(0, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)));
}

void clear_ms(qio_memory_slot &m) {
    m.mslot = 0;
    m.maddr = m.maddr_end = nullptr;
    m.mleng = 0;
    m.external = false;
}

// Element offset of a first pixel in the slot's data (first axis fastest).
std::int64_t element_offset(const qio_image_slot &is, const qio_dims7 &jblc) {
    std::int64_t off = 0, stride = 1;
    for (int k = 0; k < 7; ++k) {
        off += (jblc[k] - 1) * stride;
        stride *= is.idims[k];
    }
    return off;
}

// Covering region of a non-contiguous request: going down from the highest
// axis, every axis below one that spans several planes is made whole.
void covering(const qio_image_slot &is, qio_dims7 &cblc, qio_dims7 &ctrc) {
    bool whole = false;
    for (int k = 6; k >= 0; --k) {
        if (whole) {
            cblc[k] = 1;
            ctrc[k] = is.idims[k];
        }
        if (cblc[k] != ctrc[k]) whole = true;
    }
}

// Reports of a failed record transfer while writing.
void write_failure(const qio_image_slot &is, int ios, std::int64_t a, std::int64_t b) {
    qio_message(seve.e, "QIO_WMSLOT", "Write error in data");
    putios("E-FRMS,  ", ios);
    zunout("Blocks " + std::to_string(is.irblock) + " " + std::to_string(is.iwblock) + " " +
           std::to_string(is.imblock));
    zunout("OFFSETS " + std::to_string(a) + " " + std::to_string(b));
}

template <class T>
void sub_copy(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out) {
    const T *src = static_cast<const T *>(in);
    T *dst = static_cast<T *>(out);
    for (std::int64_t l = 0; l < mt; ++l)
        for (std::int64_t k = 0; k < mz; ++k)
            for (std::int64_t j = 0; j < my; ++j) {
                const std::int64_t si =
                    (first[0] - 1) +
                    nx * ((first[1] - 1 + j) + ny * ((first[2] - 1 + k) + nz * (first[3] - 1 + l)));
                std::memcpy(dst + mx * (j + my * (k + mz * l)), src + si, sizeof(T) * mx);
            }
}

struct bytes8 {
    char b[8];
};
struct bytes16 {
    char b[16];
};

// Copies the request out of a buffer holding the covering region.
void extract(const qio_image_slot &is, const qio_dims7 &cblc, const qio_dims7 &ctrc,
             const qio_dims7 &jblc, const qio_dims7 &jtrc, const void *in, void *out, int form) {
    std::int64_t first[4], n[4], m[4];
    for (int k = 0; k < 4; ++k) {
        n[k] = ctrc[k] - cblc[k] + 1;
        m[k] = jtrc[k] - jblc[k] + 1;
        first[k] = n[k] == m[k] ? 1 : jblc[k];
    }
    // Axes 5..7 of a request are single planes here (the covering region
    // makes every lower axis whole), so four axes suffice; fold the rest in.
    for (int k = 4; k < 7; ++k) {
        n[3] *= ctrc[k] - cblc[k] + 1;
        m[3] *= jtrc[k] - jblc[k] + 1;
    }
    (void)is;
    switch (qio_elem_size(form)) {
    case 16: sub_copy<bytes16>(first, n[0], n[1], n[2], n[3], in, m[0], m[1], m[2], m[3], out); break;
    case 8: qdf_sub8(first, n[0], n[1], n[2], n[3], in, m[0], m[1], m[2], m[3], out); break;
    case 1: qdf_sub1(first, n[0], n[1], n[2], n[3], in, m[0], m[1], m[2], m[3], out); break;
    default: qdf_sub4(first, n[0], n[1], n[2], n[3], in, m[0], m[1], m[2], m[3], out); break;
    }
}

void patch_request(int ivers, std::string_view facility, const qio_dims7 &jblc,
                   const qio_dims7 &jtrc, void *data) {
    qio_message(seve.i, facility, "Patching old UV data weights");
    std::int64_t e[4];
    for (int k = 0; k < 4; ++k) e[k] = jtrc[k] - jblc[k] + 1;
    if (e[0] == 1 && e[2] != 1) {
        e[0] = e[1];
        e[1] = e[2];
        e[2] = e[3];
        e[3] = 1;
    }
    patch_weight(ivers, static_cast<float *>(data), e[0], e[1], e[2], e[3]);
}

// Moves the bytes of a caller's array between the file records of a
// transfer: reading (write false) fills the array, writing updates the file.
// Whole records in the file's own format move straight; the others pass
// through the transfer buffer, converted, and a partly covered record is read
// before it is rewritten so that the words outside the region survive.
bool external_transfer(qio_memory_slot &m, int unit, bool write) {
    auto &is = qio_image.slots[m.mslot];
    const std::int64_t r = static_cast<std::int64_t>(is.isbig) * 128;
    const std::int64_t rb = 4 * r;
    const std::int64_t w = m.moffs / 4 + static_cast<std::int64_t>(is.istbl) * 128;
    const std::int64_t first = w / r + 1;
    const std::int64_t i = w % r;
    const std::int64_t total = m.msize * qio_elem_size(m.mform);
    const std::int64_t last = (w + (total + 3) / 4 + r - 1) / r;
    if (total <= 0) return true; // an empty region moves nothing
    const bool same = m.mform == is.iform;
    std::string facility = write ? "QIO_WMSLOT" : "QIO_RMSLO";
    if (!same) {
        std::int32_t probe = 0;
        if (!qdf_conv(&probe, &probe, 0, write ? is.iform : m.mform, write ? m.mform : is.iform)) {
            qio_message(seve.e, facility,
                        write ? "Output conversion error in data" : "Input conversion error in data");
            if (!write)
                qio_message(seve.e, facility,
                            "Form " + std::to_string(m.mform) + " in file " + std::to_string(is.iform));
            return false;
        }
    }
    int ios = zib_open(unit, is.cname, "OLD", !write);
    if (ios != 0) {
        if (write) {
            zunout("Opened in DUMPE " + std::to_string(ios) + " " + std::to_string(r) + " 128 " +
                   std::to_string(is.isbig));
            zunout("DUMPE -- WMSLOT Iform " + std::to_string(is.iform) + " MFORM " +
                   std::to_string(m.mform));
            write_failure(is, ios, first, last);
        } else {
            qio_message(seve.e, facility, "Read error in data");
            putios("E-QIO_RMSLO,  ", ios);
        }
        return false;
    }
    auto &tb = transfer_buffer();
    char *array = static_cast<char *>(m.maddr);
    std::int64_t pos = 0; // bytes of the array done
    const std::int64_t held = is.isbig > 0 ? is.imblock / is.isbig : 0;
    bool ok = true;
    for (std::int64_t rec = first; rec <= last && ok; ++rec) {
        const std::int64_t lo = rec == first ? 4 * i : 0;
        const std::int64_t hi = std::min(rb, lo + (total - pos));
        const bool whole = lo == 0 && hi == rb;
        if (!write) {
            if (whole && same) {
                ios = qio_read_record(unit, rec, static_cast<std::int32_t>(r),
                                      reinterpret_cast<std::int32_t *>(array + pos),
                                      static_cast<std::int32_t>(r));
            } else {
                std::fill(tb.begin(), tb.begin() + r, 0);
                ios = qio_read_record(unit, rec, static_cast<std::int32_t>(r), tb.data(),
                                      static_cast<std::int32_t>(r));
                if (ios == 0 && !same)
                    qdf_conv(tb.data() + lo / 4, tb.data() + lo / 4,
                             static_cast<std::int32_t>((hi - lo + 3) / 4), m.mform, is.iform);
                if (ios == 0) std::memcpy(array + pos, reinterpret_cast<char *>(tb.data()) + lo, hi - lo);
            }
            if (ios != 0) {
                qio_message(seve.e, facility, "Read error in data");
                putios("E-QIO_RMSLO,  ", ios);
                ok = false;
            } else {
                is.irblock += is.isbig;
            }
        } else {
            if (whole && same) {
                ios = qio_write_record(unit, rec, static_cast<std::int32_t>(r),
                                       reinterpret_cast<const std::int32_t *>(array + pos),
                                       static_cast<std::int32_t>(r));
                if (ios != 0) {
                    zunout("DUMPE -- Direct write " + std::to_string(rec) + " " +
                           std::to_string(first) + " " + std::to_string(last) + " Write IER " +
                           std::to_string(ios) + " " + std::to_string(r));
                }
            } else {
                std::fill(tb.begin(), tb.begin() + r, 0);
                ios = 0;
                if (!whole && rec <= held)
                    ios = qio_read_record(unit, rec, static_cast<std::int32_t>(r), tb.data(),
                                          static_cast<std::int32_t>(r));
                if (ios != 0) {
                    zunout(std::string(rec == last && rec != first ? "DUMPE - NATIVE Buffer "
                                                                   : "DUMPE -- NATIVE Buffer ") +
                           std::to_string(rec) + " " + std::to_string(first) + " " +
                           std::to_string(last) + " Read IER " + std::to_string(ios) + " " +
                           std::to_string(r));
                } else {
                    std::memcpy(reinterpret_cast<char *>(tb.data()) + lo, array + pos, hi - lo);
                    if (!same)
                        qdf_conv(tb.data() + lo / 4, tb.data() + lo / 4,
                                 static_cast<std::int32_t>((hi - lo + 3) / 4), is.iform, m.mform);
                    ios = qio_write_record(unit, rec, static_cast<std::int32_t>(r), tb.data(),
                                           static_cast<std::int32_t>(r));
                    if (ios != 0)
                        zunout("DUMPE -- Last Buffer IKBLA " + std::to_string(last) +
                               " Write IER " + std::to_string(ios));
                }
            }
            if (ios != 0) {
                write_failure(is, ios, first, last);
                ok = false;
            } else {
                is.iwblock = rec * is.isbig;
                is.imblock = std::max(is.imblock, is.iwblock);
            }
        }
        pos += hi - lo;
    }
    zib_close_one(unit);
    return ok;
}

} // namespace

int qio_elem_size(int form) {
    switch (form) {
    case -17:
    case -12:
    case -19: return 8;
    case -18: return 16;
    case -6: return 1;
    default: return 4;
    }
}

void qio_cont(int slot, int &ndim, const qio_dims7 &blc, const qio_dims7 &trc, qio_dims7 &jblc,
              qio_dims7 &jtrc, std::int64_t &size, bool &contiguous) {
    const auto &is = qio_image.slots[slot];
    ndim = is.indim;
    size = 1;
    for (int k = 0; k < 7; ++k) {
        if (k < ndim) {
            const std::int64_t d = is.idims[k];
            jblc[k] = blc[k] > 0 ? std::min(blc[k], d) : 1;
            jtrc[k] = trc[k] > 0 ? std::max(std::min(trc[k], d), jblc[k]) : d;
            size *= jtrc[k] - jblc[k] + 1;
        } else {
            jblc[k] = jtrc[k] = 1;
        }
    }
    contiguous = true;
    for (int k = 0; k < ndim - 1 && contiguous; ++k) {
        if (jblc[k] == 1 && jtrc[k] == is.idims[k]) continue;
        for (int j = k + 1; j < ndim; ++j)
            if (jblc[j] != jtrc[j]) contiguous = false;
    }
}

void qio_buffs_vm(int blocking, std::int64_t &offset, std::int64_t &nwords, std::int64_t &first,
                  std::int64_t &last, std::int64_t &reclen, int nstart) {
    if (blocking <= 1) {
        reclen = 128;
        first = offset / 4 / 128 + nstart + 1;
        last = (offset / 4 + nwords - 1) / 128 + nstart + 1;
    } else {
        reclen = static_cast<std::int64_t>(blocking) * 128;
        offset += static_cast<std::int64_t>(nstart) * 512;
        const std::int64_t w = offset / 4;
        first = w / reclen + 1;
        last = (w + nwords - 1) / reclen + 1;
    }
    nwords = (last - first + 1) * reclen;
}

void qio_gmslot(std::int64_t, std::int64_t, int, int &ms, int, int, bool &error) {
    for (int k = 1; k <= qio_max_memory_slots; ++k) {
        auto &m = qio_image.mems[k];
        if (m.mslot != 0) continue;
        clear_ms(m);
        ms = k;
        return;
    }
    qio_message(seve.e, "GMS", "Too many memory frames");
    ms = 0;
    error = true;
}

void qio_mmslot(std::int64_t offset, std::int64_t nwords, int form, int ms, void *&address,
                bool &error) {
    error = true;
    auto &m = qio_image.mems[ms];
    auto &is = qio_image.slots[m.mslot];
    const int slot = m.mslot;
    std::int64_t boff = offset * qio_elem_size(form);
    const std::int64_t start = boff;
    std::int64_t n = nwords, first = 0, last = 0, reclen = 0;
    qio_buffs_vm(is.isbig, boff, n, first, last, reclen, is.istbl);
    const bool same = form == is.iform;
    if (!same) {
        std::int32_t probe = 0;
        if (!qdf_conv(&probe, &probe, 0, form, is.iform)) {
            qio_message(seve.e, "QDF_CONV",
                        "Unsupported conversion from " + std::to_string(is.iform) + " to " +
                            std::to_string(form));
            clear_ms(m);
            return;
        }
    }
    // Zero-filled: words of records the file does not hold read as 0.
    void *buffer = alloc_words(n);
    if (!buffer) {
        qio_message(seve.e, "QDF_GEMS", "Memory allocation failure");
        clear_ms(m);
        return;
    }
    m.maddr = buffer;
    m.maddr_end = static_cast<std::int32_t *>(buffer) + n;
    m.mleng = n;
    m.moffs = is.isbig > 1 ? boff : start;
    const std::int64_t lastread =
        std::min(last, is.isbig > 1 ? is.imblock / is.isbig : is.imblock);
    if (first <= lastread) {
        const int ios0 = zib_open(is.iunit, is.cname, "OLD", true);
        if (ios0 != 0) {
            qio_message(seve.e, "QDF_MMSLOT",
                        "READ error #1 on slot " + std::to_string(slot) + " Block " +
                            std::to_string(first));
            putios("E-QDF_MMSLOT,  ", ios0);
            free_words(buffer);
            clear_ms(m);
            return;
        }
        auto *words = static_cast<std::int32_t *>(buffer);
        for (std::int64_t rec = first; rec <= lastread; ++rec) {
            std::int32_t *dst = words + (rec - first) * reclen;
            const int ios = qio_read_record(is.iunit, rec, static_cast<std::int32_t>(reclen), dst,
                                            static_cast<std::int32_t>(reclen));
            if (ios != 0) {
                qio_message(seve.e, "QDF_MMSLOT",
                            std::string(same ? "READ error #1 on slot " : "READ error #2 on slot ") +
                                std::to_string(slot) + " Block " + std::to_string(rec));
                putios("E-QDF_MMSLOT,  ", ios);
                qio_message(seve.e, "QDF_MMSLOT",
                            " Range " + std::to_string(first) + " " + std::to_string(last) +
                                "  End " + std::to_string(is.imblock) + " Sizbuf " +
                                std::to_string(reclen));
                zib_close_one(is.iunit);
                free_words(buffer);
                clear_ms(m);
                return;
            }
            is.irblock += is.isbig;
            if (!same) {
                const std::int64_t skip = (rec == 1 && is.isbig > 1) ? is.istbl * 128LL : 0;
                qdf_conv(dst + skip, dst + skip, static_cast<std::int32_t>(reclen - skip), form,
                         is.iform);
            }
        }
        zib_close_one(is.iunit);
    }
    const std::int64_t recbytes = 4 * reclen;
    address = static_cast<char *>(buffer) +
              (is.isbig > 1 ? boff % recbytes : (start % recbytes));
    error = false;
}

void qio_gemsco(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *&address,
                int form, bool &error) {
    const int st = qdf_stis(slot);
    if (st <= qio_empty || st == qio_allocated) {
        qio_message(seve.e, "GMS", st == qio_allocated ? "Image is not mapped" : "Image slot is empty");
        error = true;
        return;
    }
    error = false;
    auto &is = qio_image.slots[slot];
    int ndim = 0;
    qio_dims7 jblc{}, jtrc{};
    std::int64_t size = 0;
    bool cont = false;
    qio_cont(slot, ndim, blc, trc, jblc, jtrc, size, cont);
    if (!cont) {
        qio_message(seve.e, "GMS", "Subset option not yet supported");
        error = true;
        return;
    }
    const std::int64_t nwords = word_count(size, form);
    qio_gmslot(0, nwords, form, ms, is.isbig, is.istbl, error);
    if (error) return;
    auto &m = qio_image.mems[ms];
    m.mslot = slot;
    if (is.ichan == 0) {
        void *buffer = alloc_words(nwords);
        if (!buffer) {
            qio_message(seve.e, "QDF_GEMS", "Memory allocation failure");
            clear_ms(m);
            error = true;
            return;
        }
        m.maddr = buffer;
        m.maddr_end = static_cast<std::int32_t *>(buffer) + nwords;
        m.mleng = -nwords;
        address = buffer;
    } else {
        qio_mmslot(element_offset(is, jblc), nwords, form, ms, address, error);
        if (error) return;
    }
    m.mblc = blc;
    m.mtrc = trc;
    m.msize = size;
    m.mcont = true;
    m.mform = form;
}

void qio_gems(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *&address,
              int form, bool &error) {
    const int st = qdf_stis(slot);
    if (st <= qio_empty || st == qio_allocated) {
        qio_message(seve.e, "GMS", st == qio_allocated ? "Image is not mapped" : "Image slot is empty");
        error = true;
        return;
    }
    error = false;
    auto &is = qio_image.slots[slot];
    int ndim = 0;
    qio_dims7 jblc{}, jtrc{};
    std::int64_t size = 0;
    bool cont = false;
    qio_cont(slot, ndim, blc, trc, jblc, jtrc, size, cont);
    const bool old_uv = is.ivers == 1 || is.ivers == -1;
    if (old_uv && st != qio_read_only) {
        qio_message(seve.e, "GMS", "Old UV data files cannot be written");
        error = true;
        return;
    }
    if (cont) {
        qio_gemsco(ms, slot, blc, trc, address, form, error);
        if (error) return;
        qio_image.mems[ms].mform = form;
    } else {
        if (st != qio_read_only) {
            qio_message(seve.e, "GMS", "Subset option not supported for Write access");
            error = true;
            return;
        }
        qio_dims7 cblc = jblc, ctrc = jtrc;
        covering(is, cblc, ctrc);
        const std::int64_t nwords = word_count(size, form);
        qio_gmslot(0, nwords, form, ms, is.isbig, is.istbl, error);
        if (error) return;
        auto &m = qio_image.mems[ms];
        m.mslot = slot;
        void *buffer = alloc_words(nwords);
        if (!buffer) {
            qio_message(seve.e, "QDF_GEMS", "Memory allocation failure");
            clear_ms(m);
            error = true;
            return;
        }
        m.maddr = buffer;
        m.maddr_end = static_cast<std::int32_t *>(buffer) + nwords;
        m.mleng = -nwords;
        m.mcont = false;
        address = buffer;
        int ms2 = 0;
        void *cover = nullptr;
        qio_gemsco(ms2, slot, cblc, ctrc, cover, form, error);
        if (error) {
            free_words(buffer);
            clear_ms(m);
            return;
        }
        extract(is, cblc, ctrc, jblc, jtrc, cover, buffer, form);
        bool e = false;
        qio_frms(ms2, e);
        qio_image.mems[ms].mform = form;
    }
    if (old_uv) patch_request(is.ivers, "QDF_GEMS", jblc, jtrc, address);
}

void qio_wmslot(int ms, int unit, bool &error) {
    if (!valid_ms(ms)) {
        error = true;
        return;
    }
    auto &m = qio_image.mems[ms];
    auto &is = qio_image.slots[m.mslot];
    const int st = is.islot;
    if (m.external) {
        if (st == qio_external_write && m.mleng > 0)
            error = !external_transfer(m, unit, true) || error;
        return;
    }
    if (st != qio_writeable && st != qio_writing_back) {
        free_words(m.maddr);
        m.maddr = nullptr;
        return;
    }
    const std::int64_t r = static_cast<std::int64_t>(is.isbig) * 128;
    const std::int64_t first =
        is.isbig > 1 ? (m.moffs / 4) / r + 1 : (m.moffs / 4) / 128 + is.istbl + 1;
    const std::int64_t last = first + (m.mleng - 1) / r;
    const bool same = m.mform == is.iform;
    int ios = zib_open(unit, is.cname, "OLD", false);
    if (ios != 0) {
        zunout("Opened in DUMPI " + std::to_string(ios) + " 4");
        write_failure(is, ios, first, last);
        error = true;
        return;
    }
    if (!same) {
        zunout("CONVERT " + std::to_string(is.iform) + " " + std::to_string(m.mform) + " " +
               std::to_string(is.isbig));
    }
    auto &tb = transfer_buffer();
    auto *words = static_cast<std::int32_t *>(m.maddr);
    for (std::int64_t rec = first; rec <= last; ++rec) {
        std::int32_t *src = words + (rec - first) * r;
        const std::int64_t skip = (rec == 1 && is.isbig > 1) ? is.istbl * 128LL : 0;
        if (skip > 0) {
            ios = qio_read_record(unit, 1, static_cast<std::int32_t>(r), tb.data(),
                                  static_cast<std::int32_t>(skip));
            if (ios != 0) break;
        }
        if (same) {
            if (skip > 0) std::copy(tb.begin(), tb.begin() + skip, src);
            ios = qio_write_record(unit, rec, static_cast<std::int32_t>(r), src,
                                   static_cast<std::int32_t>(r));
        } else {
            if (!qdf_conv(src + skip, tb.data() + skip, static_cast<std::int32_t>(r - skip),
                          is.iform, m.mform)) {
                qio_message(seve.e, "QIO_WMSLOT", "Output conversion error in data");
                zunout(std::to_string(is.iform) + " " + std::to_string(m.mform) + " 0");
                zib_close_one(unit);
                error = true;
                return;
            }
            ios = qio_write_record(unit, rec, static_cast<std::int32_t>(r), tb.data(),
                                   static_cast<std::int32_t>(r));
        }
        if (ios != 0) break;
        // Written records are held by the file from now on.
        is.imblock = std::max(is.imblock, is.isbig > 1 ? rec * is.isbig : rec);
    }
    zib_close_one(unit);
    if (ios != 0) {
        write_failure(is, ios, first, last);
        error = true;
        return;
    }
    if (st == qio_writeable) {
        free_words(m.maddr);
        m.maddr = nullptr;
    }
}

void qio_frms(int ms, bool &error) {
    if (!valid_ms(ms) || qio_image.mems[ms].mslot == 0) {
        qio_message(seve.e, "QIO_FRMS", "Memory slot is empty");
        error = true;
        return;
    }
    error = false;
    auto &m = qio_image.mems[ms];
    auto &is = qio_image.slots[m.mslot];
    if (m.mcont) {
        if (m.mleng < 0) {
            if (!m.external) free_words(m.maddr);
        } else {
            qio_wmslot(ms, is.iunit, error);
            // The buffer goes with the slot, also when its write-back failed.
            if (!m.external) free_words(m.maddr);
        }
    } else if (is.islot < qio_writeable || is.islot == qio_external_read) {
        if (!m.external) free_words(m.maddr);
    } else {
        if (!m.external) free_words(m.maddr);
        qio_message(seve.e, "FMS", "Inconsistent state of QDF library");
        qio_message(seve.e, "FMS", "Non-contiguous WRITE slot");
        error = true;
    }
    clear_ms(m);
}

void qio_umps(int ms, bool &error) {
    if (!valid_ms(ms) || qio_image.mems[ms].mslot == 0) {
        qio_message(seve.e, "QDF_UPMS", "Memory slot is empty");
        error = true;
        return;
    }
    auto &m = qio_image.mems[ms];
    auto &is = qio_image.slots[m.mslot];
    if (!m.mcont) {
        error = true;
        if (is.islot > qio_allocated) {
            qio_message(seve.e, "UPMS", "Inconsistent state of QDF library");
            qio_message(seve.e, "UPMS", "Non-contiguous WRITE slot");
        } else {
            qio_message(seve.e, "QDF_UPMS", "Read-0nly Memory slot cannot be updated");
        }
        return;
    }
    error = false;
    if (m.mleng < 0) {
        qio_message(seve.e, "QDF_UPMS", "Virtual Memory slot cannot be updated");
        error = true;
        return;
    }
    const int saved = is.islot;
    is.islot = qio_writing_back;
    qio_wmslot(ms, is.iunit, error);
    is.islot = saved;
    clear_ms(m);
}

void qio_zams(int ms, bool &error) {
    if (!valid_ms(ms) || qio_image.mems[ms].mslot == 0) {
        qio_message(seve.e, "QDF_ZAMS", "Memory slot is empty");
        error = true;
        return;
    }
    clear_ms(qio_image.mems[ms]);
}

void qdf_sub4(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t nt, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out) {
    sub_copy<std::int32_t>(first, nx, ny, nz, nt, in, mx, my, mz, mt, out);
}
void qdf_sub8(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t nt, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out) {
    sub_copy<bytes8>(first, nx, ny, nz, nt, in, mx, my, mz, mt, out);
}
void qdf_sub1(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t nt, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out) {
    sub_copy<char>(first, nx, ny, nz, nt, in, mx, my, mz, mt, out);
}

void patch_weight(int version, float *data, std::int64_t e1, std::int64_t e2, std::int64_t e3,
                  std::int64_t e4) {
    if (version > 0) {
        if (e1 < 10) return;
        for (std::int64_t row = 0; row < e2 * e3 * e4; ++row)
            for (std::int64_t c = 1; c <= (e1 - 7) / 3; ++c) data[row * e1 + 7 + 3 * c - 1] *= 2;
    } else if (version < 0) {
        if (e2 < 10) return;
        for (std::int64_t b = 0; b < e3 * e4; ++b)
            for (std::int64_t c = 1; c <= (e2 - 7) / 3; ++c)
                for (std::int64_t i = 0; i < e1; ++i) data[b * e1 * e2 + (7 + 3 * c - 1) * e1 + i] *= 2;
    }
}

// ---- Transfers through caller arrays ----------------------------------------

void qio_lnslot(int &ms, bool &error) {
    for (int k = 1; k <= qio_max_memory_slots; ++k) {
        auto &m = qio_image.mems[k];
        if (m.mslot != 0 || m.mleng != 0) continue;
        m.mleng = 0;
        m.maddr = nullptr;
        m.moffs = 0;
        ms = k;
        return;
    }
    qio_message(seve.e, "QIO_LNSLOT", "Too many memory frames");
    ms = 0;
    error = true;
}

void qio_dams(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *array, int form,
              bool &error) {
    const int st = qdf_stis(slot);
    if (st <= qio_empty || st == qio_allocated) {
        qio_message(seve.e, "QIO_DAMS", st == qio_allocated ? "Image is not mapped" : "Image slot is empty");
        error = true;
        return;
    }
    error = false;
    auto &is = qio_image.slots[slot];
    is.islot = qio_external_read;
    int ndim = 0;
    qio_dims7 jblc{}, jtrc{};
    std::int64_t size = 0;
    bool cont = false;
    qio_cont(slot, ndim, blc, trc, jblc, jtrc, size, cont);
    if (cont) {
        qio_lnslot(ms, error);
        if (error) return;
        auto &m = qio_image.mems[ms];
        m.mslot = slot;
        m.maddr = array;
        m.external = true;
        if (is.ichan == 0) {
            m.mleng = -size;
        } else {
            m.mleng = word_count(size, form);
            m.moffs = element_offset(is, jblc) * qio_elem_size(form);
        }
        m.mblc = blc;
        m.mtrc = trc;
        m.msize = size;
        m.mcont = true;
        m.mform = form;
        qio_rems(ms, error);
        if (error) return;
    } else {
        qio_dims7 cblc = jblc, ctrc = jtrc;
        covering(is, cblc, ctrc);
        qio_lnslot(ms, error);
        if (error) return;
        auto &m = qio_image.mems[ms];
        m.mslot = slot;
        m.maddr = array;
        m.external = true;
        m.mleng = -size;
        m.msize = size;
        m.mform = form;
        m.mcont = false;
        int ms2 = 0;
        void *cover = nullptr;
        qio_gemsco(ms2, slot, cblc, ctrc, cover, form, error);
        if (error) return;
        extract(is, cblc, ctrc, jblc, jtrc, cover, array, form);
        is.islot = qio_read_only;
        bool e = false;
        qio_frms(ms2, e);
        is.islot = qio_external_read;
    }
    if (is.ivers == 1 || is.ivers == -1) patch_request(is.ivers, "QIO_DAMS", jblc, jtrc, array);
}

void qio_rems(int ms, bool &error) {
    if (!valid_ms(ms) || qio_image.mems[ms].mslot == 0) {
        qio_message(seve.e, "QIO_REMS", "Memory slot is empty");
        error = true;
        return;
    }
    auto &m = qio_image.mems[ms];
    auto &is = qio_image.slots[m.mslot];
    if (!m.mcont) {
        qio_message(seve.e, "QIO_REMS", "Inconsistent state of QDF library");
        qio_message(seve.e, "QIO_REMS", "Non-contiguous READ slot");
        error = true;
        return;
    }
    if (m.mleng < 0) {
        qio_message(seve.e, "QIO_REMS", "Virtual Memory slot cannot be read");
        error = true;
        return;
    }
    if (is.islot != qio_external_read) {
        qio_message(seve.e, "QIO_REMS", "Memory slot is not READ External");
        error = true;
        return;
    }
    error = false;
    qio_rmslot(ms, is.iunit, error);
}

void qio_rmslot(int ms, int unit, bool &error) {
    auto &m = qio_image.mems[ms];
    if (!valid_ms(ms) || m.mslot == 0 || qio_image.slots[m.mslot].islot != qio_external_read) {
        error = true;
        return;
    }
    error = !external_transfer(m, unit, false);
}

void qio_pums(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *address,
              int form, bool &error) {
    const int st = qdf_stis(slot);
    if (st <= qio_empty || st == qio_allocated) {
        qio_message(seve.e, "QIO_PUMS", st == qio_allocated ? "Image is not mapped" : "Image slot is empty");
        error = true;
        return;
    }
    error = false;
    auto &is = qio_image.slots[slot];
    is.islot = qio_external_write;
    int ndim = 0;
    qio_dims7 jblc{}, jtrc{};
    std::int64_t size = 0;
    bool cont = false;
    qio_cont(slot, ndim, blc, trc, jblc, jtrc, size, cont);
    if (!cont) {
        qio_message(seve.e, "QIO_PUMS", "Subset option not yet supported");
        error = true;
        return;
    }
    qio_lnslot(ms, error);
    if (error) return;
    auto &m = qio_image.mems[ms];
    m.mslot = slot;
    m.maddr = address;
    m.external = true;
    if (is.ichan == 0) {
        m.mleng = -size;
        m.moffs = element_offset(is, jblc);
    } else {
        m.mleng = word_count(size, form);
        m.moffs = element_offset(is, jblc) * qio_elem_size(form);
    }
    m.mblc = blc;
    m.mtrc = trc;
    m.msize = size;
    m.mcont = true;
    m.mform = form;
}
