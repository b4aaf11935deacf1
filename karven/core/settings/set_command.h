#pragma once
// The SET command and the workers it shares with SHOW and the readers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "karven/core/text.h"

// Hands a SET line whose keyword belongs to the plotting library (kind 2)
// or to the astronomy package (kind 3) to that library; kind 0 for any
// other keyword. kind is left as it was when the line has no keyword.
// error: 0, or non-zero when the line has no keyword (the word splitter's
// status) or the library did not take the setting (3).
void michkzunset(std::string_view line, int &kind, int &error, int length);
// Shows (keyword alone) or sets the map limits from the current command's
// arguments 2 to 5 (and 6, 7 for the third axis).
void mioptnlim(const std::string &line, int &status);
// Sets class, code and name of the coordinate system from the first word of
// text (from column last on; 0 to start); no word: reports the current system.
void misetsyst(std::int32_t &system_class, std::int32_t &system, karven_text<10> &name, std::string_view text, int first, int last,
               int &status);
// A ramp of sidereal times from start to end over the data of the first
// receiver pixel (time series: nxyrp values; grid: nprp), after lhead header values.
void misetbuf(std::span<double> lst, int length, int irg, int lhead, int nxyrp, int nprp, double start, double end,
              int &status);
// In each of the rows of nx values after lhead header values, the `edge`
// values at the left (or right) end take the mean of the unblanked values
// among the `range` values next to them inwards (a row without one stays).
void miintredg(std::span<double> data, int lhead, int nx, int rows, double bvmn, double bvmx, int edge, int range,
               bool left);
// Flat fields of the used pixels back to their defaults, their data
// rescaled by default / current (a zero flat field leaves the data).
void misetffbck();
// The mask of blanked data of the current view (1 blanked, 0 not).
void misetmask(int lhead, int nurps, double bvmn, double bvmx, int &status);
void misetmaskr(std::span<const double> signals, int length, int lhead, int count, double bvmn, double bvmx);
// Reads the four corners of a sub-field (left, bottom, right, top) from the
// arguments after `index` of the option (index advances over them) and
// checks them against the nx by ny image; error 999 on an unreadable value,
// else the check's code.
void misetsubfdim(int nx, int ny, std::int32_t &left, std::int32_t &bottom, std::int32_t &right, std::int32_t &top,
                  int option, int &index, const std::string &line, std::string_view text, int &error);
