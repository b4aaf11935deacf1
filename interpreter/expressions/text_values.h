#pragma once
// Values of texts: a number, a variable or a formula evaluated to a wanted
// type. Every numeric argument of every command goes through these entries.
//
// All take the text and its used length; an error flag already set on entry
// makes them return at once. On failure they report and set the flag.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/expressions/operand_descriptor.h"

// Precision of untyped formulas: -11 SINGLE (also REAL), -12 DOUBLE (the
// start value), -19 LONG, 0 AUTO; set by ZIB PRECISION.
extern int zibprecis;
extern std::string zibprecis_name; // "DOUBLE", "SINGLE", "LONG" or "AUTO" (8 characters at most)

void zib_math_dble(std::string_view text, int length, double &value, bool &error);
void zib_math(std::string_view text, int length, double &value, bool &error);
void zib_math_real(std::string_view text, int length, float &value, bool &error);
void zib_math_inte(std::string_view text, int length, std::int32_t &value, bool &error);
void zib_math_long(std::string_view text, int length, std::int64_t &value, bool &error);
// value: a 4-byte LOGICAL (-1 true, 0 false).
void zib_math_logi(std::string_view text, int length, std::int32_t &value, bool &error);

// An 8-byte cell that holds a value of its natural type: -12 r8, -19 i8,
// -11 r4 (first 4 bytes), -14 logical (first 4 bytes).
union zib_auto_value {
    double r8;
    std::int64_t i8;
    float r4;
    std::int32_t l4;
    std::uint64_t raw;
};
void zib_math_auto(std::string_view text, int length, zib_auto_value &value, int &type, bool &error);

// A LOGICAL array in a new scratch descriptor (status -1) that the caller
// releases; count is the wanted element count, or null when none is wanted.
void zib_math_desc(std::string_view text, int length, const std::int64_t *count, zib_vardesc &descriptor,
                   bool &error);

// A sexagesimal text (A:M:S or A:M, each field a formula) as A + M/60 + S/3600.
void zib_sexa(std::string_view text, int length, double &value, bool &error);

// Type code and read-only flag of the variable a reference names.
void zib_vtype(std::string_view name, int &type, bool &readonly, bool &error);

// Functions in formulas -----------------------------------------------------

// Code of a function name (21..62 intrinsic, 63 embedded scripting, 64 and
// up program functions) and its least and most argument counts.
void get_funcode(std::string_view name, int &code, std::array<int, 2> &nargs, bool &error);

// Program functions: one routine per real precision, called per element with
// the arguments (1 to 4 values) one after the other.
using zib_func_r4 = float (*)(const float *args);
using zib_func_r8 = double (*)(const double *args);

void zib_inifunction();
void zib_def_func(std::string_view name, zib_func_r4 single_routine, zib_func_r8 double_routine, int nargs,
                  bool &error, std::string_view help = {});
void zib_get_func(std::string_view name, int &code, std::array<int, 2> &nargs, bool &error);
void zib_list_func();
// Help reference of a program function ("" when unknown or none).
std::string zib_func_help(std::string_view name);

// User functions (DEFINE FUNCTION) ------------------------------------------
int zib_get_expr(std::string_view name, int length);
void zib_list_expr(std::string_view name, int length, bool &error);
void zib_def_expr(std::string_view head, int head_length, std::string_view definition, int definition_length,
                  bool &error);
void zib_del_expr(std::string_view name, int length, bool &error);
// Expands user functions and upper-cases the formula into expanded, which
// may not grow beyond capacity characters.
void zib_add_expr(std::string_view formula, int length, std::string &expanded, int &expanded_length,
                  bool &error, int capacity = 256);

// Masked copy for LET /WHERE: element i of target receives element i of
// source where element i of mask is true.
void mask_fill(const zib_vardesc &source, const zib_vardesc &target, const zib_vardesc &mask);

// DATETIME command.
void zib_datetime(std::string_view line, bool &error);

// Clean state of the function stores and the precision: for tests.
void expr_reset_for_tests();
