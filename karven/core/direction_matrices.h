#pragma once
// Direction matrices of projection centres.
#include "karven/core/record_types.h"

// Direction matrix for the system code (base number, plus 10 with a centre,
// plus 20 with a position angle) of the centre (longitude, latitude) and the
// angle, in degrees; takes equatorial vectors. Returns at once when the flag
// is set; sets it on failure.
void miseteqprodirmd(int code, karven_mat3 &matrix, double longitude, double latitude, double angle, int &flag);
