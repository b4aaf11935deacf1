#pragma once
// The variable commands DEFINE, DELETE, LET and EXAMINE, their workers
// (structures copied /LIKE, aliases, renaming, header and structure
// assignment), arguments read as descriptors, and the renderings of values
// and types that every listing of variables uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/variables/descriptor.h"

// ---- arguments as descriptors -------------------------------------------------
// The value slots of one command line: 100 scalars of each kind sharing the
// counter next_arg, 100 strings with the counter next_st (zib_argslots).
void zib_desc(std::string_view line, int option, int argument, zib_vardesc &desc, const zib_vardesc &deflt,
              bool mandatory, bool &error);
void zib_inca(std::string_view line, int option, int argument, zib_vardesc &desc, const zib_vardesc &deflt,
              bool mandatory, bool &error);
void zib_desc_inca(std::string_view line, int option, int argument, zib_vardesc &desc,
                   const zib_vardesc &deflt, bool mandatory, bool &error, int mode);

// ---- renderings ---------------------------------------------------------------
// General real rendering in w columns with d significant digits: the edit
// descriptor 1PGw.d of the formatted-record engine (system/format.h).
std::string varcmd_real(double value, int w, int d);
// The same decisions, the text alone (no surrounding blanks).
std::string varcmd_real_min(double value, int d);
// Integer right-aligned in w columns (w asterisks when it does not fit).
std::string varcmd_int(std::int64_t value, int w);

// Value printers on standard output.
void i4_type(std::int64_t count, const std::int32_t *values);
void i8_type(std::int64_t count, const std::int64_t *values);
void r4_type(std::int64_t count, const float *values);
void r8_type(std::int64_t count, const double *values);
void c4_type(std::int64_t count, const float *values);
void l_type(std::int64_t count, const std::int32_t *values);
void hex_type(std::int64_t count, const unsigned char *bytes);
void ch_type(std::int64_t count, const char *strings, int length);

// Type words of a dictionary slot: REAL, (IMAGE)REAL[3,4], CHARACTER*12, (STRUCTURE) ...
void zib_examine_strtype_byid(int slot, std::string &text);
// The type words of a descriptor: REAL, CHARACTER*12, (IMAGE)REAL[256,256],
// (HEADER), (STRUCTURE), DOUBLE[100] ...
std::string var_type_words(const zib_vardesc &desc);

// ---- DEFINE, structures, aliases, renaming ---------------------------------------
void zib_define_likevar(const zib_vardesc &desc, std::string &text);
void zib_define_likestruct(std::string_view name, std::string_view like, const std::vector<int> &list,
                           bool global, bool &error);
void zib_alias(std::string_view line, bool global, bool &error);
void zib_def_alias(std::string_view name, std::string_view target, bool global, bool &error);
void rename_variable(std::string_view old_name, std::string_view new_name, bool &error);

// ---- LET ------------------------------------------------------------------------
void assign_structure(const zib_varkey &source, const zib_varkey &target, bool &error);
void zib_letformat(std::string_view line, int k, std::string &text, bool &error);

// ---- EXAMINE ------------------------------------------------------------------
// The pager and the terminal height that EXAMINE /PAGE uses; tests replace them.
struct varcmd_pager {
    int (*lines)() = nullptr;   // terminal lines
    bool (*more)() = nullptr;   // true: stop the listing
};
extern varcmd_pager varcmd_pager_hooks;
