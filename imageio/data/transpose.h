#pragma once
// Transposition of image files: the header of the result and the data moved
// through memory or, when two copies of a block exceed the budget (MiB),
// through disk in slices.
#include <cstdint>
#include <string_view>

#include "imageio/header/vorlan_header.h"

void qdf_transpose(std::string_view out_name, std::string_view in_name, std::string_view code,
                   int space, bool &error);
void qdf_transpose_header(const vorlan_header &in, vorlan_header &out, std::string_view code,
                          bool &error);
void qdf_transpose4(vorlan_header &in, vorlan_header &out, std::string_view code,
                    const std::int64_t blocks[5], int space, bool &error);
void qdf_transpose4_memory(vorlan_header &in, vorlan_header &out, const std::int64_t blocks[5],
                           bool &error);
void qdf_transpose4_disk(vorlan_header &in, vorlan_header &out, const std::int64_t blocks[5],
                         int space, bool &error);
void qdf_transpose_uvcolumn8(vorlan_header &out, bool &error);
