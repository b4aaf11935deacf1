// Messages, scratch memory and the link to the variable dictionary of the
// expression code.
#include "interpreter/expr_common.h"

#include "system/memory.h"
#include "interpreter/core_state.h"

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
constexpr std::int64_t cache_min_words = 1 << 16;
cached_block cache[cache_slots];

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
    if (nwords >= cache_min_words) {
        for (auto &c : cache) {
            if (c.addr && c.nwords == nwords) {
                void *p = c.addr;
                c = {};
                return p;
            }
        }
    }
    std::int64_t address = 0;
    if (zib_getvm8(nwords, address) != 1) return nullptr;
    void *p = reinterpret_cast<void *>(static_cast<std::intptr_t>(address));
    return p;
}

void expr_freevm(void *addr, std::int64_t nwords)
{
    if (!addr) return;
    if (nwords >= cache_min_words) {
        for (auto &c : cache) {
            if (!c.addr) {
                c = {addr, nwords};
                return;
            }
        }
        // Cache full: give back the oldest entry.
        free_vm8(cache[0].nwords, reinterpret_cast<std::intptr_t>(cache[0].addr));
        for (int i = 1; i < cache_slots; ++i) cache[i - 1] = cache[i];
        cache[cache_slots - 1] = {addr, nwords};
        return;
    }
    free_vm8(nwords, reinterpret_cast<std::intptr_t>(addr));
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
