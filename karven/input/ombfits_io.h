#pragma once
// Access of the raw-scan readers to their file on the input unit: keyword
// and column reads through the FITS library, CFITSIO's status convention (a
// call made with a non-zero status does nothing), and the fixed-width lines
// of the readers' messages.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <fitsio.h>

#include "karven/core/text.h"
#include "system/format.h"

namespace ombf {

fitsfile *file();
void move(int hdu, int &status);
// From hdu + 1 on, the first extension whose EXTNAME (trailing blanks aside)
// is name; hdu ends on it. A failed move is reported (the FITS report) and
// gives status 1; an extension without EXTNAME stops the
// search with the keyword read's status and no_extname, for the caller to report.
enum class table_search { found, no_table, no_extname };
table_search find_table(std::string_view name, int &hdu, int &status);
// Keyword values; a text longer than its field is cut.
void key(const char *name, std::string &value, int &status);
template <std::size_t N> void key(const char *name, karven_text<N> &value, int &status) {
    std::string v;
    key(name, v, status);
    if (status == 0) value = v;
}
void key(const char *name, std::int32_t &value, int &status);
void key(const char *name, double &value, int &status);
// Column number by name, upper and lower case alike; 0 when missing.
int column(const char *name, int &status);
// Cells from row `row` (1-based), `count` rows of one element each, or one
// cell of `count` elements; no null values are substituted.
void read(int col, long row, long count, double *out, int &status);
void read(int col, long row, long count, float *out, int &status);
void read(int col, long row, long count, std::int32_t *out, int &status);
// Text cells, cut or blank-padded to the width of the field.
template <std::size_t N> void read(int col, long row, long count, karven_text<N> *out, int &status);
void read_text(int col, long row, long count, std::size_t width, std::string *out, int &status);
template <std::size_t N> void read(int col, long row, long count, karven_text<N> *out, int &status) {
    std::string s[1];
    for (long k = 0; k < count && status == 0; ++k) {
        read_text(col, row + k, 1, N, s, status);
        if (status == 0) out[k] = s[0];
    }
}

// One line under a fixed layout (system/format.h), e.g. fmt("(A,I5)", {"text", n}).
inline std::string fmt(std::string_view format, std::initializer_list<zfmt_item> items) {
    return zfmt_string(format, items);
}

} // namespace ombf
