#pragma once
// Dates of the suite: the day number (a 4-byte count of days, day 0 being
// 27 August 2024, Gregorian calendar throughout), its text forms
// DD-MMM-YYYY, YYYYMMDD and YYYY-MM-DD, Modified Julian Dates, universal
// time as an angle, and the current date of the system.
//
// Messages go out through the system library's message routine under the
// routine name "DATE" (zun_isodate2mjd: "ISODATE2MJD"). Error flags are set
// on failure; the routines documented as clearing it clear it on entry.
#include <string>
#include <string_view>

// MJD of day number 0 (at 0 h).
inline constexpr int zun_mjd_offset = 60549;

// Day number of a calendar date; the month is clamped to 1..12, the day
// raised to 1 and lowered to the month's length.
void zun_datj(int day, int month, int year, int &date);
// Calendar date of a day number.
void zun_jdat(int date, int &day, int &month, int &year);
// Day number of 31 December of the year before.
int zun_julda(int year);

// Reads DD-MMM-YYYY (month name in any case; a one-digit day needs a
// leading blank or zero). "*" leaves date unchanged. Clears error on entry;
// failure: "Date conversion error".
void zun_fromdate(std::string_view text, int &date, bool &error);
// Writes DD-MMM-YYYY (11 characters). Error flag (no message) when the year
// does not fit four characters.
void zun_todate(int date, std::string &text, bool &error);
// Reads YYYYMMDD; error flag without a message.
void zun_fromyyyymmdd(std::string_view text, int &date, bool &error);
// Writes YYYYMMDD; error flag without a message when the year does not fit.
void zun_toyyyymmdd(int date, std::string &text, bool &error);
// Reads YYYY-MM-DD (month and day clamped); "*" leaves date unchanged.
// Failure: "Wrong ISO Date format, conversion error".
void zun_isodate(std::string_view text, int &date, bool &error);
// Writes YYYY-MM-DD (10 characters). Clears error on entry; failure:
// "Unable to write ISO Date format".
void zun_toisodate(int date, std::string &text, bool &error);
// Rewrites a DD-MMM-YYYY text as YYYY-MM-DD. Clears error on entry.
void zundate_to_isodate(std::string &text, bool &error);
// Rewrites a YYYY-MM-DD text in its normalised zero-padded form. Clears
// error on entry.
void isodate_to_zundate(std::string &text, bool &error);

// MJD of the day's 0 h. status: 1 year before -4699, 2 month outside 1..12
// (mjd not set), 3 day outside the month (mjd still computed), 0 valid.
void zun_gregorian2mjd(int year, int month, int day, double &mjd, int &status);
// Civil date of the day holding mjd; error left unchanged.
void zun_mjd2gregorian(double mjd, int &year, int &month, int &day, bool &error);
// Reads YYYY-MM-DDThh:mm:ss.sss. Failure: "Can not translate string to MJD: "
// + the text (routine "ISODATE2MJD").
void zun_isodate2mjd(std::string_view text, double &mjd, bool &error);
// Writes YYYY-MM-DDThh:mm:ss.sssssssss (nine decimals); a time that rounds
// up to 24 h is written as 00:00:00 of the next day. Writes nothing when
// error is already set on entry.
void zun_mjd2isodate(double mjd, std::string &text, bool &error);
// MJD = date + 60549 + ut / (2 pi).
void zun_zunut2mjd(int date, double ut, double &mjd);
// date = floor(mjd) - 60549, ut = fraction of the day x 2 pi; error left
// unchanged.
void zun_mjd2zunut(double mjd, int &date, double &ut, bool &error);
// The same routine under the name some callers know it by.
inline void zun_mjd2gagut(double mjd, int &date, double &ut, bool &error) {
    zun_mjd2zunut(mjd, date, ut, error);
}

// Current UTC date and time "16-DEC-2026 06:16:20" (20 characters).
void zib_date(std::string &text);
// Current UTC date and time "2026-12-16T06:16:20.123" (23 characters,
// milliseconds truncated).
void zib_isodate(std::string &text);
// Today's day number (UTC).
void zib_zundate(int &date);
