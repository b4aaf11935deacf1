#pragma once
// Small text routines of the numeric layer: shortening a free-format 4-byte
// real, words of the form base plus or minus a number, indented messages.
#include <cstdint>
#include <string>
#include <string_view>

// text(1..length) is a 4-byte real in free format: an exponent of four
// characters at its end moves four places left over the last digits of the
// mantissa (length - 4); otherwise the last two characters go (length - 2).
void micutvalr4(std::string &text, std::int64_t &length);
// result = base + the number after the last "+" - the number after the last
// "-" found in columns first+2 .. last of word (each read from the column
// after the sign to last by readival2; 0 when absent); flag 0, or the
// reader's code when a number cannot be read.
void milessmore(std::string_view word, std::int64_t first, std::int64_t last, std::int64_t base,
                std::int64_t &result, int &flag);
// Writes prefix followed by text (text alone for an empty prefix) on the
// terminal and in the run's message file.
void mimessage1(std::string_view prefix, std::string_view text);
