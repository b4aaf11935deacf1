#pragma once
// Raw memory blocks of 4-byte words, 1-based word and byte indexes against the
// reference array, and the passage between blank-padded fields and
// NUL-terminated text.
#include <cstdint>
#include <cstddef>

extern int32_t ourpointerref[4];

int zib_getvm4(int32_t nwords, int64_t &address);
int zib_getvm8(int64_t nwords, int64_t &address);
int zib_getvm4c(int32_t nwords, int64_t &address);
int zib_getvm8c(int64_t nwords, int64_t &address);
// A block of zero words: fresh pages are not touched until used.
int zib_getvm8z(int64_t nwords, int64_t &address);
void free_vm4(int32_t nwords, int64_t address);
void free_vm8(int64_t nwords, int64_t address);

// The largest block the allocators hand out, in bytes: the machine's physical
// memory unless set (a negative value restores that default). A request above
// it fails as an allocation failure, with the allocator's message.
int64_t zib_memory_limit();
void zib_set_memory_limit(int64_t bytes);

inline int64_t zun_pointer(int64_t address, const void *reference) {
    int64_t d = address - static_cast<int64_t>(reinterpret_cast<intptr_t>(reference));
    return (d >= 0 ? d / 4 : -((-d + 3) / 4)) + 1;
}
inline int64_t bytpnt(int64_t address, const void *reference) {
    return address - static_cast<int64_t>(reinterpret_cast<intptr_t>(reference)) + 1;
}
inline int64_t locwrd(const void *variable) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(variable));
}
inline int64_t locstr(const char *field) { return locwrd(field); }
// The memory at a word index / byte index.
inline int32_t *zun_word_at(int64_t index) { return ourpointerref + (index - 1); }
inline char *zun_byte_at(int64_t index) {
    return reinterpret_cast<char *>(ourpointerref) + (index - 1);
}

void CFC_f2c_strcpy(char *destination, const char *field, int width);
void CFC_c2f_strcpy(char *field, int width, const char *text);
void CFC_fz2c_strcpy(char *destination, const char *text);
void CFC_c2fz_strcpy(char *destination, const char *text);
void CFC_padWithSpace(char *field, int from, int to);
void CFC_suppressEndingSpaces(char *text);
// The address of a field's characters (both text forms share their storage).
inline char *CFC_f2c_string(char *field) { return field; }
inline const char *CFC_f2c_string(const char *field) { return field; }
inline char *CFC_fz2c_string(char *field) { return field; }
inline const char *CFC_fz2c_string(const char *field) { return field; }
int cmp_fstring(const char *a, const int &width_a, const char *b, const int &width_b);
