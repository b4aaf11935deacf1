#pragma once
// Whole-table reads and writes of UV tables.
#include "imageio/header/vorlan_header.h"

void qdf_read_uvall(vorlan_header &h, float *data, bool &error);
void qdf_write_uvall(vorlan_header &h, float *data, bool &error);
