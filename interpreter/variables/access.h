#pragma once
// Setting, filling and reading variables from code, by name or through a
// descriptor, with conversion between the variable's type and the program's.
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"

// Setting a scalar global variable by name (messages of routine LET).
// The value type: -11, -12, -13, -19, -14, > 0 a string, 0 automatic (an
// 8-byte real converted to the variable's type).
struct zib_let_value {
    float r4 = 0;
    double r8 = 0;
    std::int32_t i4 = 0;
    std::int64_t i8 = 0;
    zib_logical l{};
    std::string_view ch;
};
void zib_let_var(std::string_view name, const zib_let_value &value, int value_type, bool &error);
void zib_let_real(std::string_view name, float value, bool &error);
void zib_let_dble(std::string_view name, double value, bool &error);
void zib_let_inte(std::string_view name, std::int32_t value, bool &error);
void zib_let_long(std::string_view name, std::int64_t value, bool &error);
void zib_let_logi(std::string_view name, bool value, bool &error);
void zib_let_char(std::string_view name, std::string_view value, bool &error);
void zib_let_auto(std::string_view name, double value, bool &error);

// Reading a scalar by name (no messages of their own, apart from guarded
// conversions). error is set on entry and cleared on success (not by _auto).
void zib_get_real(std::string_view name, float &value, bool &error);
void zib_get_dble(std::string_view name, double &value, bool &error);
void zib_get_inte(std::string_view name, std::int32_t &value, bool &error);
void zib_get_long(std::string_view name, std::int64_t &value, bool &error);
void zib_get_logi(std::string_view name, zib_logical &value, bool &error);
// The string receives the value (cut to `width` characters when width > 0,
// else the value's full length); length is the length without trailing blanks.
void zib_get_char(std::string_view name, std::string &text, int &length, bool &error,
                  int width = 0);
// value receives 8 bytes in the variable's own kind; type its code (INTEGER
// comes back as LONG, -19).
void zib_get_auto(std::string_view name, void *value, int &type, bool &error);

// Filling or reading a variable by name (messages under the caller's routine).
void zib_variable_getdesc(std::string_view routine, std::string_view name, bool write,
                          zib_vardesc &desc, bool &error);
void zib_variable_filli4_0d(std::string_view routine, std::string_view name, std::int32_t value, bool &error);
void zib_variable_filli4_1d(std::string_view routine, std::string_view name, const std::int32_t *values,
                            std::int64_t n, bool &error);
void zib_variable_filli8_0d(std::string_view routine, std::string_view name, std::int64_t value, bool &error);
void zib_variable_filli8_1d(std::string_view routine, std::string_view name, const std::int64_t *values,
                            std::int64_t n, bool &error);
void zib_variable_fillr4_0d(std::string_view routine, std::string_view name, float value, bool &error);
void zib_variable_fillr4_1d(std::string_view routine, std::string_view name, const float *values,
                            std::int64_t n, bool &error);
void zib_variable_fillr8_0d(std::string_view routine, std::string_view name, double value, bool &error);
void zib_variable_fillr8_1d(std::string_view routine, std::string_view name, const double *values,
                            std::int64_t n, bool &error);
void zib_variable_fillc4_0d(std::string_view routine, std::string_view name, zib_complex value, bool &error);
void zib_variable_fillc4_1d(std::string_view routine, std::string_view name, const zib_complex *values,
                            std::int64_t n, bool &error);
void zib_variable_filll_0d(std::string_view routine, std::string_view name, zib_logical value, bool &error);
void zib_variable_filll_1d(std::string_view routine, std::string_view name, const zib_logical *values,
                           std::int64_t n, bool &error);
void zib_variable_fillch_0d(std::string_view routine, std::string_view name, std::string_view value,
                            bool &error);
void zib_variable_fillch_1d(std::string_view routine, std::string_view name, const std::string *values,
                            std::int64_t n, bool &error);
void zib_variable_getr4_0d(std::string_view routine, std::string_view name, float &value, bool &error);
void zib_variable_getr4_1d(std::string_view routine, std::string_view name, float *values, std::int64_t n,
                           bool &error);
void zib_variable_getr8_0d(std::string_view routine, std::string_view name, double &value, bool &error);
void zib_variable_getr8_1d(std::string_view routine, std::string_view name, double *values, std::int64_t n,
                           bool &error);

// Filling or reading through a descriptor (messages of routine MTH).
void zib_descriptor_fill_i41d(const zib_vardesc &desc, const std::int32_t *values, std::int64_t n, bool &error);
void zib_descriptor_fill_i81d(const zib_vardesc &desc, const std::int64_t *values, std::int64_t n, bool &error);
void zib_descriptor_fill_r41d(const zib_vardesc &desc, const float *values, std::int64_t n, bool &error);
void zib_descriptor_fill_r81d(const zib_vardesc &desc, const double *values, std::int64_t n, bool &error);
void zib_descriptor_fill_c41d(const zib_vardesc &desc, const zib_complex *values, std::int64_t n, bool &error);
void zib_descriptor_fill_l1d(const zib_vardesc &desc, const zib_logical *values, std::int64_t n, bool &error);
void zib_descriptor_fill_ch1d(const zib_vardesc &desc, const std::string *values, std::int64_t n, bool &error);
void zib_descriptor_fill_i40d(const zib_vardesc &desc, std::int64_t index, std::int32_t value, bool &error);
void zib_descriptor_fill_r80d(const zib_vardesc &desc, std::int64_t index, double value, bool &error);
void zib_descriptor_fill_ch0d(const zib_vardesc &desc, std::int64_t index, std::string_view value, bool &error);
void zib_descriptor_getval_i41d(const zib_vardesc &desc, std::int32_t *values, std::int64_t n, bool &error);
void zib_descriptor_getval_r41d(const zib_vardesc &desc, float *values, std::int64_t n, bool &error);
void zib_descriptor_getval_r81d(const zib_vardesc &desc, double *values, std::int64_t n, bool &error);
void zib_descriptor_getval_ch1d(const zib_vardesc &desc, std::string *values, std::int64_t n, bool &error);
void zib_descriptor_getval_i40d(const zib_vardesc &desc, std::int64_t index, std::int32_t &value, bool &error);
void zib_descriptor_getval_r80d(const zib_vardesc &desc, std::int64_t index, double &value, bool &error);
void zib_descriptor_getval_ch0d(const zib_vardesc &desc, std::int64_t index, std::string &value, bool &error);
void zib_descriptor_getr4(const zib_vardesc &desc, float *values, std::int64_t n, bool &error);
void zib_descriptor_getr8(const zib_vardesc &desc, double *values, std::int64_t n, bool &error);

// Shared steps: checks of a descriptor against n values; count and position
// (address of the first element) on success.
void zib_descriptor_getnelem(const zib_vardesc &desc, std::int64_t n, bool write, std::int64_t &count,
                             void *&position, bool &error);
void zib_descriptor_get_getnelem(const zib_vardesc &desc, std::int64_t n, std::int64_t &count,
                                 void *&position, bool &error);
void zib_descriptor_get1elem(const zib_vardesc &desc, bool write, std::int64_t index, void *&position,
                             bool &error);
void i4_fill(std::int64_t count, std::int32_t *target, std::int32_t value);
void i8_fill(std::int64_t count, std::int64_t *target, std::int64_t value);
void r4_fill(std::int64_t count, float *target, float value);
void r8_fill(std::int64_t count, double *target, double value);
void c4_fill(std::int64_t count, zib_complex *target, zib_complex value);
