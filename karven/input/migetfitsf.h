#pragma once
// FITS kind detection, the telescope name table and the FITS error printer.
#include <string>
#include <string_view>

// Opens the file on the FITS unit and looks at its primary header: a raw
// multi-beam scan (mbfits), a time-domain file of the program (tdfits), a
// file the program wrote (mcfits), an antenna-trace file (trfits), or none of
// these (an ordinary FITS image). nrtel is set from TELESCOP. status 0: the
// file stays open on the unit at its primary header; 999: refused (closed,
// unit released); otherwise the FITS library's status of a failed open.
void migetfitsf(int unit, std::string_view filename, int &nrtel, bool &mbfits, bool &tdfits, bool &mcfits,
                bool &trfits, int &status);

// Telescope number (1..12) from the first word of name, matched by its first
// letters in lower case. first, last: the word's columns. status 0 matched (or
// a word of hyphens, ignored), 2 unknown name, -1 blank name with nrtel in
// 0..12, 1 blank name with nrtel out of range; nrtel is kept unless matched.
void migettelnr(std::string_view name, int &first, int &last, int &nrtel, int &status);
// The same on argument nargprev + 1 of the current command; 999 when that
// argument cannot be read.
void migettelnr2(std::string_view line, int nargprev, int &nrtel, int &status);

// Receiver number of a FRONTEND or INSTRUME value of an image header.
void mifrontend(std::string_view name, std::string &frontend, int &nrrec, int &ier);
// Azimuth and elevation limits of the telescope.
void misetaelim(int nrtel);
// Prints the FITS library's text of status and its queued messages; status
// is left as it was.
void miprtfitserr(int status);
