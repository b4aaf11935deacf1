#include "imageio/slots/qio_image.h"

#include <iostream>
#include <string>

#include "imageio/format/qio_message.h"
#include "imageio/header/print.h"
#include "system/lun.h"
#include "system/memory.h"
#include "system/message.h"
#include "system/text.h"

qio_image_t qio_image;

void qio_image_reset_for_tests() {
    for (int ms = 1; ms <= qio_max_memory_slots; ++ms) {
        auto &m = qio_image.mems[ms];
        if (m.mslot != 0 && !m.external && m.maddr)
            free_vm8(0, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(m.maddr)));
    }
    for (int s = 1; s <= qio_max_image_slots; ++s) {
        if (qio_image.slots[s].iunit != 0) {
            zib_close_one(qio_image.slots[s].iunit);
            zib_frelun(qio_image.slots[s].iunit);
        }
    }
    qio_image = qio_image_t{};
}

namespace {
bool in_range(int slot) { return slot >= 1 && slot <= qio_max_image_slots; }
} // namespace

void qdf_stbl(int n, bool &error) {
    if (n < 1 || n > 10) {
        qio_message(seve.e, "QDF_STBL", "Invalid starting block number");
        error = true;
        return;
    }
    qio_message(seve.d, "QDF_STBL", "Setting " + std::to_string(n) + " starting blocks");
    qio_image.startbl = n;
}

int qdf_stbl_get() { return qio_image.startbl; }

int qdf_stis(int slot) {
    if (!in_range(slot)) return -1;
    return qio_image.slots[slot].islot;
}

void qdf_prealloc(bool flag) {
    qio_image.pre_allocate = flag;
    qio_message(seve.i, "QDF_PREALLOC", flag ? "Use pre-allocation" : "No pre-allocation");
}

void qio_geis(int &slot, bool &error) {
    for (int s = 1; s <= qio_max_image_slots; ++s) {
        auto &is = qio_image.slots[s];
        if (is.islot != qio_empty) continue;
        is.islot = qio_allocated;
        is.istbl = qio_image.startbl;
        is.imblock = is.irblock = is.iwblock = 0;
        slot = s;
        error = false;
        return;
    }
    slot = 0;
    error = true;
    qio_message(seve.e, "QDF_GEIS", "Too many images");
}

namespace {

// Shared body of releasing and closing: the memory slots, then the unit.
void release_slot(int slot, int final_status, std::string_view facility, bool &error) {
    if (!in_range(slot)) {
        error = true;
        return;
    }
    auto &is = qio_image.slots[slot];
    if (is.islot == qio_empty) {
        qio_message(seve.e, facility, "Image slot is empty");
        error = true;
        return;
    }
    if (is.islot != qio_allocated) {
        bool failed = false;
        for (int ms = 1; ms <= qio_max_memory_slots; ++ms) {
            if (qio_image.mems[ms].mslot != slot) continue;
            bool e = false;
            qio_frms(ms, e);
            failed = failed || e;
        }
        qdf_deis(slot, error);
        // A failed write-back is not success: the flag carries it out.
        if (failed) error = true;
    }
    is.islot = final_status;
    is.ichan = 0;
}

} // namespace

void qio_fris(int slot, bool &error) { release_slot(slot, qio_empty, "FRIS", error); }

void qio_clis(int slot, bool &error) { release_slot(slot, qio_allocated, "CLIS", error); }

void qdf_deis(int slot, bool &error) {
    error = false;
    if (!in_range(slot)) return;
    auto &is = qio_image.slots[slot];
    if (is.iunit != 0) {
        zib_close_one(is.iunit);
        zib_frelun(is.iunit);
    }
    is.iunit = 0;
}

int qio_chis(int slot, bool read_only) {
    if (!in_range(slot)) return -1;
    auto &st = qio_image.slots[slot].islot;
    const int before = st;
    if (read_only && st == qio_writeable) st = qio_read_only;
    else if (!read_only && st == qio_read_only) st = qio_writeable;
    return before;
}

void qio_lsis(std::string_view prompt, bool &error) {
    error = false;
    const bool ask = lenc(prompt) > 0;
    if (ask) zunout(prompt);
    bool any = false;
    for (int s = 1; s <= qio_max_image_slots; ++s) {
        const auto &is = qio_image.slots[s];
        const std::string n = std::to_string(s);
        if (is.islot != qio_empty) {
            any = true;
            if (is.iunit != 0) {
                std::string file;
                if (zib_unit_inquire(is.iunit, file))
                    qio_message(seve.i, "QIO_LSIS",
                                "Slot " + n + " Opened on " + std::to_string(is.iunit) + " on  " +
                                    file);
                else
                    qio_message(seve.i, "QIO_LSIS",
                                "Slot " + n + " closed on " + std::to_string(is.iunit));
            } else {
                qio_message(seve.i, "QIO_LSIS", "Slot " + n + " allocated, no unit");
            }
            qdf_print_header(is.gheads);
            if (ask) {
                zunout("Enter a number to continue ");
                std::string line;
                std::getline(std::cin, line);
            }
        } else if (is.iunit != 0) {
            qio_message(seve.i, "QIO_LSIS", "Empty Slot " + n + " with allocated unit");
        }
    }
    if (!any) qio_message(seve.i, "QIO_LSIS", "No allocated image in QIO library");
}

void qio_cdim(int slot, int ndim, const std::int64_t *dims) {
    if (!in_range(slot)) return;
    auto &is = qio_image.slots[slot];
    is.indim = ndim;
    for (int k = 0; k < 7; ++k) is.idims[k] = dims[k] < 1 ? 1 : dims[k];
}

void qdf_style(int slot, std::string &type) {
    type.clear();
    if (in_range(slot) && qio_image.slots[slot].islot != qio_empty)
        type = qio_image.slots[slot].gheads.type;
}

void qio_idim(int slot, std::int64_t &count) {
    count = 0;
    if (!in_range(slot)) return;
    auto &is = qio_image.slots[slot];
    const auto &dim = is.gheads.vrl.dim;
    int n = is.gheads.vrl.ndim;
    for (int k = 0; k < 7; ++k) is.idims[k] = dim[k];
    for (int k = 6; k >= 1; --k) {
        if (is.idims[k] == 0) {
            is.idims[k] = 1;
            if (n > k) n = k;
        }
    }
    is.indim = n;
    count = 1;
    for (int k = 0; k < 7; ++k) count *= is.idims[k];
}

void qdf_dims(int slot, int &ndim, qio_dims7 &dims) {
    if (!in_range(slot)) return;
    ndim = qio_image.slots[slot].indim;
    dims = qio_image.slots[slot].idims;
}
