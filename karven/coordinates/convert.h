#pragma once
// CONVERT's conversion of the current positions in place.
#include <span>
#include <string>

#include "karven/core/record_types.h"

// Horizontal offsets become equatorial offsets about the conversion centre
// at the conversion epoch (keywords PO... or PR... centre and EP... epoch
// after argument iarg, which advances over them); galactic and equatorial
// positions swap. Entries lhead + 1 ... lhead + ndt of x and y change; the
// horizontal way takes ndrp samples of each used receiver pixel, with the
// sidereal times lst. status 0 on success.
void miconvxy(std::span<const double> lst, std::span<double> x, std::span<double> y, int lhead, int ndrp, int ndt,
              double bvmn, double bvmx, karven_mat3 &eqdirmatnew, karven_mat3 &curdirmat, zib_logical &converted,
              const std::string &line, int narg, int &iarg, int &status);
