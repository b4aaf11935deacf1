// Messages, scratch memory and the link to the variable dictionary of the
// expression code.
#include "interpreter/expressions/common.h"

#include "interpreter/core/state.h"
#include "system/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>

namespace {

std::vector<std::string> *message_sink = nullptr;

// Freed large blocks kept for the next evaluation: array formulas over big
// maps would otherwise map and fault fresh pages at every command.
struct cached_block {
    void *addr = nullptr;
    std::int64_t nwords = 0;
};
constexpr int cache_slots = 8;
constexpr std::int64_t cache_min_words = 1 << 16;   // 256 KB
constexpr std::int64_t cache_max_words = 1LL << 26; // 256 MB kept at most
cached_block cache[cache_slots];                    // oldest first
int cached = 0;
std::int64_t cached_words = 0;

void drop_cached(int i, bool release)
{
    if (release) free_vm8(cache[i].nwords, reinterpret_cast<std::intptr_t>(cache[i].addr));
    cached_words -= cache[i].nwords;
    for (int k = i + 1; k < cached; ++k) cache[k - 1] = cache[k];
    cache[--cached] = {};
}

} // namespace

expr_variable_link expr_variables = expr_variables_default();

void expr_capture_messages(std::vector<std::string> *sink) { message_sink = sink; }

void expr_message(int kind, std::string_view routine, std::string_view text)
{
    static constexpr char letters[] = "?FEWRIDTCU";
    char letter = (kind >= 1 && kind <= 9) ? letters[kind] : '?';
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string line;
    line += letter;
    line += '-';
    for (char c : routine) line += static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
    line += ",  ";
    line += text;
    if (message_sink) {
        message_sink->push_back(line);
        return;
    }
    zib_message(kind, routine, text);
}

void *expr_getvm(std::int64_t nwords)
{
    if (nwords <= 0) nwords = 1;
    for (int i = 0; i < cached; ++i) {
        if (cache[i].nwords == nwords) {
            void *p = cache[i].addr;
            drop_cached(i, false);
            return p;
        }
    }
    std::int64_t address = 0;
    if (zib_getvm8(nwords, address) != 1) return nullptr;
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(address));
}

void expr_freevm(void *addr, std::int64_t nwords)
{
    if (!addr) return;
    if (nwords < cache_min_words || nwords > cache_max_words) {
        free_vm8(nwords, reinterpret_cast<std::intptr_t>(addr));
        return;
    }
    while (cached == cache_slots || cached_words + nwords > cache_max_words) drop_cached(0, true);
    cache[cached++] = {addr, nwords};
    cached_words += nwords;
}

void expr_release_cache()
{
    while (cached > 0) drop_cached(0, true);
}

void expr_volatile(zib_vardesc &desc)
{
    if (desc.status != -1) return;
    expr_freevm(desc.addr, desc.size);
    desc.addr = nullptr;
}

zib_vardesc expr_logical_constant(bool value)
{
    static std::int32_t yes_word = -1, no_word = 0;
    zib_vardesc d;
    d.type = -14;
    d.ndim = 0;
    d.addr = value ? &yes_word : &no_word;
    d.size = 1;
    d.status = -3;
    d.readonly = false;
    return d;
}
