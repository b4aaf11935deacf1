#pragma once
// The line reader of the sub-dialogs and the program's word splitter.
#include <string>
#include <string_view>

// Reads lines through the interpreter, runs commands of the interpreter and
// library languages on the spot, and returns with the next command of one
// of the program's languages (or when the input level ended or the program
// exits: karven_iocode.ocode -1 or 1). error: in, the previous sub-command
// failed; out, the last command run here failed.
void migetcmd(std::string &line, std::string &language, std::string &command, bool &error);

// Next word of line after column last (1-based; 0 to start): first and last
// columns of the word, quotes excluded. status: 0 found, -1 found after an
// unclosed quote, 2 start at or beyond the end, 3 empty quotes, 5 no further word.
void migetword(std::string_view line, int &first, int &last, int &status);
