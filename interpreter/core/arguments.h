#pragma once
// Argument access: how every command handler reads the options and arguments
// of the current command, with the pre-processing of quoted texts and names
// and the number formatting used when a value is written into a text.
//
// The line passed to a getter must be the very buffer that was parsed. The
// interpreter's own sources also read arguments as strings and as written
// (interpreter/internal.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"

bool zib_present(int option, int argument);
int zib_narg(int option);
int zib_nopt();
int zib_len(int option, int argument);
int zib_start(int option, int argument);
int zib_end(int option, int argument);
int zib_lire();

void zib_r4(std::string_view line, int option, int argument, float &value, bool mandatory, bool &error);
void zib_r8(std::string_view line, int option, int argument, double &value, bool mandatory, bool &error);
void zib_i4(std::string_view line, int option, int argument, std::int32_t &value, bool mandatory, bool &error);
void zib_i8(std::string_view line, int option, int argument, std::int64_t &value, bool mandatory, bool &error);
void zib_i2(std::string_view line, int option, int argument, std::int16_t &value, bool mandatory, bool &error);
void zib_l4(std::string_view line, int option, int argument, bool &value, bool mandatory, bool &error);
// Text getters; width is the largest text the caller accepts (2048 by default).
void zib_ch(std::string_view line, int option, int argument, std::string &text, int &length, bool mandatory,
            bool &error);
void zib_ch(std::string_view line, int option, int argument, std::string &text, int width, int &length,
            bool mandatory, bool &error);
void zib_st(std::string_view line, int option, int argument, std::string &text, int &length, bool mandatory,
            bool &error);
void zib_st(std::string_view line, int option, int argument, std::string &text, int width, int &length,
            bool mandatory, bool &error);
void zib_ke(std::string_view line, int option, int argument, std::string &text, int &length, bool mandatory,
            bool &error);
void zib_ke(std::string_view line, int option, int argument, std::string &text, int width, int &length,
            bool mandatory, bool &error);

// The argument as a variable descriptor: a variable (or part of one), a
// character constant (quoted text), an 8-byte integer constant or an 8-byte
// real constant (any other expression). Constants and copies of parts of
// variables are scratch descriptors: the caller releases them (zib_volatile).
void zib_de(std::string_view line, int option, int argument, zib_vardesc &descriptor, bool mandatory,
            bool &error);

// Pre-processing of columns first..last (1-based) of line into text (at most width characters).
void zib_expand(std::string &text, int width, std::string_view line, int first, int last, int &length, bool &error);
void zib_shape(std::string &text, int width, std::string_view line, int first, int last, int &length, bool &error);
void zib_keyw(std::string &text, int width, std::string_view line, int first, int last, int &length, bool &error);

// Number formatting. width: the room of the output text.
void zib_spanum(std::string &text, int width, double value, int mode, int &kind, int &length, double reference,
                int digits, int exponent_limit);
void zib_float_to_string(double value, int kind, std::string &text);
void zib_dble_to_string(double value, std::string &text);
void zib_real_to_string(float value, std::string &text);
void zib_long_to_string(std::int64_t value, std::string &text, int width = 64);
void zib_logi_to_string(bool value, std::string &text);
// The first 16 values (at most) of a variable as text.
void zib_var_to_string(const zib_vardesc &descriptor, std::string &text);
