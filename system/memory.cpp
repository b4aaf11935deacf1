#include "system/memory.h"

#include "system/message.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

int32_t ourpointerref[4];

namespace {

// The largest block handed out: the machine's physical memory, unless a test
// or a fuzzing run sets a smaller one. A larger request is refused before the
// allocator sees it (it could only fail, or make the system swap for minutes).
int64_t limit_bytes = -1;

int64_t machine_bytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page <= 0) return INT64_MAX;
    if (pages > INT64_MAX / page) return INT64_MAX;
    return static_cast<int64_t>(pages) * page;
}

int allocate(int64_t nwords, int64_t &address, const char *routine, const char *format,
             bool zeroed = false) {
    bool representable = nwords >= 0 && static_cast<uint64_t>(nwords) <= SIZE_MAX / 8;
    // Shown in the failure message: a byte count beyond the sizes is shown as the largest.
    size_t bytes = nwords <= 0 ? 0 : static_cast<uint64_t>(nwords) > SIZE_MAX / 4 ? SIZE_MAX : static_cast<size_t>(nwords) * 4;
    const bool allowed = representable && static_cast<uint64_t>(bytes) <= static_cast<uint64_t>(zib_memory_limit());
    // Fresh pages of the system are zero already: calloc does not touch them.
    void *p = allowed ? (zeroed ? std::calloc(bytes > 0 ? bytes : 1, 1) : std::malloc(bytes)) : nullptr;
    if (!p) {
        if (!allowed) errno = nwords < 0 ? EINVAL : ENOMEM;
        qsys_c_message(seve.f, routine, format, errno, static_cast<long>(nwords), static_cast<unsigned long>(bytes));
        errno = 0;
        return 0;
    }
    address = static_cast<int64_t>(reinterpret_cast<intptr_t>(p));
    return 1;
}
} // namespace

int64_t zib_memory_limit() {
    if (limit_bytes < 0) limit_bytes = machine_bytes();
    return limit_bytes;
}

void zib_set_memory_limit(int64_t bytes) { limit_bytes = bytes; }

int zib_getvm8z(int64_t nwords, int64_t &address) {
    return allocate(nwords, address, "ZIB_GETVM8", "Memory allocation failed: errno=%d, Nwords=%ld, Nbytes=%lu\n",
                    true);
}

int zib_getvm4(int32_t nwords, int64_t &address) {
    return allocate(nwords, address, "ZIB_GETVM4", "Memory allocation failed: errno=%d, Nwords=%ld, Nbytes=%lu\n");
}
int zib_getvm8(int64_t nwords, int64_t &address) {
    return allocate(nwords, address, "ZIB_GETVM8", "Memory allocation failed: errno=%d, Nwords=%ld, Nbytes=%lu\n");
}
int zib_getvm4c(int32_t nwords, int64_t &address) {
    return allocate(nwords, address, "ZIB_GETVM4C", "Memory allocation failed: errno=%d, Nwords=%ld, Nbytes=%lu\n");
}
int zib_getvm8c(int64_t nwords, int64_t &address) {
    return allocate(nwords, address, "ZIB_GETVM8", "Memory allocation failed: errno=%d, Nwords=%ld, Nbytes=%lu\n");
}

void free_vm4(int32_t, int64_t address) { std::free(reinterpret_cast<void *>(static_cast<intptr_t>(address))); }
void free_vm8(int64_t, int64_t address) { std::free(reinterpret_cast<void *>(static_cast<intptr_t>(address))); }

void CFC_f2c_strcpy(char *destination, const char *field, int width) {
    if (!destination) return;
    int n = 0;
    while (n < width && field && field[n] != '\0') {
        destination[n] = field[n];
        ++n;
    }
    destination[n] = '\0';
    CFC_suppressEndingSpaces(destination);
}

void CFC_c2f_strcpy(char *field, int width, const char *text) {
    int n = 0;
    if (text)
        for (; n < width && text[n] != '\0'; ++n) field[n] = text[n];
    for (; n < width; ++n) field[n] = ' ';
}

void CFC_fz2c_strcpy(char *destination, const char *text) {
    if (!destination) return;
    std::strcpy(destination, text ? text : "");
}

void CFC_c2fz_strcpy(char *destination, const char *text) { std::strcpy(destination, text ? text : ""); }

void CFC_padWithSpace(char *field, int from, int to) {
    for (int i = from; i < to; ++i) field[i] = ' ';
}

void CFC_suppressEndingSpaces(char *text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

int cmp_fstring(const char *a, const int &width_a, const char *b, const int &width_b) {
    int common = width_a < width_b ? width_a : width_b;
    if (std::memcmp(a, b, static_cast<size_t>(common > 0 ? common : 0)) != 0) return 1;
    const char *rest = width_a > width_b ? a : b;
    int longer = width_a > width_b ? width_a : width_b;
    for (int i = common; i < longer; ++i)
        if (rest[i] != ' ') return 1;
    return 0;
}
