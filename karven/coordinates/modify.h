#pragma once
// The move of MODIFY POSITION.
#include <cstdint>
#include <span>
#include <string>

#include "karven/core/record_types.h"

// Moves the equatorial projection centre (xprocd, yprocd; degrees) to the
// stored centre (second argument STO...) or to the centre the POSITION
// worker reads after the keyword, rebuilds eqdirmat for it and shifts the
// non-blank offsets lhead + 1 ... lhead + ndt (internal unit), the extremes
// and the axis values by old minus new centre. status 0 on success;
// nothing changes on failure.
void mimodiproj(std::span<double> xoff, std::span<double> yoff, int lhead, int ndt, karven_mat3 &eqdirmat,
                std::int32_t &isyst2, int kor, double &xprocd, double &yprocd, double &paprocd, double blankv,
                double bvmn, double bvmx, double &xmn, double &xmx, double &ymn, double &ymx, double &xval,
                double &yval, double unitfact, int nrobj, const std::string &line, int &status);
