#pragma once
// The program's FITS files by unit number: one registry through which every
// FITS reader and writer of the program opens, finds and closes its file on
// the FITS library (CFITSIO). A unit holds at most one open file; a file is
// closed and its unit released on every path, also by the guard below when
// a reader returns early.
//
// Status arguments follow the FITS library: 0 on entry, the library's status
// on failure; a routine called with a non-zero status does nothing.
#include <string_view>

#include <fitsio.h>

// Opens an existing file (read-only unless readwrite) on the unit. A file
// still open on the unit is closed first.
void mifitsopen(int unit, std::string_view name, bool readwrite, int &status);
// Creates a new file on the unit (the library's rules: a name starting with
// "!" replaces an existing file).
void mifitscreate(int unit, std::string_view name, int &status);
// The open file of the unit, nullptr when none.
fitsfile *mifitsfile(int unit);
// Closes the unit's file and releases the unit; a unit without a file is left
// alone. The close status is set even when status was non-zero on entry, so
// that a reader that failed still closes its file.
void mifitsclose(int unit, int &status);
// Number of units with an open file.
int mifitsopencount();

// Closes the unit's file when the guard goes out of scope, unless released.
class mifitsunit_guard {
  public:
    explicit mifitsunit_guard(int unit) : unit_(unit) {}
    ~mifitsunit_guard();
    mifitsunit_guard(const mifitsunit_guard &) = delete;
    mifitsunit_guard &operator=(const mifitsunit_guard &) = delete;
    // The file stays open for the caller.
    void release() { unit_ = 0; }

  private:
    int unit_;
};

// Closes every file (tests).
void mifitsunits_reset_for_tests();
