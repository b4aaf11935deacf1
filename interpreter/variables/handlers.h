#pragma once
// Command handlers of the variables run by the ZIB\ dispatcher, each called
// with the current command line and an error flag, and the small queries of
// variable types that the interpreter core uses.
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"

void zib_accept(std::string_view line, bool &error);
void zib_define(std::string_view line, bool &error);
void zib_delete(std::string_view line, bool &error);
void zib_diff(std::string_view line, bool &error);
void examine_variable(std::string_view line, bool &error);
void let_variable(std::string_view line, bool &error);
void zib_modify(std::string_view line, bool &error);
void zibsort(std::string_view line, bool &error);

// The type of a variable as a word: REAL, DOUBLE, INTEGER, LONG, LOGICAL,
// CHARACTER*n, COMPLEX, STRUCTURE (global_only: level 0 only).
void zib_examine_strtype_byname(std::string_view name, bool global_only, bool verbose,
                                std::string &word, bool &error);
// Logical values as YES or NO separated by blanks.
void l_type_to_string(std::int64_t count, const zib_logical *values, std::string &text);
