#pragma once
// SELECT: its dispatch, the selection inside the input list, the list-file selection and the
// selection of time-series positions.
#include <cstdint>
#include <span>
#include <string>

// The input list shortened to the entries that meet the command's criterion (texts
// "selInList:"); error: the code of a refusal, of "nothing kept" (the list unchanged, its
// variables deleted), the word finder's status at the LAMBDA stop (the list unchanged, its
// variables defined again), 999 after an argument reader failed.
void miselinlist(const std::string &line, int &error);
// SELECT with /LIST: a position list file selected into an output list file, and the criteria
// of the input list with the list-file texts ("selList:").
void misellist(const std::string &line, int &error);

// Positions s+1..e kept inside (outside) the polygon, compacted in order; e the last kept.
void miselposp(std::span<double> x, std::span<double> y, std::int32_t s, std::int32_t &e, bool inside, int &error);
// Positions s+1..e kept within the limits (inclusive); nothing kept is an error.
void miselposrange(std::span<double> x, std::span<double> y, std::int32_t s, std::int32_t &e, double xmin, double xmax,
                   double ymin, double ymax, int &error);
