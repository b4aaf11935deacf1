#pragma once
// Direction matrices of projection centres.
#include "karven/core/record_types.h"

// The direction-cosine matrix of a projection centre (longitude, latitude) with a position
// angle, all in degrees, for a system code (below 10 the identity; from 10 the rotation to the
// centre; from 20 also by the position angle).
void misetdirmatd(int code, karven_mat3 &matrix, double longitude, double latitude, double angle);
