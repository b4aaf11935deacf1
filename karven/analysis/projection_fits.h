#pragma once
// Projection centres corrected from the Gaussian or Lorentzian fits named on
// the command line.
#include <cstdint>
#include <string>

#include "karven/core/record_types.h"

// New centre and position angle (degrees) from the fits; error 0 on success.
void micalcprojgf(const karven_mat3 &matrix, double &longitude, double &latitude, double &position_angle,
                  std::int32_t system, int kind, const std::string &line, int &error);
void micalcprojlf(const karven_mat3 &matrix, double &longitude, double &latitude, double &position_angle,
                  std::int32_t system, int kind, const std::string &line, int &error);
