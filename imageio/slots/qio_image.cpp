#include "imageio/slots/qio_image.h"

#include <string>

#include "imageio/format/qio_message.h"
#include "system/message.h"

qio_image_t qio_image;

void qio_image_reset_for_tests() { qio_image = qio_image_t{}; }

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
    if (slot < 1 || slot > qio_max_image_slots) return -1;
    return qio_image.status[slot];
}

void qio_lsis(std::string_view /*prompt*/, bool & /*error*/) {
    bool any = false;
    for (int i = 1; i <= qio_max_image_slots; ++i) any = any || qio_image.status[i] != 0;
    if (!any) {
        qio_message(seve.i, "QIO_LSIS", "No allocated image in QIO library");
        return;
    }
    // Slots are only taken by the slot operations, which list their own files.
    qio_message(seve.e, "QIO_LSIS", "QIO_LSIS: not available in this build");
}

void qdf_prealloc(bool flag) {
    qio_image.pre_allocate = flag;
    qio_message(seve.i, "QDF_PREALLOC", flag ? "Use pre-allocation" : "No pre-allocation");
}
