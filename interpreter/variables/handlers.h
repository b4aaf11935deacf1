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
// LET. A value typed at its prompt completes the line: the completed line is
// built in *completed when given (the caller records it), else in LET's own
// buffer; completed stays empty when LET does not prompt.
void let_variable(std::string_view line, bool &error, std::string *completed = nullptr);
void zib_modify(std::string_view line, bool &error);
void zibsort(std::string_view line, bool &error);

// The type words of the variable called name (a plain name, members
// allowed), as EXAMINE shows them (zib_examine_strtype_byid): looked up at
// level 0 when global, else at the current level only. Not found: text
// empty, error set, and "No such variable" when verbose.
void zib_examine_strtype_byname(std::string_view name, bool global, bool verbose, std::string &text,
                                bool &error);
// Logical values as YES or NO, one blank apart, in text: text keeps its
// length (words that do not fit are cut or left out, the rest is blank); a
// count of 0 leaves it untouched.
void l_type_to_string(std::int64_t count, const zib_logical *values, std::string &text);
