#pragma once
// SELECT SPECTRA: keeps chosen spectra of the XYS data (positions x, y and nz values each in
// s, spectrum after spectrum) in the first places and sets nxy to their number.
#include <cstdint>
#include <span>
#include <string>

// Spectra by numbers (argument iarg + 1 on: numbers, then one range "c TO e [BY s]"), at most
// 999, then by the rectangle of /RANGE xmin xmax ymin ymax. iarg is the argument of SPECTRA.
// Failures report themselves and leave the data as they were (error 1, 2, 999 or the
// allocation status).
void miselspec(std::span<double> x, std::span<double> y, std::span<double> s, std::int32_t &nxy, std::int32_t nz,
               const std::string &line, std::int32_t narg, std::int32_t &iarg, int &error);
