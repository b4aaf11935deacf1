#pragma once
// Searches in ascending vectors, the first and last unblanked samples of a
// stretch of data, and small searches in texts. Positions are 1-based; a
// sample v is unblanked when v < lo or v > hi (blanking.h). Flags are set on
// failure and otherwise left alone.
#include <cstdint>
#include <span>
#include <string_view>

// x ascending: i (in and out) becomes the first index from i to iend whose
// value is at least v, or iend + 1; unchanged when i > iend or x(i) >= v.
void mifindr(std::int64_t iend, std::span<const double> x, double v, std::int64_t &i);
// x(1..n) ascending: i is the index of the interval [x(i), x(i+1)] that holds
// v, or of a value equal to v within 1.0e-35; the last interval for
// v = x(n); 1 below x(1), n above x(n).
void mifindi(std::span<const double> x, std::int64_t n, double v, std::int64_t &i);

// First (istart) and last (iend) unblanked samples of the elements k+1..k+n.
// None: "findStart: Only blanked data !" ("findStartEnd: ...",
// "findStartEnd2: ..."), flag 1, istart = iend = k + n; one:
// "findStartEnd: Only one not blanked pixel !" ("findStartEnd2: ..."),
// flag 2, iend = istart.
void mifindstart(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi,
                 std::int64_t &istart, int &flag);
void mifindstartend(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi,
                    std::int64_t &istart, std::int64_t &iend, int &flag);
// The same in column j of an array of nrow rows (first index fastest); the
// results are row numbers.
void mifindstartend2(std::span<const double> x, std::int64_t nrow, std::int64_t k, std::int64_t n, std::int64_t j,
                     double lo, double hi, std::int64_t &istart, std::int64_t &iend, int &flag);

// The next number (digits and points after a sign or a digit) after
// position ipos of the text: its first position in istart, its last in ipos.
// Flags: 1 nothing left after ipos, 4 no number (no message), 2 and 3 a lone
// sign ("findNum: Only + sign found !", "findNum: Only - sign found !").
void mifindnum(std::string_view text, std::int64_t &istart, std::int64_t &ipos, int &flag);
// iend becomes the position before the first "[" from istart to iend.
void mifindsqbr1(std::string_view text, std::int64_t istart, std::int64_t &iend);
// pos: the first (forward) or last position of text in line (the whole of
// each); a line that starts with a double quote is searched from column 2
// and a match never takes its last column. Empty texts (flag 1) or a text
// longer than the line (flag 2) print "findStr: ERROR !" and the two lengths
// on the terminal; not found: "findStr: Can't find the string: " + text, flag 3.
void mifindstr(std::string_view line, std::string_view text, bool forward, std::int64_t &pos, int &flag);
// Writes new_text over the first occurrence of old_text in name(1..name_length).
// Nothing for an empty old_text; name_length < 1: "excName: Open the input
// file first", flag 1; lengths that differ: "excName: Can't exchange " old
// " by " new, flag 2; the name changes only while the flag is 0.
void miexcname(std::span<char> name, std::int64_t name_length, std::string_view old_text, std::string_view new_text,
               int &flag);
