#pragma once
// Date conversions: the observation date of a header line, local civil time
// to universal time, the interpreter's date text to the FITS date form, and
// the sidereal time at 0 h UT on January 0 of a year.
#include <cstdint>
#include <span>
#include <string_view>

// Reads the next word of line (after the word at first..last, from column 1
// when last is 0) as a UT date: its parts and its Julian date. No word:
// "dateObs2: Don't have the DATE-XXX !" and the word search's status in the
// flag; an unreadable date: the date reader's flag. The Julian date is then
// unchanged.
void midateobs2(std::string_view line, int &first, int &last, std::int32_t &year, std::int32_t &month,
                std::int32_t &day, std::int32_t &hour, std::int32_t &minute, double &second, double &jd, int &flag);
// Converts karven_lt (local civil time) to karven_ut for the zone (local minus universal time, hours; its
// whole hours count). February has 29 days in years divisible by 4. A UT
// year below 1900: "LTtoUT: UT year below 1900 !" on the terminal, flag 1,
// karven_ut unchanged; a month outside 1..12 likewise refused. Otherwise
// flag 0.
void milttout(double zone, int &flag);
// "DD-MON-YYYY hh:mm:ss..." -> "YYYY-MM-DDThh:mm:ss..." in place, cut or
// blank-padded to the field.
void mizibtofitsdate(std::span<char> text);
// Greenwich sidereal time (seconds) at 0 h UT on January 0 of the year, for
// 1987 to 2003; another year: "STjan0: Only available for years 1987 to
// 2003" and the year, flag 1, the time unchanged.
void mistjan0(std::int32_t year, double &sidereal_time, int &flag);
