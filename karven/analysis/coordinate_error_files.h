#pragma once
// The coordinate-error file of the telescope and receiver (unit 89) and the
// list of input files with coordinate errors (unit 90): opened for appending
// at the first error of a scan, which writes the input file name (the first
// ltext characters of text) as a line. ier 0 on success, 1 when the name
// cannot be built, otherwise the status of the open.
#include <cstdint>
#include <string_view>

void miopcooerr(std::string_view text, std::int32_t ltext, int &ier);
void miopfninerr(std::string_view text, std::int32_t ltext, int &ier);
