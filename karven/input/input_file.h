#pragma once
// The shared opener of an input data file.
#include <string>
#include <string_view>

// Sets and opens an input file on the input unit: with from_text the name is
// the next word of text after column last (first and last are moved onto
// it), else fnin(1:lfnin) is the name and text(first:last) what the format
// is derived from. nrfin and fkin receive the file's format code and kind.
// status 0 on success.
void mifilin(int lunin, int lunou, std::string &fnin, int &lfnin, std::string &fnou, int &lfnou, int &nrfin,
             std::string &fkin, bool verbose, bool from_text, std::string_view text, int &first, int &last,
             int &status);
