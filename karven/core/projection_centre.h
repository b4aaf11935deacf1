#pragma once
// The POSITION worker: a new projection centre from the current command's
// arguments.
#include <cstdint>
#include <string>

#include "karven/core/record_types.h"

// Reads the centre (degrees) from the command's arguments after the first
// `offset` (0 for POSITION; 1 after the keyword of SET POSITION and MODIFY
// POSITION), builds its direction matrix and returns the new centre,
// position angle and system; status 0 on success.
void misetproj1(karven_mat3 &matrix, double &longitude, double &latitude, double &position_angle,
                std::int32_t &system, int kind, int nrobj, double blankv, const std::string &line, int offset,
                int &status);
