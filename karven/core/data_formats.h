#pragma once
// Format codes of data files, the current date split into numbers, and the
// opacity at the start of the current scan.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Format codes: -1 undetermined, 1 XYS, 2 MIAC, 3 MIBC, 12 raw, 13 numeric
// extension, 16 FITS, 20 sp.
inline constexpr int karven_format_unknown = -1;

// The format of the file name at columns first..last of line (1-based; the
// first 512 characters count): from a format word after the name, else from
// the name's extension. On a format word, first and last become its columns.
// format_text (6 characters) receives the word or extension as written.
// error 1 on an unknown format (code stays -1).
void migetdff2(std::string_view line, int &first, int &last, int &code, std::span<char> format_text,
               std::int32_t &error);
// The format argument of a write option: a format word (or ".ext") and name
// modifiers "+add" (additional name "add.") and "-s" (s-name). Arguments of
// option are read from iarg + 1 on; iarg is advanced past every one used.
// error 1 (unknown format) or 999 (message given).
void migetfkasn(int &code, std::span<char> format_text, std::string &additional_name, int &additional_length,
                std::string &s_name, int &s_length, int option, int narg, int &iarg, std::string_view line,
                std::string &word, int &word_length, std::int32_t &error);

// The current UT date and time: the date text ("31-DEC-2024 23:59:59") and
// its numbers in karven_ltpar.
void migetdatetime(std::span<char> date_text);
// The numbers of a date text of that layout into karven_ltpar.
void migetdatetime_parse(std::string_view date_text);

// Zenith opacity at the scan's start interpolated in sidereal time between
// the two opacity measurements, the elevation at the start and the opacity
// along the line of sight there (karven_weatherpar, karven_tdhea).
void migetlostaustart(std::span<const double> sidereal_times, std::span<const double> elevations,
                      std::int64_t samples, double blank_low, double blank_high, std::int32_t &error);

// Tests put a double in place of the opacity measurements.
using karven_taus2_fn = void (*)(double &t1, double &tau1, double &t2, double &tau2, int &error);
void migetlostaustart_set_taus_for_tests(karven_taus2_fn taus);
