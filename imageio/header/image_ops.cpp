#include "imageio/header/image_ops.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "imageio/data/uv_tables.h"
#include "imageio/format/blockio.h"
#include "imageio/format/qio_message.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

void complete_name(vorlan_header &h) {
    std::string name = h.file, full;
    zib_parsef(name, full, "", ".qdf");
    h.file = full;
}

std::int64_t data_size_of(const vorlan_header &h) {
    if (h.vrl.ndim <= 0) return 1;
    std::int64_t n = 1;
    // Saturated: a count that overflows is refused by every size check.
    for (int k = 0; k < std::min(h.vrl.ndim, 7); ++k)
        if (__builtin_mul_overflow(n, h.vrl.dim[k], &n)) return INT64_MAX;
    return n;
}

void free_slot(int slot) {
    bool e = false;
    if (qdf_stis(slot) > 0) qio_fris(slot, e);
}

} // namespace

void qdf_read_header(vorlan_header &h, bool &error, std::optional<int> rank) {
    error = false;
    h.last_error = code_read_header;
    complete_name(h);
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    std::int64_t size = 0;
    if (h.read_only) qio_reis(slot, h.type, h.file, h.vrl.form, size, error);
    else qio_wris(slot, h.type, h.file, h.vrl.form, size, error);
    if (error) {
        qio_message(seve.e, "QDF_READ_HEADER", "Cannot read input file");
        free_slot(slot);
        return;
    }
    h.data_size = size;
    qio_read_header(h, slot, error);
    if (!error && rank) sub_trim_header("QDF_READ_HEADER", h, *rank, error);
    if (error) {
        free_slot(slot);
        h.slot = 0;
        return;
    }
    h.slot = slot;
    h.memory_slot = 0;
    h.last_error = 0;
}

void qio_read_header(vorlan_header &h, int slot, bool &error) {
    if (qdf_stis(slot) <= 0) {
        error = true;
        return;
    }
    const vorlan_header &g = qio_image.slots[slot].gheads;
    qio_init_vorlan(h);
    h.vrl.type_qdf = g.vrl.type_qdf;
    qdf_copy_vrl(g, h, error);
    h.type = g.type;
    h.unit = g.unit;
    h.code = g.code;
    h.system = g.system;
    h.source = g.source;
    h.line = g.line;
}

void qio_write_header(const vorlan_header &h, int slot, bool &error) {
    if (slot < 1 || slot > qio_max_image_slots) {
        error = true;
        return;
    }
    auto &is = qio_image.slots[slot];
    is.gheads = h;
    is.gheads.data_address = nullptr;
    is.istbl = std::max(is.istbl, h.vrl.nhb);
    error = false;
}

void qdf_update_header(vorlan_header &h, bool &error) {
    error = false;
    h.last_error = code_update_header;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, "QDF_UPDATE_HEADER", "Slot is not mapped");
        error = true;
        return;
    }
    qio_write_header(h, h.slot, error);
    qdf_flih(h.slot, false, error);
    h.last_error = 0;
}

void qdf_geih(int slot, vorlan_header *&address, bool &error) {
    const int st = qdf_stis(slot);
    if (st <= qio_empty || st == qio_allocated) {
        qio_message(seve.e, "GEIH", "Image slot is not mapped");
        address = nullptr;
        error = true;
        return;
    }
    address = &qio_image.slots[slot].gheads;
}

void qdf_flih(int slot, bool writeable_only, bool &error) {
    error = false;
    if (slot < 1 || slot > qio_max_image_slots) {
        error = true;
        return;
    }
    auto &is = qio_image.slots[slot];
    if (is.ichan == 0) return;
    if (writeable_only && is.islot != qio_writeable && is.islot != qio_external_write) {
        qio_message(seve.e, "FLIH", "Image slot is not Writeable");
        error = true;
        return;
    }
    int ios = zib_open(is.iunit, is.cname, "OLD", false);
    if (ios != 0) {
        putios("E-FLIH, (Open) ", ios);
        qio_message(seve.e, "FLIH", "Error opening " + is.cname);
        error = true;
        return;
    }
    qio_image.qdfbuf.fill(0);
    ios = qio_riox(is.iunit, 1, qio_image.qdfbuf.data(), 128);
    if (ios != 0) {
        putios("E-FLIH (Read),  ", ios);
        zib_close_one(is.iunit);
        error = true;
        return;
    }
    std::string title;
    int form = 0;
    std::int64_t nblock = 0;
    if (!qio_eih(slot, title, form, nblock)) {
        qio_message(seve.e, "FLIH", "File is not a VORLAN Data Frame");
        zib_close_one(is.iunit);
        error = true;
        return;
    }
    if (!qio_wih(slot, title, is.iform, nblock)) {
        zib_close_one(is.iunit);
        error = true;
        return;
    }
    for (int b = 1; b <= is.istbl && ios == 0; ++b)
        ios = qio_wiox(is.iunit, b, qio_image.qdfbig.data() + 128 * (b - 1), 128);
    if (ios != 0) {
        putios("E-FLIH (Write),  ", ios);
        zib_close_one(is.iunit);
        error = true;
        return;
    }
    ios = zib_close_one(is.iunit);
    if (ios != 0) {
        putios("E-FLIH (Close),  ", ios);
        error = true;
    }
}

void qdf_open_image(vorlan_header &h, bool &error) {
    h.last_error = code_write_header;
    complete_name(h);
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    std::int64_t size = 0;
    qio_wris(slot, h.type, h.file, h.vrl.form, size, error);
    if (error) {
        qio_message(seve.e, "QDF_OPEN_IMAGE", "Cannot open input file");
        free_slot(slot);
        return;
    }
    h.data_size = size;
    h.slot = slot;
    h.last_error = 0;
}

void qdf_create_image(vorlan_header &h, bool &error) {
    h.last_error = code_write_header;
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    h.slot = slot;
    if (h.file.find_first_not_of(' ') == std::string::npos) {
        qio_message(seve.e, "QDF_CREATE_IMAGE", "Empty file name");
        free_slot(slot);
        h.slot = 0;
        error = true;
        return;
    }
    complete_name(h);
    qio_write_header(h, slot, error);
    h.data_size = data_size_of(h);
    h.last_error = code_write_data;
    qio_cris(slot, h.type, h.file, h.vrl.form, h.data_size, error);
    if (error) {
        qio_message(seve.e, "QDF_CREATE_IMAGE", "Cannot create output file");
        free_slot(slot);
        h.slot = 0;
        return;
    }
    h.last_error = 0;
}

void qdf_write_image(vorlan_header &h, void *data, bool &error) {
    h.last_error = code_write_header;
    complete_name(h);
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    h.slot = slot;
    qio_write_header(h, slot, error);
    h.data_size = data_size_of(h);
    h.last_error = code_write_data;
    qio_cris(slot, h.type, h.file, h.vrl.form, h.data_size, error);
    if (error) {
        qio_message(seve.e, "QDF_WRITE_IMAGE", "Cannot create output file");
        free_slot(slot);
        h.slot = 0;
        return;
    }
    const bool subset = std::any_of(h.blc.begin(), h.blc.end(), [](auto v) { return v != 0; }) ||
                        std::any_of(h.trc.begin(), h.trc.end(), [](auto v) { return v != 0; });
    int ms = 0;
    if (std::abs(h.vrl.type_qdf) == qdf_kind_uvt && !subset) {
        qdf_write_uvall(h, static_cast<float *>(data), error);
    } else {
        if (std::abs(h.vrl.type_qdf) == qdf_kind_uvt)
            qio_message(seve.w, "QDF_WRITE_IMAGE", "Writing subset of UV data, not tested");
        h.data_address = data;
        qio_pums(ms, slot, h.blc, h.trc, data, h.vrl.form, error);
        if (ms != 0) {
            bool e = false;
            qio_frms(ms, e);
            error = error || e;
        }
    }
    bool e = false;
    qio_fris(slot, e);
    error = error || e;
    h.slot = 0;
    if (!error) h.last_error = 0;
}

void qdf_update_image(vorlan_header &h, void *data, bool &error) {
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    h.slot = slot;
    h.last_error = code_write_data;
    std::string type;
    int form = 0;
    std::int64_t size = 0;
    qio_wris(slot, type, h.file, form, size, error);
    if (error) {
        qio_message(seve.e, "QDF_UPDATE_IMAGE", "Cannot update output file");
        free_slot(slot);
        h.slot = 0;
        return;
    }
    h.data_address = data;
    int ms = 0;
    qio_pums(ms, slot, h.blc, h.trc, data, h.vrl.form, error);
    if (ms != 0) {
        bool e = false;
        qio_frms(ms, e);
        error = error || e;
    }
    bool e = false;
    qio_fris(slot, e);
    error = error || e;
    h.slot = 0;
    if (!error) h.last_error = 0;
}

void qdf_close_image(vorlan_header &h, bool &error) {
    h.last_error = code_free_image;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, "QDF_CLOSE_IMAGE", "No such image");
        error = true;
        return;
    }
    qio_fris(h.slot, error);
    h.slot = 0;
    if (!error) h.last_error = 0;
}

void qdf_extend_image(vorlan_header &h, std::int64_t last, bool &error) {
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    // Every failure below frees the slot again: a failed call leaves the
    // slot table as it was.
    std::string type;
    int form = 0;
    std::int64_t size = 0;
    qio_wris(slot, type, h.file, form, size, error);
    if (error) return free_slot(slot);
    qio_read_header(h, slot, error);
    if (error) return free_slot(slot);
    auto &v = h.vrl;
    if (v.ndim <= 0) {
        v.ndim = 1;
        v.dim[0] = 1;
        for (auto &row : v.convert) row = {1.0, 1.0, 1.0};
    }
    if (last > v.dim[v.ndim - 1]) {
        v.dim[v.ndim - 1] = last;
        qio_write_header(h, slot, error);
        qio_clis(slot, error);
        if (error) return free_slot(slot);
        size = data_size_of(h);
        qio_exis(slot, type, h.file, form, size, error);
        if (error) return free_slot(slot);
    }
    h.last_error = 0;
    h.slot = slot;
}

void qdf_compare_shape(const vorlan_header &first, const vorlan_header &second, bool &same) {
    const int n1 = std::clamp(first.vrl.ndim, 0, 7), n2 = std::clamp(second.vrl.ndim, 0, 7);
    const int m = std::min(n1, n2);
    same = true;
    for (int k = 0; k < m; ++k)
        if (first.vrl.dim[k] != second.vrl.dim[k]) same = false;
    const vorlan_header &high = n1 > n2 ? first : second;
    for (int k = m; k < std::max(n1, n2); ++k)
        if (high.vrl.dim[k] > 1) same = false;
}
