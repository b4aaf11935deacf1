#include "karven/formats/ts_alloc.h"

#include "karven/core/data/ts_buffers.h"

void mialloctsx8(std::int64_t lhead, std::int64_t ndata, int &error) {
    // Its requested dimension goes to the message file only.
    karven_ts_allocate(karven_ts_x8, "allocTSx8", 10, "Can't allocate R8 X", true, lhead, ndata, error);
}
void mialloctsy8(std::int64_t lhead, std::int64_t ndata, int &error) {
    karven_ts_allocate(karven_ts_y8, "allocTSy8", 10, "Can't get memory for R8 Y", false, lhead, ndata,
                       error);
}
void mialloctsmjd8(std::int64_t lhead, std::int64_t ndata, int &error) {
    karven_ts_allocate(karven_ts_mjd8, "allocTSmjd8", 11, "Can't allocate R8 MJD", false, lhead, ndata,
                       error);
}
void mialloctsst8(std::int64_t lhead, std::int64_t ndata, int &error) {
    karven_ts_allocate(karven_ts_st8, "allocTSst8", 11, "Can't allocate R8 ST", false, lhead, ndata, error);
}
void mialloctsaz8(std::int64_t lhead, std::int64_t ndata, int &error) {
    karven_ts_allocate(karven_ts_az8, "allocTSaz8", 11, "Can't  allocate R8 Az", false, lhead, ndata, error);
}
void mialloctsel8(std::int64_t lhead, std::int64_t ndata, int &error) {
    karven_ts_allocate(karven_ts_el8, "allocTSel8", 11, "Can't allocate R8 EL", false, lhead, ndata, error);
}
void midealloctsmjd8() {
    karven_ts_release(karven_ts_mjd8);
}
