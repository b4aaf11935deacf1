#pragma once
// PENDING: the expression evaluator's interfaces the interpreter core calls,
// until the expressions library publishes its header. core_pending_math.cpp
// evaluates plain numbers and logical words only; both files go when the
// evaluator lands.
#include <cstdint>
#include <string_view>

void zib_math_dble(std::string_view text, int length, double &value, bool &error);
void zib_math_real(std::string_view text, int length, float &value, bool &error);
void zib_math_inte(std::string_view text, int length, std::int32_t &value, bool &error);
void zib_math_long(std::string_view text, int length, std::int64_t &value, bool &error);
// value: a 4-byte logical (-1 true, 0 false).
void zib_math_logi(std::string_view text, int length, std::int32_t &value, bool &error);
// An 8-byte cell holding a value of its natural type: -12 r8, -19 i8, -11 r4, -14 logical.
union zib_auto_value {
    double r8;
    std::int64_t i8;
    float r4;
    std::int32_t l4;
    std::uint64_t raw;
};
void zib_math_auto(std::string_view text, int length, zib_auto_value &value, int &type, bool &error);
// Precision of untyped formulas: -11 single, -12 double, -19 long, 0 automatic.
extern int zibprecis;
