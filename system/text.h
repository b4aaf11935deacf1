#pragma once
// Small text routines used everywhere: case conversion, trimmed length,
// compaction of command lines, word and field extraction, "*" matching,
// copies between texts and raw byte areas; and the sexagesimal formatting
// of angles (D:MM:SS.sss or H:MM:SS.sss).
//
// Character classes are ASCII: letters a-z and A-Z only, blank (32), tab (9).
// Routines that work "in place" take the text as std::string&; a length
// argument n limits them to the first n characters (clamped to the size).
// Sexagesimal fields are laid out for the eye (right- or left-justified in
// a field), so they take the field width explicitly and return exactly that
// many characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---- Case and length ------------------------------------------------------

// Converts a-z to A-Z (zib_upper) or A-Z to a-z (zib_lower) in the first n
// characters; nothing for n <= 0. Without n: the whole text.
void zib_upper(std::string &text, int n);
void zib_upper(std::string &text);
void zib_lower(std::string &text, int n);
void zib_lower(std::string &text);

// Position (1-based) of the last character whose code is above 32; blanks,
// tabs and control characters count as trailing blanks, codes 128-255 as
// text. 0 when there is none.
int lenc(std::string_view text);

// ---- Line compaction -------------------------------------------------------

// Compacts the first n characters of a command line in place: outside
// double-quoted strings runs of blanks and tabs become one blank, leading
// blanks go, "!" ends the line (the comment is dropped); a single trailing
// blank is dropped and the rest of the text is blanked. n becomes the new
// length (a line holding only a comment gives 1). n of 0 changes nothing;
// a negative n counts as 0.
void zib_blanc(std::string &line, int &n);
// The same compaction, and upper case outside double-quoted strings.
void zib_upcase(std::string &line, int &n);
// Collapses every run of blanks and tabs into one blank and drops leading
// blanks; length receives the new length (the text keeps its size, blanked
// beyond the new length).
void zib_noir(std::string &text, int &length);
// Removes every blank and tab; length receives the new length (the text
// keeps its size, blanked beyond the new length).
void zib_black(std::string &text, int &length);

// ---- Words and fields --------------------------------------------------------

// Next blank-separated word of text (tabs separate too when tabs is true).
// A double-quoted word is returned without its quotes. position (1-based,
// in/out) grows by the extent of the word (quotes included) plus one. No
// word: length 0, word and position unchanged. An unclosed quote runs to the
// end of the text, and the end of the text closes the word (its last
// character is kept).
void zib_next(std::string_view text, std::string &word, int &length, int &position,
              bool tabs = false);

// Next field of a separated line, scanning text from its start (callers pass
// the line from the current position on); the scan stops at the last
// non-blank character. separator other than NUL: runs of the separator count
// as one, leading separators are skipped. separator NUL (free mode): blanks
// and "," separate, fields may be quoted with " or ' (quotes removed), a ","
// with no field before it gives an empty field. position (1-based, in/out)
// advances past the field and its separator. No field: length 0, position
// unchanged. An unclosed quote runs to the end of the text and keeps its last
// character.
void zib_separ(char separator, std::string_view text, std::string &field, int &length,
               int &position);

// True when string matches pattern, where each "*" stands for any sequence
// (the empty one included). Trailing blanks of both sides are ignored; case
// matters.
bool match_string(std::string_view string, std::string_view pattern);

// ---- Byte areas ----------------------------------------------------------------

// Blank-fills n bytes at bytes and copies the first min(n, text size)
// characters of text there.
void ctodes(std::string_view text, std::int64_t n, char *bytes);
// text becomes the n bytes at bytes (nothing for n <= 0).
void destoc(std::int64_t n, const char *bytes, std::string &text);
// Writes n blanks (nothing for n <= 0).
void blank_fill(char *bytes, std::int64_t n);
// Name of the controlling terminal: "/dev/tty".
void zib_terminal(std::string &name);

// ---- Sexagesimal formats -----------------------------------------------------

// The angle (radians) as D:MM:SS.sss (divisions 360, seconds of arc) or
// H:MM:SS.sss (any other divisions, after bringing the angle into [0, 2 pi)),
// right-justified in a field of width characters, or left-justified (blanks
// moved to the end) when left is true. Default decimals: width - 11 for
// degrees, width - 10 for hours. A field too narrow for the head is stars.
void rad2sexa(double angle, int divisions, std::string &text, int width,
              std::optional<int> decimals = std::nullopt, bool left = false);
// The same for an angle in degrees.
void deg2sexa(double angle, int divisions, std::string &text, int width,
              std::optional<int> decimals = std::nullopt, bool left = false);
// Fixed formats: degrees with 2 decimals, hours with 3, in a field of
// min(width, 13) characters.
void sexag(std::string &text, double angle, int divisions, int width = 13);
// Splits degrees (or hours) into whole degrees, whole minutes and seconds,
// all three carrying the sign of the angle.
void deg2dms(double angle, int &degrees, int &minutes, double &seconds);

// Formatting core: value in seconds (of arc or of time) as head:MM:SS.ddd
// right-justified in width characters; narrower fields drop the seconds,
// then the minutes, and a field too narrow for the head is all stars.
// decimals are clamped to 0..18.
void zun_cflab1(std::string &text, double value, int width, int decimals);
// The same fields separated by blanks, left-justified: width receives the
// length used.
void zun_cflab(std::string &text, double value, int &width, int decimals);
