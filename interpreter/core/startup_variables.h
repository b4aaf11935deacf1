#pragma once
// The variables the interpreter defines at start: PI, YES, NO, the type
// codes, the ZIB% structure bound to the interpreter's state, the code
// constants ZIB%CODE% and the terminal sequences ANSI%.
#include <cstdint>
#include <string_view>

#include "interpreter/variables/descriptor.h"

struct zib_variables_store {
    double pi = 3.141592653589793;
    zib_logical yes = true, no = false;
    std::int32_t type_inte = -13, type_long = -19, type_real = -11, type_dble = -12, type_logi = -14;
    zib_logical exist = false;          // ZIB%EXIST
    zib_logical define_strict = true;   // ZIB%DEFINE_STRICT
    zib_logical error = false;          // ZIB%ERROR
    zib_logical systemerror = true;     // ZIB%SYSTEMERROR
    zib_logical master = false;         // ZIB%MASTER
    char editor[256]{};
    char directory[512]{};
    char precision[8]{};
    char version[20]{};
    char program[12]{};
    char user[20]{};
    char host[20]{};
    std::int64_t ramsize = 0;
    zib_logical omp_active = false;
    std::int32_t omp_mthreads = 1, omp_nthreads = 1;
};
extern zib_variables_store zib_vars;

void zib_variables(bool &error);
void zib_variables_codes(std::string_view prefix, bool &error);
void zib_ansi_termcodes(bool &error);
// Copies a text into a fixed-width, blank-padded field of the store.
void zib_vars_set_text(char *field, std::size_t width, std::string_view text);
