#pragma once
// Small routines that handlers all over the program share.
#include <string>
#include <string_view>

// Whether the whole word reads as a number (digits, signs, points, an exponent D/E/Q).
bool minumber(std::string_view word);
// Lower-cases the letters A-Z up to the last non-blank character, in place.
void miuptolow(std::string &text);
// Receiver-pixel number -> its index (1..nurps) among the pixels in use.
// error is set (1 no such pixel, 2 not in use) only on failure.
void mifindurp(int &pixel, int &error);
// path = directory(1:directory_length) + name(first:last), blank-padded to
// the capacity of path (its size on entry); path_length its used length.
// error is set to 1, leaving path and path_length unchanged, when the result
// does not fit.
void miaddirn(std::string_view directory, int directory_length, std::string_view name, int first, int last,
              std::string &path, int &path_length, int &error);
// Argument n of the current command (option 0) as a keyword in capitals
// into word and lw of karven_defs; false, with status 999 (the interpreter
// has reported), when it cannot be read.
bool karven_read_word(const std::string &line, int n, int &status);
