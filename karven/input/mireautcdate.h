#pragma once
// Date and time texts of headers, files and commands turned into numbers.
#include <cstdint>
#include <string>
#include <string_view>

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
