#pragma once
// Telescope section of a header: entries added by name from the observatory
// table and removed by name.
#include <string_view>

#include "imageio/header/vorlan_header.h"

void qdf_addteles(vorlan_header &h, std::string_view key, std::string_view name,
                  const double *values, bool &error);
void qdf_rmteles(vorlan_header &h, std::string_view name, bool &error);
void enlarge_section(vorlan_header &h, bool &error);
// The 12-character form under which a telescope is listed (OKEA-SVKI -> SVKI).
std::string qdf_telescope_name(std::string_view name);
