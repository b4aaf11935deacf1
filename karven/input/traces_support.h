#pragma once
// Allocation and release of the trace arrays: a failed allocation is a
// status, never an exception.
#include <cstdint>
#include <vector>

// The status of a failed allocation.
inline constexpr int karven_alloc_failure = 41;

// Counts the allocations of the trace store; true when the test hook makes this one fail.
bool karven_traces_allocation_fails();

// Allocates n zeroed elements; false when memory is short.
template <class T> bool karven_alloc(std::vector<T> &v, std::int64_t n) noexcept {
    if (karven_traces_allocation_fails()) return false;
    try {
        std::vector<T> fresh(static_cast<std::size_t>(std::max<std::int64_t>(0, n)));
        v.swap(fresh);
        return true;
    } catch (...) {
        return false;
    }
}
template <class T> void karven_free(std::vector<T> &v) noexcept { std::vector<T>().swap(v); }

// Releases the camera's per-pixel tables of the scan (the variables over
// tvqAng and tvqFtone first).
void karven_tova_release_tables();

#include <initializer_list>
#include <string>

#include "system/format.h"

// Values written free-format (list-directed), without the blanks around them.
std::string free_format(std::initializer_list<zfmt_item> items);
// A 4-byte real with seven significant digits, no blanks (0.5000000, 12.00000).
std::string free_real7(float v);
// A free-format line without its leading blank.
std::string free_line(std::initializer_list<zfmt_item> items);

// Scanning direction of subscan k from its commanded limits: 1 along x
// (y moves by less than 0.01"), 2 along y, 3 other.
std::int32_t karven_subscan_direction(int k);
