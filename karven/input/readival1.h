#pragma once
// The program's number token parsers: one number from one word of a text
// line. The word is whatever the interpreter's formula evaluator makes of it
// (a number, a numeric variable, a formula); a plain number is read on a
// literal path that gives the evaluator's value without evaluating.
//
// line is the whole line (its size is the line length L, trailing blanks
// count); i1 and i2 are 1-based columns. The next-word members take the word
// after column i2 (0: from the start); the given-word members convert columns
// i1..i2 and report a bad word only when `report` is true. code: 0 success;
// 1 not a number (also an integer beyond 4 bytes); 2 end of line; 3 empty
// quotes; 5 only separators follow; -1 an unclosed quote. The value is written
// only on success; the given-word members leave a code given to them.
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
