#pragma once
// Work storage of the numeric routines: vectors obtained for one call and
// released at its end. An allocation that fails gives a non-zero status,
// which the routines hand to their caller as the allocation status.
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

// Status of a work allocation that could not be had.
inline constexpr int karven_alloc_failed = 5014;

// Tests make the allocation numbered `which` (1 = the next one) fail; 0 turns it off.
void karven_workspace_fail_for_tests(int which);
// True when the test hook wants this allocation to fail (counts it).
bool karven_workspace_should_fail();

// Resizes v to n elements; status 0 on success, karven_alloc_failed otherwise
// (v is then empty).
template <class T> int karven_workspace(std::vector<T> &v, std::int64_t n) {
    if (karven_workspace_should_fail()) {
        v.clear();
        return karven_alloc_failed;
    }
    try {
        v.assign(static_cast<std::size_t>(n < 0 ? 0 : n), T{});
        return 0;
    } catch (const std::bad_alloc &) {
        v.clear();
        v.shrink_to_fit();
        return karven_alloc_failed;
    } catch (const std::length_error &) {
        v.clear();
        return karven_alloc_failed;
    }
}
