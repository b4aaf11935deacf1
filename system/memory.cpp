#include "system/memory.h"

#include "system/message.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

int32_t ourpointerref[4];

namespace {
int allocate(int64_t nwords, int64_t &address, const char *routine, const char *format) {
    size_t bytes = nwords > 0 ? static_cast<size_t>(nwords) * 4 : 0;
    bool representable = nwords >= 0 && static_cast<uint64_t>(nwords) <= SIZE_MAX / 8;
    void *p = representable ? std::malloc(bytes) : nullptr;
    if (!p) {
        if (!representable) errno = nwords < 0 ? EINVAL : ENOMEM;
        qsys_c_message(seve.f, routine, format, errno, static_cast<long>(nwords), static_cast<unsigned long>(bytes));
        errno = 0;
        return 0;
    }
    address = static_cast<int64_t>(reinterpret_cast<intptr_t>(p));
    return 1;
}
} // namespace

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
