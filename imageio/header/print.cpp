#include "imageio/header/print.h"

#include "imageio/format/qio_message.h"
#include "system/message.h"

// The summary and the dump are not built yet: say so rather than print nothing.
void qdf_print_header(const vorlan_header &) {
    qio_message(seve.e, "QDF_PRINT_HEADER", "QDF_PRINT_HEADER: not available in this build");
}

void qio_dump_header(const vorlan_header &) {
    qio_message(seve.e, "QIO_DUMP_HEADER", "QIO_DUMP_HEADER: not available in this build");
}
