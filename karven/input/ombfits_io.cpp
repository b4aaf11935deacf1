#include "karven/input/ombfits_io.h"

#include <algorithm>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/rec_lun.h"
#include "karven/input/fitsunits.h"
#include "karven/input/migetfitsf.h"

namespace ombf {

fitsfile *file() {
    return mifitsfile(karven_lun.lunin);
}

namespace {
// A unit without a file answers as the library does for an unopened file.
fitsfile *open_file(int &status) {
    fitsfile *f = file();
    if (f == nullptr && status == 0) status = FILE_NOT_OPENED;
    return f;
}
} // namespace

void move(int hdu, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0) return;
    fits_movabs_hdu(f, hdu, nullptr, &status);
}

table_search find_table(std::string_view name, int &hdu, int &status) {
    for (;;) {
        ++hdu;
        move(hdu, status);
        if (status != 0) {
            miprtfitserr(status);
            status = 1;
            return table_search::no_table;
        }
        std::string extname;
        key("EXTNAME", extname, status);
        if (status != 0) return table_search::no_extname;
        if (karven_trim(extname) == name) return table_search::found;
    }
}

void key(const char *name, std::string &value, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0) return;
    char v[FLEN_VALUE] = {};
    fits_read_key(f, TSTRING, name, v, nullptr, &status);
    if (status == 0) value = v;
}

void key(const char *name, std::int32_t &value, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0) return;
    int v = 0;
    fits_read_key(f, TINT, name, &v, nullptr, &status);
    if (status == 0) value = v;
}

void key(const char *name, double &value, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0) return;
    double v = 0.0;
    fits_read_key(f, TDOUBLE, name, &v, nullptr, &status);
    if (status == 0) value = v;
}

int column(const char *name, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0) return 0;
    int col = 0;
    fits_get_colnum(f, CASEINSEN, const_cast<char *>(name), &col, &status);
    return status == 0 ? col : 0;
}

template <class T> void read_numbers(int type, int col, long row, long count, T *out, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0 || count < 1) return;
    int any = 0;
    // From element 1 of the row on: one value of each row, or the elements of a vector cell.
    fits_read_col(f, type, col, row, 1, count, nullptr, out, &any, &status);
}

void read(int col, long row, long count, double *out, int &status) {
    read_numbers(TDOUBLE, col, row, count, out, status);
}
void read(int col, long row, long count, float *out, int &status) {
    read_numbers(TFLOAT, col, row, count, out, status);
}
void read(int col, long row, long count, std::int32_t *out, int &status) {
    read_numbers(TINT, col, row, count, out, status);
}

void read_text(int col, long row, long count, std::size_t width, std::string *out, int &status) {
    fitsfile *f = open_file(status);
    if (status != 0 || count < 1) return;
    // Room for the whole width the file declares for the column.
    int typecode = 0;
    long repeat = 0, cell = 0;
    fits_get_coltype(f, col, &typecode, &repeat, &cell, &status);
    if (status != 0) return;
    const std::size_t room = static_cast<std::size_t>(std::max(repeat, 1L)) + 1;
    std::vector<std::vector<char>> buf(static_cast<std::size_t>(count), std::vector<char>(room, '\0'));
    std::vector<char *> p;
    for (auto &b : buf)
        p.push_back(b.data());
    int any = 0;
    fits_read_col_str(f, col, row, 1, count, const_cast<char *>(" "), p.data(), &any, &status);
    if (status != 0) return;
    for (long k = 0; k < count; ++k) {
        std::string s(buf[static_cast<std::size_t>(k)].data());
        s.resize(width, ' ');
        out[k] = s;
    }
}

} // namespace ombf
