#pragma once
// The data buffers and the current-data view: allocation, release and re-pointing of the
// gridded signals and quantities (karven_dasrg), the time-series quantities (karven_dasts,
// ts_buffers.h), the grid work arrays (karven_grsw), BACKUP (karven_bckbuf) and the spike
// buffer (karven_spbuf), and the allocation report.
//
// Storages are never filled when allocated; a pointer is a view onto a whole storage. The two
// storages of the gridded s8, st8, x8 and y8 take turns: a command builds a new copy in the
// free one (miallocrgs8nonly), then releases the one in use (mideallocrgs8only) and re-points
// (mipointrgs8). error is 0 on entry and non-zero after a failure, which the routine reports.
#include <cstdint>

#include "karven/core/data/ts_buffers.h"

// Gridded 8-byte signals of lhead + ndata values; rgs8 and the view ds8 refer to them.
void miallocrgs8(std::int64_t lhead, std::int64_t ndata, int &error);
// A new copy of n values in the free storage of the quantity; rgs8n (rgst8n, rgx8n, rgy8n)
// refers to it.
void miallocrgs8nonly(std::int64_t n, int &error);
void miallocrgst8nonly(std::int64_t n, int &error);
void miallocrgx8nonly(std::int64_t n, int &error);
void miallocrgy8nonly(std::int64_t n, int &error);
// BACKUP of lhead + ndata values.
void miallocbck(std::int64_t lhead, std::int64_t ndata, int &error);
// Spike marks for lhead + ndata values (the caller sets the layout and clears the marks).
void miallocsp(std::int64_t lhead, std::int64_t ndata, int &error);

// View releases: the view pointer, the time-series quantity, the gridded quantity, the view
// length.
void mideallocds8(int &error);
void mideallocds4(int &error);
void mideallocdx8();
void mideallocdy8();
void mideallocdw8();
void mideallocdst8();
void mideallocdaz8();
void mideallocdel8();
// The system offsets syxoff8 (syyoff8) of karven_coord and their view pointer.
void mideallocdsyxoff8();
void mideallocdsyyoff8();

// Releases of the gridded quantities (both storages, both pointers, both lengths).
void mideallocrgx8();
void mideallocrgy8();
void mideallocrgw8();
void mideallocrgst8();
void mideallocrgaz8();
void mideallocrgel8();
// The grid weights grw8 and grw4; clears haveweights.
void mideallocgrw();

// The gridded signals, the grid result in the grid work array included.
void mideallocrgs8(int &error);
void mideallocrgs4(int &error);
// The storage the signals in use lie in (or the grid array); the view is not touched.
void mideallocrgs8only(int &error);
// The storage the new copy lies in.
void mideallocrgs8nonly(int &error);
void mideallocrgst8nonly(int &error);
void mideallocrgx8nonly(int &error);
void mideallocrgy8nonly(int &error);
// Points the quantity and its view at the allocated storage; the new length becomes the one
// in use.
void mipointrgs8(int &error);
void mipointrgst8(int &error);
void mipointrgx8(int &error);
void mipointrgy8(int &error);

// The allocation report of SHOW ALLOCATED: 29 "chkAllocated:" lines.
void michkallocated();

// Disconnects every pointer of the view and every gridded signal pointer that no longer refers
// to an allocated storage it may show (zeroing its length), clears pointstogrs when the grid
// result is gone and haveweights when the grid weights are.
void karven_disconnect_stale();
