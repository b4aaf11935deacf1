#pragma once
// Sizes of the data a header describes and items per memory budget.
#include <cstdint>
#include <string_view>

struct vorlan_header;

std::int64_t qdf_nelem(const vorlan_header &h);
int zun_sizeof(int code);
std::int64_t qdf_size(const vorlan_header &h);
bool qdf_2gelems(const vorlan_header &h);
bool qdf_toobig(const vorlan_header &h, bool &error);
bool qdf_2gbytes(const vorlan_header &h);
// Items of `size` 4-byte words that fit in the budget (MiB) named by the
// logical name (128 MiB when it is not defined).
void qdf_nitems_8(std::string_view name, std::int32_t &nitems, std::int64_t size);
void qdf_nitems_4(std::string_view name, std::int32_t &nitems, std::int32_t size);
