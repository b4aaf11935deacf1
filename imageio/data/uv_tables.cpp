#include "imageio/data/uv_tables.h"

#include "imageio/format/qio_message.h"
#include "system/message.h"

// The UV-table readers and writers come with the UV-table layer; until then
// these refuse instead of pretending the table moved.
void qdf_read_uvall(vorlan_header &, float *, bool &error) {
    qio_message(seve.e, "QDF_READ_UVALL", "QDF_READ_UVALL: not available in this build");
    error = true;
}

void qdf_write_uvall(vorlan_header &, float *, bool &error) {
    qio_message(seve.e, "QDF_WRITE_UVALL", "QDF_WRITE_UVALL: not available in this build");
    error = true;
}
