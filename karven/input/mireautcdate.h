#pragma once
// Date and time texts of headers, files and commands turned into numbers.
#include <cstdint>
#include <string>
#include <string_view>

#include "karven/core/text.h"

// A UT date and time in the FITS DATE-OBS manner (YYYY-MM-DD[Thh[:mm[:ss.s]]])
// whose first word is columns i1..i2 of text. The fields are -1 until read.
// code: 0 when every field converts, non-zero otherwise (the caller passes 0).
// When the seconds are read, i1 and i2 end on their word.
void mireautcdate(std::string_view text, int &i1, int &i2, std::int32_t &year, std::int32_t &month,
                  std::int32_t &day, std::int32_t &hour, std::int32_t &minute, double &second, int &code);
// Modified Julian date of a DATE-OBS text; code 0 on success.
void midateobstomjd(std::string_view text, double &mjd, int &code);
// Rewrites the older date forms (YYMMDD, "YYYY MM DD", "DD MM YY", "D MM YYYY")
// of date in place into YYYY-MM-DDThh:mm:ss.ss with the time of the UT text.
void miutdstring(std::string &date, std::string_view ut);
// The header's date string (YYYYMMDD) of a DATE-OBS text, and the UT date
// and time of the observation (karven_utpar).
void midatestr(std::string_view dateobs, karven_text<8> &datestr);
// A civil date day-monthname-year (12-may-2020) with an optional time
// (hours, minutes, seconds as words), or the word now, into karven_lt. The
// date's first word is columns i1..i2 of line, found by the caller; a one-digit
// day is given its leading zero in line (the line counts as 80 columns).
// code: 0; 1 month unknown (now) or a failed number; 2 year below 1900;
// 3 month unknown; 4 day out of range; or a failed read's status.
void mireadattim(std::string &line, int &i1, int &i2, int &code);
// The Julian date of the second epoch, and the precession quantities from
// the first epoch to the second.
void miequinox(double epoch1, double epoch2, double &jd);
