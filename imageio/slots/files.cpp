// Binding files to image slots: creating, opening and extending image files,
// and work images that have no file. Files are open only while an operation
// works on them; the slot keeps its unit reserved in between.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "imageio/fits/fits2qdf.h"
#include "imageio/format/blockio.h"
#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/conversion.h"
#include "imageio/header/print.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"

namespace {

constexpr std::int64_t v1_block_limit = 16777216;

// The status test shared by the binding operations: the slot must be allocated.
bool check_allocated(int slot, std::string_view facility, bool &error) {
    if (slot < 1 || slot > qio_max_image_slots) {
        error = true;
        return false;
    }
    const int st = qio_image.slots[slot].islot;
    if (st == qio_empty) {
        qio_message(seve.e, facility, "Image slot is empty");
        error = true;
        return false;
    }
    if (st != qio_allocated) {
        qio_message(seve.e, facility, "Image slot is already mapped");
        error = true;
        return false;
    }
    return true;
}

// Writes the slot's header blocks (built in qdfbig) as blocks 1..istbl.
int write_header_blocks(const qio_image_slot &is) {
    for (int b = 1; b <= is.istbl; ++b) {
        const int ios = qio_wiox(is.iunit, b, qio_image.qdfbig.data() + 128 * (b - 1), 128);
        if (ios != 0) return ios;
    }
    return 0;
}

// A data-format code as a file may store it: a type digit 1 to 9 and a
// representation digit that agrees with the file's number format (0 VAX, 1
// little-endian IEEE, 2 big-endian IEEE; bytes have no representation).
bool stored_format_valid(int code, int iconv) {
    if (code >= 0 || code < -29) return false;
    const int type = (-code) % 10, repr = (-code) / 10;
    if (type == 0) return false;
    if (type == 6) return true;
    switch (iconv % 10) {
    case 1: return repr == 0;
    case 6: return repr == 2;
    default: return repr == 1;
    }
}

// Checks that the header just read describes data the file can hold: valid
// data-format code, dimension count and sizes, an element count that neither
// overflows nor exceeds the header's data blocks, a block count in keeping
// with the file's length, and all data present. A header that does not hold
// together is refused with a message naming the file and the field: reading
// on would read outside buffers or show data that are not there.
bool header_holds_together(int slot, const std::string &name, std::string_view facility,
                           std::int64_t nblock) {
    const auto &is = qio_image.slots[slot];
    const auto &v = is.gheads.vrl;
    std::string shown = name;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    auto refuse = [&](const std::string &what) {
        qio_message(seve.e, facility, "File " + shown + ": " + what);
        return false;
    };
    if (!stored_format_valid(is.iform, is.iconv))
        return refuse("invalid data format code " + std::to_string(is.iform));
    if (v.ndim < 0 || v.ndim > 7)
        return refuse("invalid number of dimensions " + std::to_string(v.ndim));
    std::int64_t count = 1;
    for (int k = 0; k < 7; ++k) {
        const std::int64_t d = v.dim[k];
        const std::string which = "dimension " + std::to_string(k + 1);
        if (d < 0 || (k < std::max(v.ndim, 1) && d == 0))
            return refuse("invalid size " + std::to_string(d) + " of " + which);
        if (__builtin_mul_overflow(count, std::max<std::int64_t>(d, 1), &count))
            return refuse("the size of " + which + " makes the element count overflow");
    }
    int native = 0;
    qio_form(is.iform, native);
    std::int64_t bytes = 0;
    if (__builtin_mul_overflow(count, static_cast<std::int64_t>(qio_elem_size(native)), &bytes))
        return refuse("the element count " + std::to_string(count) + " is too large");
    const std::int64_t needed = bytes / qio_block_bytes + (bytes % qio_block_bytes != 0);
    if (nblock < needed)
        return refuse("invalid number of data blocks " + std::to_string(nblock) + " for " +
                      std::to_string(count) + " elements (" + std::to_string(needed) +
                      " blocks needed)");
    std::error_code ec;
    const auto length = std::filesystem::file_size(name, ec);
    if (ec) return refuse("cannot learn the length of the file");
    const auto file_bytes = static_cast<std::int64_t>(length);
    const std::int64_t head = static_cast<std::int64_t>(is.istbl) * qio_block_bytes;
    // Files are sized in records of up to 256 blocks; a header may count
    // blocks up to the end of the last record, not beyond.
    const std::int64_t held = std::max(needed, (file_bytes - head) / qio_block_bytes + 1);
    if (nblock > held + 2 * 256)
        return refuse("invalid number of data blocks " + std::to_string(nblock) + " (the file holds " +
                      std::to_string(std::max<std::int64_t>(file_bytes - head, 0) / qio_block_bytes) +
                      ")");
    if (file_bytes - head < bytes)
        return refuse("incomplete data: " + std::to_string(count) + " elements need " +
                      std::to_string(bytes) + " bytes, the file holds " +
                      std::to_string(std::max<std::int64_t>(file_bytes - head, 0)));
    return true;
}

void release_unit(qio_image_slot &is) {
    if (is.iunit != 0) {
        zib_close_one(is.iunit);
        zib_frelun(is.iunit);
    }
    is.iunit = 0;
}

} // namespace

void qio_cris(int slot, std::string_view type, std::string_view name, int form, std::int64_t size,
              bool &error) {
    if (!check_allocated(slot, "CRIS", error)) return;
    auto &is = qio_image.slots[slot];
    std::int64_t nblock = qio_block(form, size);
    if (nblock > qio_max_data_blocks) {
        qio_message(seve.e, "CRIS", "Image size is too large " + std::to_string(nblock));
        error = true;
        return;
    }
    if (nblock <= 0) {
        char count[32];
        std::snprintf(count, sizeof count, "%24lld", static_cast<long long>(nblock));
        qio_message(seve.e, "CRIS", std::string("Image size is null or negative ") + count);
        qio_dump_header(is.gheads);
        error = true;
        return;
    }
    if (type.substr(0, 12) == "VORLAN_UVDAT" || type.substr(0, 12) == "VORLAN_UVSOR") {
        qio_message(seve.e, "CRIS", "UVDAT format is obsolete, use VORLAN_UVFIL");
        error = true;
        return;
    }
    // A version-2 header gets the blocks its sections need (many telescopes
    // or channel frequencies do not fit two blocks).
    if (is.istbl >= 2 || nblock > v1_block_limit) {
        vorlan_header copy = is.gheads;
        qio_hd64 image;
        bool e = false;
        qio_vorlan_v2_to_hd64(copy, image, e);
        if (!e) is.istbl = std::max<int>(std::max(is.istbl, 2), qio_hd64_blocks(image));
    }
    is.isbig = qio_blocking(nblock, is.istbl, true);
    error = false;
    if (zib_getlun(is.iunit) != 1) {
        is.iunit = 0;
        error = true;
        return;
    }
    auto cleanup = [&] {
        release_unit(is);
        error = true;
    };
    std::error_code ec;
    if (std::filesystem::exists(std::string(name), ec)) zun_filrm(name);
    int ios = zib_open(is.iunit, name, "UNKNOWN", false);
    if (ios != 0) {
        putios("E-CIS, (Open) ", ios);
        return cleanup();
    }
    const std::array<std::int32_t, 128> zeros{};
    if (qio_image.pre_allocate) {
        ios = qio_wiox(is.iunit, is.istbl + nblock, zeros.data(), 128);
        if (ios != 0) {
            putios("E-CIS, (Create) ", ios);
            return cleanup();
        }
        is.imblock = is.istbl + nblock;
    } else {
        const std::int64_t b = (is.istbl + is.isbig - 1) / is.isbig * is.isbig;
        (void)qio_wiox(is.iunit, b, zeros.data(), 128);
        is.imblock = b;
    }
    is.iconv = 0;
    if (!qio_wih(slot, type, form, nblock)) return cleanup();
    ios = write_header_blocks(is);
    if (ios != 0) {
        putios("E-CIS, (Create) ", ios);
        return cleanup();
    }
    is.imblock = std::max<std::int64_t>(is.imblock, is.istbl);
    zib_close_one(is.iunit);
    is.cname = std::string(name);
    is.iform = form;
    std::int64_t count = 0;
    qio_idim(slot, count);
    is.islot = qio_writeable;
    is.ichan = is.iunit;
    error = false;
}

void qio_crws(int slot, std::string_view type, int form, std::int64_t size, bool &error) {
    error = true;
    if (!check_allocated(slot, "QIO_CRWS", error)) return;
    auto &is = qio_image.slots[slot];
    const std::int64_t nblock = qio_block(form, size);
    if (nblock > qio_max_data_blocks) {
        qio_message(seve.e, "QIO_CRWS", "Image size is too large " + std::to_string(nblock));
        return;
    }
    if (nblock == 0) vorlan_null(is.gheads, type.substr(0, 9) == "VORLAN_UV" ? "UVT" : "IMAGE");
    is.iconv = 0;
    if (!qio_wih(slot, type, form, nblock)) return;
    std::int64_t count = 0;
    qio_idim(slot, count);
    is.iform = form;
    is.ichan = 0;
    is.islot = qio_writeable;
    error = false;
}

void qio_reis(int slot, std::string &type, std::string_view name, int &form, std::int64_t &size,
              bool &error) {
    qio_rewris(true, slot, type, name, form, size, error);
}

void qio_wris(int slot, std::string &type, std::string_view name, int &form, std::int64_t &size,
              bool &error) {
    qio_rewris(false, slot, type, name, form, size, error);
}

void qio_rewris(bool read, int slot, std::string &type, std::string_view name, int &form,
                std::int64_t &size, bool &error) {
    const std::string facility = read ? "RIS" : "WIS";
    const std::string prefix = "E-" + facility + ",  ";
    std::string working(name);
    bool converted = false;
    for (;;) {
        if (!check_allocated(slot, facility, error)) return;
        auto &is = qio_image.slots[slot];
        error = false;
        if (zib_getlun(is.iunit) != 1) {
            is.iunit = 0;
            error = true;
            return;
        }
        int ios = zib_open(is.iunit, working, "OLD", read);
        if (ios != 0) {
            putios(prefix + " (Open) ", ios);
            qio_message(seve.e, facility, "Error opening " + working);
            bool e = false;
            qdf_deis(slot, e);
            error = true;
            return;
        }
        qio_image.qdfbuf.fill(0);
        ios = qio_riox(is.iunit, 1, qio_image.qdfbuf.data(), 128);
        is.ichan = is.iunit;
        if (ios != 0) {
            putios(prefix + " (Read) ", ios);
            qio_message(seve.e, facility, "Error reading " + working);
            bool e = false;
            qdf_deis(slot, e);
            is.ichan = 0;
            error = true;
            return;
        }
        std::int64_t nblock = 0;
        if (qio_rih(slot, type, form, nblock)) {
            if (header_holds_together(slot, working, facility, nblock)) break;
            bool e = false;
            qdf_deis(slot, e);
            is.ichan = 0;
            error = true;
            return;
        }
        const char *first = reinterpret_cast<const char *>(qio_image.qdfbuf.data());
        bool fits = false;
        if (read && !converted) {
            if (std::memcmp(first, "SIMPLE  =                    T", 30) == 0) {
                fits = true;
            } else if (std::memcmp(first, "SIMPLE  = ", 10) == 0) {
                qio_message(seve.e, facility, "Non standard FITS file found");
                qio_message(seve.e, facility, "Will nonetheless try to proceed");
                fits = true;
            }
        }
        if (fits) {
            release_unit(is);
            is.ichan = 0;
            bool e = false;
            fits2qdf(working, e);
            converted = true;
            if (!e) continue;
        }
        std::string shown = working;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        qio_message(seve.e, facility,
                    "File " + shown + " is neither a " + "VORLAN data frame nor a SIMPLE FITS file");
        bool e = false;
        qdf_deis(slot, e);
        is.ichan = 0;
        error = true;
        return;
    }
    auto &is = qio_image.slots[slot];
    qio_idim(slot, size);
    is.gheads.data_size = size;
    if (read) {
        is.islot = qio_read_only;
    } else {
        is.islot = qio_writeable;
        if (is.ivers == 1 || is.ivers == -1) {
            qio_message(seve.e, "QDF_RWIS", "UVDAT format obsolete for output, use UVT_CONVERT first");
            bool e = false;
            qdf_deis(slot, e);
            is.ichan = 0;
            is.islot = qio_allocated;
            error = true;
            return;
        }
    }
    is.cname = working;
    zib_close_one(is.iunit);
    error = false;
}

void qio_exis(int slot, std::string &type, std::string_view name, int &form, std::int64_t size,
              bool &error) {
    if (!check_allocated(slot, "EXIS", error)) return;
    auto &is = qio_image.slots[slot];
    error = false;
    if (zib_getlun(is.iunit) != 1) {
        is.iunit = 0;
        error = true;
        return;
    }
    auto fail = [&] {
        bool e = false;
        qdf_deis(slot, e);
        error = true;
    };
    int ios = zib_open(is.iunit, name, "OLD", false);
    if (ios != 0) {
        putios("E-EXIS, (Open) ", ios);
        return fail();
    }
    qio_image.qdfbuf.fill(0);
    ios = qio_riox(is.iunit, 1, qio_image.qdfbuf.data(), 128);
    if (ios != 0) {
        putios("E-EXIS, (Read) ", ios);
        return fail();
    }
    std::int64_t oldblock = 0;
    if (!qio_eih(slot, type, form, oldblock)) {
        qio_message(seve.e, "EXIS", "File is not a VORLAN Data Frame");
        return fail();
    }
    if (!stored_format_valid(is.iform, is.iconv)) {
        qio_message(seve.e, "EXIS",
                    "File " + std::string(name) + ": invalid data format code " +
                        std::to_string(is.iform));
        return fail();
    }
    // The slot was just taken: what the file holds comes from its header.
    is.imblock = std::max<std::int64_t>(is.imblock, is.istbl + oldblock);
    std::int64_t nblock = qio_block(form, size);
    if (nblock <= 0 || nblock > qio_max_data_blocks) {
        qio_message(seve.e, "EXIS",
                    std::string(nblock <= 0 ? "Image size is null or negative " : "Image size is too large ") +
                        std::to_string(nblock));
        return fail();
    }
    if (is.istbl == 1 && nblock > v1_block_limit) {
        qio_message(seve.e, "EXIS",
                    "Can not extend QDF V1 file: limit reached (" + std::to_string(nblock) +
                        " > " + std::to_string(v1_block_limit) + " blocks)");
        return fail();
    }
    const int factor = qio_blocking(nblock, is.istbl, true);
    // Everything is checked and the header built before the file is touched:
    // a refusal leaves the file as it was.
    if (!qio_wih(slot, type, is.iform, nblock)) return fail();
    is.isbig = factor;
    // The file always gets its new length: planes added but not yet written
    // then read as zeros instead of failing past the end of the file (the
    // system fills the gap, so this costs one block).
    if (nblock > oldblock) {
        const std::array<std::int32_t, 128> zeros{};
        ios = qio_wiox(is.iunit, is.istbl + nblock, zeros.data(), 128);
        if (ios != 0) {
            putios("E-EXIS, (Extend) ", ios);
            return fail();
        }
        is.imblock = is.istbl + nblock;
    }
    ios = write_header_blocks(is);
    if (ios != 0) {
        putios("E-EXIS, (Extend) ", ios);
        return fail();
    }
    std::int64_t count = 0;
    qio_idim(slot, count);
    is.ichan = is.iunit;
    is.cname = std::string(name);
    zib_close_one(is.iunit);
    is.islot = qio_writeable;
}
