// SORT key [variable ...]: the key vector is sorted ascending in place and
// every further variable (a vector, or the columns of a 2-D array, of the
// key's length) gets the same reordering.
#include "interpreter/variables/sort.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/math/sort.h"
#include "system/message.h"

namespace {

void sort_error(std::string_view text, bool &error) {
    var_message(seve.e, "SORT", text);
    error = true;
}

// A variable named by argument k, or nothing (found false).
void sort_operand(std::string_view line, int k, std::string &name, zib_vardesc &desc, bool &found,
                  bool &error) {
    int length = 0;
    zib_ke(line, 0, k, name, 64, length, true, error);
    found = false;
    if (error) return;
    zib_descriptor(name, desc, found);
}

// Work arrays of one command, obtained when first needed.
struct sort_work {
    std::vector<std::int64_t> w8;
    std::vector<std::int32_t> w4;
    std::vector<char> wch;
};

// Reorders the n-element columns of desc by the permutation; false when
// the type cannot be sorted.
bool reorder(const zib_vardesc &desc, const zib_vardesc &key, const std::int32_t *perm, std::int32_t n,
             sort_work &work) {
    const std::int64_t columns = desc.ndim == 2 ? desc.dims[1] : 1;
    const std::int64_t width = zib_type_bytes(desc.type);
    char *base = static_cast<char *>(desc.addr);
    for (std::int64_t c = 0; c < columns; ++c) {
        char *column = base + c * n * width;
        if (column == key.addr) continue;
        switch (desc.type) {
        case zib_type_dble:
        case zib_type_long:
            if (work.w8.empty()) work.w8.resize(static_cast<std::size_t>(n));
            gi8_sort(reinterpret_cast<std::int64_t *>(column), work.w8.data(), perm, n);
            break;
        case zib_type_real:
        case zib_type_inte:
        case zib_type_logi:
            if (work.w4.empty()) work.w4.resize(static_cast<std::size_t>(n));
            gi4_sort(reinterpret_cast<std::int32_t *>(column), work.w4.data(), perm, n);
            break;
        default:
            if (desc.type <= 0) return false;
            work.wch.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(desc.type));
            gch_sort(column, work.wch.data(), perm, desc.type, n);
        }
    }
    return true;
}

} // namespace

void zibsort(std::string_view line, bool &error) {
    std::string name;
    zib_vardesc key;
    bool found = false;
    sort_operand(line, 1, name, key, found, error);
    if (error) return;
    struct release {
        zib_vardesc &d;
        ~release() { zib_volatile(d); }
    } hold_key{key};
    if (!found || key.ndim != 1) return sort_error("Only 1-D array allowed", error);
    if (key.dims[0] > std::numeric_limits<std::int32_t>::max())
        return sort_error("Insufficient memory for work space", error);
    const auto n = static_cast<std::int32_t>(key.dims[0]);
    try {
        std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
        switch (key.type) {
        case zib_type_real: gr4_trie(static_cast<float *>(key.addr), perm.data(), n, error); break;
        case zib_type_dble: gr8_trie(static_cast<double *>(key.addr), perm.data(), n, error); break;
        case zib_type_inte: gi4_trie(static_cast<std::int32_t *>(key.addr), perm.data(), n, error); break;
        case zib_type_long: gi8_trie(static_cast<std::int64_t *>(key.addr), perm.data(), n, error); break;
        default:
            if (key.type <= 0) return sort_error("Kind of data not supported for sorting key", error);
            gch_trie(static_cast<char *>(key.addr), perm.data(), n, key.type, error);
        }
        if (error) return;
        sort_work work;
        for (int k = 2; k <= zib_narg(0); ++k) {
            zib_vardesc desc;
            sort_operand(line, k, name, desc, found, error);
            if (error) return;
            if (!found) continue;
            release hold{desc};
            if (desc.ndim > 2 || desc.dims[0] != n) return sort_error("Size mismatch for " + name, error);
            if (!reorder(desc, key, perm.data(), n, work))
                return sort_error("Type of array " + std::string(var_trim(name)) + " is not supported for sorting",
                                  error);
        }
    } catch (const std::bad_alloc &) {
        sort_error("Insufficient memory for work space", error);
    }
}
