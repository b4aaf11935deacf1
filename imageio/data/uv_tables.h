#pragma once
// Visibilities of UV tables (UVT and TUV orders): whole-table reads and
// writes, column reads by code, and channel ranges read into another order.
#include <cstdint>

#include "imageio/header/vorlan_header.h"

// Exchanges the two 4-byte halves of each of the n 8-byte items at values.
void qio_swap4to8(void *values, std::int32_t n);

void qdf_read_uvall(vorlan_header &h, float *data, bool &error);
// data is modified during the call and restored before it returns.
void qdf_write_uvall(vorlan_header &h, float *data, bool &error);
// uv: U of every visibility, then V of every visibility (nvisi x 2).
void qdf_read_uvonly(vorlan_header &h, float *uv, bool &error);
// values: for each visibility its ncodes values in the order of codes
// (dim(2) visibilities in the UVT order, nvisi in the TUV order).
void qdf_read_uvonly_codes(vorlan_header &h, float *values, const std::int32_t *codes,
                           std::int32_t ncodes, bool &error);
// Channels nc of the open table hin into out, laid out by hou (a copy of
// hin with the order, dim and nchan wanted); completes hou.
void qdf_read_uvdataset(vorlan_header &hin, vorlan_header &hou, const std::int32_t nc[2],
                        float *out, bool &error);
