#include "imageio/data/sizes.h"

#include <algorithm>
#include <cstdint>

#include "imageio/header/vorlan_header.h"
#include "system/logname.h"

std::int64_t qdf_nelem(const vorlan_header &h) {
    const auto &v = h.vrl;
    if (v.ndim <= 0) return 1;
    std::int64_t n = 1;
    // Saturated: a count that overflows is refused by every size check.
    for (int k = 0; k < std::min(v.ndim, 7); ++k)
        if (__builtin_mul_overflow(n, std::max<std::int64_t>(v.dim[k], 1), &n)) return INT64_MAX;
    return n;
}

int zun_sizeof(int code) {
    if (code > 0) return code;
    switch (code) {
    case -12:
    case -17:
    case -19:
        return 8;
    case -18:
        return 16;
    case -6:
        return 1;
    default:
        return 4;
    }
}

std::int64_t qdf_size(const vorlan_header &h) { return qdf_nelem(h) * zun_sizeof(h.vrl.form); }
bool qdf_2gelems(const vorlan_header &h) { return qdf_nelem(h) > 2147483647; }
bool qdf_toobig(const vorlan_header &h, bool & /*error*/) { return qdf_2gelems(h); }
bool qdf_2gbytes(const vorlan_header &h) { return qdf_size(h) > 2147483647; }

void qdf_nitems_8(std::string_view name, std::int32_t &nitems, std::int64_t size) {
    std::int64_t budget = 128; // MiB
    zib_getlog_i8(name, budget);
    if (size <= 0) size = 1;
    nitems = static_cast<std::int32_t>((budget * 1048576 / size) / 4);
}

void qdf_nitems_4(std::string_view name, std::int32_t &nitems, std::int32_t size) {
    qdf_nitems_8(name, nitems, static_cast<std::int64_t>(size));
}
