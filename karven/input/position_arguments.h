#pragma once
// Positions written as words: one text, or the current command's arguments.
#include <cstdint>
#include <string>
#include <string_view>

// A position of blank-separated words (an equatorial first coordinate in
// hours) into x, y (degrees), pa and system (in: the default system);
// status 0 when parsed.
void mireaproj(std::string_view text, double &x, double &y, double &pa, std::int32_t &system, int &status);
// The same from arguments iarg ... narg of option option of the command.
void mireaprojn(const std::string &line, int option, int narg, int iarg, double &x, double &y, double &pa,
                std::int32_t &system, int &status);
