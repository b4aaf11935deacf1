#pragma once
// Corrections of a scan's header from its entry in the input observation
// list, made when READ loads the entry, and the elevation offset of READ.
#include <cstdint>
#include <span>

// Applies the ON and central pixel corrections, brings the current entry of
// the input list (nrobj) up to date from the data (grid sizes nx, ny), then
// applies the entry's corrections chosen at READ: projection centre,
// elevation, Julian date, beam widths, rms and wobbler. Every correction is
// reported on the terminal and in the message file. The flag is set only by
// the matrix set-up of a moved centre, which ends the corrections.
void micorrect(std::int32_t nx, std::int32_t ny, int &flag);
// Adds the elevation offset of READ to the first n elevations that lie
// outside [lower, upper], and reports the offset.
void micorrectele(std::span<double> elevations, std::int64_t n, double lower, double upper);
