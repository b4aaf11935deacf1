#pragma once
// Shared pieces of the expression code: its message routine, scratch memory
// and the thin link to the variable dictionary.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/expressions/operand_descriptor.h"

// Reports through the interpreter's message routine (severity 1..9 as seve).
void expr_message(int kind, std::string_view routine, std::string_view text);
// Tests collect the messages as "E-ROUTINE,  text" lines (null: stop).
void expr_capture_messages(std::vector<std::string> *sink);

// Scratch memory of operands and results: nwords 4-byte words, 16-byte
// aligned; null on failure. Large blocks are kept for reuse.
void *expr_getvm(std::int64_t nwords);
void expr_freevm(void *addr, std::int64_t nwords);
// Gives the kept blocks back (at the end of the run, or for tests).
void expr_release_cache();
// Releases a descriptor's memory when its status is -1 (scratch).
void expr_volatile(zib_vardesc &desc);

// How the expression code reaches variables. Each hook answers true when the
// reference resolves. Until the dictionary is linked they find nothing.
struct expr_variable_link {
    // A reference with members, subscripts and substrings; a non-contiguous
    // part comes back as a scratch copy (status -1), else status as stored.
    bool (*materialize)(std::string_view reference, zib_vardesc &desc) = nullptr;
    // The descriptor of a reference without copying (EXIST, TYPEOF, RANK, LEN).
    bool (*descriptor)(std::string_view reference, zib_vardesc &desc) = nullptr;
    // zib_vtype: type and read-only flag; false without a message when absent;
    // sets error after its own message (too many subscripts).
    bool (*vtype)(std::string_view reference, int &type, bool &readonly, bool &error) = nullptr;
    // Translation of a symbol.
    bool (*symbol)(std::string_view name, std::string &translation) = nullptr;
    // Frees a scratch descriptor made by materialize.
    void (*release)(zib_vardesc &desc) = nullptr;
};
extern expr_variable_link expr_variables;
// The link to the interpreter's own dictionary and symbols.
expr_variable_link expr_variables_default();

// The logical words behind YES and NO (read-only answers of EXIST & co).
zib_vardesc expr_logical_constant(bool value);
