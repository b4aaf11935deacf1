#pragma once
// Registry of program functions (codes 64 and up), shared by the function
// definitions and the evaluator.
#include <string>

#include "interpreter/expressions/text_values.h"

struct expr_program_function {
    std::string name; // upper case, at most 16 characters
    int code = 0;
    int nargs = 0;
    zib_func_r4 r4 = nullptr;
    zib_func_r8 r8 = nullptr;
    std::string help;
};

// The function of that code, null when none.
const expr_program_function *expr_program_function_at(int code);

// Upper-cases outside double-quoted strings and compacts blanks: tabs become
// blanks, runs of blanks one blank, leading blanks go, and everything from a
// "!" outside quotes is dropped.
std::string expr_upcase(std::string_view text);
