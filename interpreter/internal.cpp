// Text files on units of the pool, for the interpreter's own sources.
#include "interpreter/internal.h"

#include "system/lun.h"

int zib_open_unit(std::string_view file, std::string_view status, bool readonly, int &io_status) {
    int unit = 0;
    io_status = 0;
    if (zib_getlun(unit) != 1) return 0;
    io_status = zib_open(unit, file, status, readonly);
    if (io_status != 0) {
        zib_frelun(unit);
        return 0;
    }
    return unit;
}

void zib_close_unit(int &unit) {
    if (unit == 0) return;
    zib_close(unit);
    zib_frelun(unit);
    unit = 0;
}
