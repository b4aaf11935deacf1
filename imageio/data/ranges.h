#pragma once
// Index ranges along an axis (0 from the start / to the end, -k counting from
// the end) and the data array a header owns.
#include <cstdint>

struct vorlan_header;

// 0 ok, -1 too large for a 4-byte result, -2 invalid; the pair is only
// rewritten on success.
int qdf_range(std::int64_t (&pair)[2], std::int64_t n); // qdf_range_88
int qdf_range(std::int32_t (&pair)[2], std::int64_t n); // qdf_range_48
int qdf_range(std::int32_t (&pair)[2], std::int32_t n); // qdf_range_44
int qdf_range(std::int64_t (&pair)[2], std::int32_t n); // qdf_range_84
int qdf_range_88(std::int64_t (&pair)[2], std::int64_t n);
int qdf_range_48(std::int32_t (&pair)[2], std::int64_t n);
int qdf_range_44(std::int32_t (&pair)[2], std::int32_t n);
int qdf_range_84(std::int64_t (&pair)[2], std::int32_t n);

void qdf_allocate(vorlan_header &h, bool &error);
