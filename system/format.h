#pragma once
// Formatted records: the suite's engine for edit-descriptor formats, for
// writing values into text records and reading them back. A format text is
// interpreted here and validated before any value is transferred; it never
// reaches the C library's printf or scanf.
//
// Format text: "(" list ")" or "*" (list-directed). Items of the list are
// separated by commas (optional where unambiguous); blanks outside strings
// are ignored; letters in either case.
//   Iw  Iw.m      integer                 (w 0: as many columns as needed)
//   Bw[.m] Ow[.m] Zw[.m]  integer in binary, octal, hexadecimal
//   Fw.d          real, fixed point       (F0.d: as many columns as needed)
//   Ew.d[Ee]  Dw.d  ESw.d[Ee]  ENw.d[Ee]  real, exponent form
//   Gw.d[Ee]  G0  general: reals in F or E form by magnitude; integers,
//                 logicals and texts as I, L, A
//   Lw            logical T/F
//   A  Aw         text (A: as wide as the value)
//   nX  Tn  TLn  TRn   positioning;  /  new record;  :  stop when no item is
//   left;  $ (or \)  no record end after the last record;  kP  scale factor;
//   S SP SS  plus signs;  BN BZ  blanks in input fields;  'text' "text" nHtext
//   literal texts (written; skipped on input); r(list) groups with repeat
//   counts, nested.
// When the items outrun the format, a new record starts and the format is
// taken up again at its last top-level group (with that group's repeat
// count), or at its start when it has none.
//
// Non-finite reals are written "+Inf", "-Inf", "NaN", right-justified;
// a value that does not fit its field is written as a field of stars.
//
// Status codes (the I/O layer's, texts in zun_iostat): 0 success, -1 end of
// file, -2 end of record (a one-record transfer needs more), 59 list-directed
// syntax error, 61 format/variable-type mismatch, 62 syntax error in format,
// 63 output conversion error, 64 input conversion error. Every failing call
// also describes the fault in `why` (such as "Unknown edit descriptor 'Q' at
// column 3"); nothing is reported, the callers report.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int zfmt_end_of_file = -1;
inline constexpr int zfmt_end_of_record = -2;
inline constexpr int zfmt_list_syntax = 59;
inline constexpr int zfmt_type_mismatch = 61;
inline constexpr int zfmt_format_syntax = 62;
inline constexpr int zfmt_output_conversion = 63;
inline constexpr int zfmt_input_conversion = 64;

// A value handed to a formatted write.
struct zfmt_item {
    enum class kind { int4, int8, real4, real8, logical, text };
    kind type = kind::int4;
    std::int64_t i = 0;
    double r = 0;
    bool l = false;
    std::string_view s;

    zfmt_item(int v) : type(kind::int4), i(v) {}
    zfmt_item(long v) : type(kind::int8), i(v) {}
    zfmt_item(long long v) : type(kind::int8), i(v) {}
    zfmt_item(float v) : type(kind::real4), r(v) {}
    zfmt_item(double v) : type(kind::real8), r(v) {}
    zfmt_item(bool v) : type(kind::logical), l(v) {}
    zfmt_item(std::string_view v) : type(kind::text), s(v) {}
    zfmt_item(const char *v) : type(kind::text), s(v) {}
    zfmt_item(const std::string &v) : type(kind::text), s(v) {}
};

// A variable filled by a formatted read.
struct zfmt_target {
    enum class kind { int4, int8, real4, real8, logical4, logical, text };
    kind type;
    void *p;
    // Texts: the variable's length; 0 for "as long as the field read" (A
    // without a width then takes the rest of the record).
    int length = 0;

    zfmt_target(std::int32_t *v) : type(kind::int4), p(v) {}
    zfmt_target(std::int64_t *v) : type(kind::int8), p(v) {}
    zfmt_target(float *v) : type(kind::real4), p(v) {}
    zfmt_target(double *v) : type(kind::real8), p(v) {}
    zfmt_target(bool *v) : type(kind::logical), p(v) {}
    zfmt_target(std::string *v, int len = 0) : type(kind::text), p(v), length(len) {}
    // A 4-byte logical (0 false, 1 true).
    static zfmt_target logical4(std::int32_t *v) {
        zfmt_target t(v);
        t.type = kind::logical4;
        return t;
    }
};

// Checks a format text; 0 or zfmt_format_syntax.
int zfmt_check(std::string_view format, std::string &why);

// Writes the items under the format. records receives every record written
// (at least one). no_advance (optional) tells whether the format asked for
// no record end after the last record ("$").
int zfmt_write(std::string_view format, std::span<const zfmt_item> items,
               std::vector<std::string> &records, std::string &why,
               bool *no_advance = nullptr);
int zfmt_write(std::string_view format, std::initializer_list<zfmt_item> items,
               std::vector<std::string> &records, std::string &why,
               bool *no_advance = nullptr);
// A write into one text: a format that needs a second record fails with
// zfmt_end_of_record.
int zfmt_write_text(std::string_view format, std::span<const zfmt_item> items, std::string &text,
                    std::string &why);
int zfmt_write_text(std::string_view format, std::initializer_list<zfmt_item> items,
                    std::string &text, std::string &why);

// One record written under a format fixed in the program (a layout such as
// "(A,I4,1PG11.4)"); an empty text when the write fails, which tests of the
// calling code show.
std::string zfmt_string(std::string_view format, std::initializer_list<zfmt_item> items);

// The list-directed ("*") layout of the items in one record of `width` columns, as a write
// into a text variable of that length gives it: no new record at column 80, the record cut
// at `width`, trailing blanks removed.
std::string zfmt_list_text(std::initializer_list<zfmt_item> items, int width);

// Arrays of one element type, for whole-array writes.
template <class T>
int zfmt_write_array(std::string_view format, std::span<const T> values,
                     std::vector<std::string> &records, std::string &why) {
    std::vector<zfmt_item> items;
    items.reserve(values.size());
    for (const T &v : values) items.emplace_back(v);
    return zfmt_write(format, std::span<const zfmt_item>(items), records, why);
}

// Source of input records: gives the next record and returns 0, or returns
// -1 at the end of the file (or another status, handed back to the caller).
using zfmt_source = std::function<int(std::string &record)>;

// Reads the targets under the format from as many records as the format and
// the targets need. On failure the targets read before keep their values;
// record_count (optional) receives the number of records taken.
int zfmt_read(std::string_view format, const zfmt_source &source,
              std::span<const zfmt_target> targets, std::string &why, int *record_count = nullptr);
// A read from one text (further records read as end of file).
int zfmt_read_text(std::string_view format, std::string_view text,
                   std::span<const zfmt_target> targets, std::string &why);
int zfmt_read_text(std::string_view format, std::string_view text,
                   std::initializer_list<zfmt_target> targets, std::string &why);
