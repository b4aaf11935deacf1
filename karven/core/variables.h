#pragma once
// The program's global interpreter variables. Each one is mapped onto a field
// of a global record and has no storage of its own: a procedure that reads it
// sees the field, an assignment changes the field the commands use.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "interpreter/variables/descriptor.h"

// A text field: its first character and its length.
struct karven_text_field {
    char *text;
    std::int32_t length;
};
// The field of a variable, by type: CHARACTER*n, LOGICAL, INTEGER*4, REAL*4,
// REAL*8, and REAL*8 arrays of fixed length.
using karven_variable_field =
    std::variant<karven_text_field, zib_logical *, std::int32_t *, float *, double *, std::span<double>>;

struct karven_variable {
    std::string_view name;        // as the program spells it; the interpreter keeps it upper-cased
    karven_variable_field field;
    int flags;                    // karven_variable_read_only, karven_variable_cannot
};
inline constexpr int karven_variable_read_only = 1;
// Its failure message reads "Cannot define" instead of "Can't define".
inline constexpr int karven_variable_cannot = 2;

// The variables in the order of their definition.
std::span<const karven_variable> karven_variables();
// Defines them all as global variables. A definition that fails gets its
// message and the next one follows; failed is then set.
void karven_define_variables(bool &failed);
