#include "karven/input/fitsunits.h"

#include <map>
#include <string>

namespace {
// Only the main thread reads and writes FITS files.
std::map<int, fitsfile *> &units() {
    static std::map<int, fitsfile *> open;
    return open;
}
} // namespace

void mifitsopen(int unit, std::string_view name, bool readwrite, int &status) {
    if (status != 0) return;
    int ignored = 0;
    mifitsclose(unit, ignored);
    fitsfile *f = nullptr;
    const std::string n(name);
    fits_open_file(&f, n.c_str(), readwrite ? READWRITE : READONLY, &status);
    if (status == 0) units()[unit] = f;
}

void mifitscreate(int unit, std::string_view name, int &status) {
    if (status != 0) return;
    int ignored = 0;
    mifitsclose(unit, ignored);
    fitsfile *f = nullptr;
    const std::string n(name);
    fits_create_file(&f, n.c_str(), &status);
    if (status == 0) units()[unit] = f;
}

fitsfile *mifitsfile(int unit) {
    const auto it = units().find(unit);
    return it == units().end() ? nullptr : it->second;
}

void mifitsclose(int unit, int &status) {
    const auto it = units().find(unit);
    if (it == units().end()) return;
    fitsfile *f = it->second;
    units().erase(it);
    int st = 0;
    fits_close_file(f, &st);
    if (status == 0) status = st;
}

int mifitsopencount() {
    return static_cast<int>(units().size());
}

mifitsunit_guard::~mifitsunit_guard() {
    if (unit_ == 0) return;
    int st = 0;
    mifitsclose(unit_, st);
}

void mifitsunits_reset_for_tests() {
    while (!units().empty()) {
        int st = 0;
        mifitsclose(units().begin()->first, st);
    }
}
