#pragma once
// Number token parsers: one number from one word of a text line. A word's
// value is whatever the interpreter's expression evaluator makes of it (a
// number, a numeric variable or an expression). Columns count from 1; i1 and
// i2 are the first and last column of the word.
//
// The next-word form (readival1, readval81, mireadval41) reads i2 as the last
// column of the previous word (0 at the start of a line), finds the next word
// with migetword and converts it. The given-word form (readival2, readval82,
// mireadval42) converts the word i1..i2 the caller already found; it reports
// a bad word only when `report` is set. Codes: 0 stored; 1 not a number;
// 2 the previous word ended in the last column; 3 an empty pair of double
// quotes; 5 only separators follow; -1 an unclosed double quote before the
// word. On failure the value keeps what it held; an integer beyond 4 bytes is
// a bad word. A plain decimal number takes a literal path that gives the
// evaluator's value without evaluating.
#include <cstdint>
#include <string_view>

void readival1(std::string_view line, int &i1, int &i2, std::int32_t &value, int &code);
void readival2(std::string_view line, int &i1, int &i2, std::int32_t &value, bool report, int &code);
void readval81(std::string_view line, int &i1, int &i2, double &value, int &code);
void readval82(std::string_view line, int &i1, int &i2, double &value, bool report, int &code);
void mireadval41(std::string_view line, int &i1, int &i2, float &value, int &code);
void mireadval42(std::string_view line, int &i1, int &i2, float &value, bool report, int &code);

// The literal path alone: true with the value the formula evaluator gives a
// word that is a plain decimal number (sign, digits, point, exponent E or D).
bool mireadliteral(std::string_view word, double &value);
