#pragma once
// Direction matrices of projection centres and the epoch-pair quantities.
#include "karven/core/record_types.h"

// Fills setupepoch for the change from the second epoch (the coordinates')
// to the first (the observation's), both in years.
void misetupep(double first_epoch, double second_epoch);
// Direction matrix for the system code (base number, plus 10 with a centre,
// plus 20 with a position angle) of the centre (longitude, latitude) and the
// angle, in degrees; takes equatorial vectors. Returns at once when the flag
// is set; sets it on failure.
void miseteqprodirmd(int code, karven_mat3 &matrix, double longitude, double latitude, double angle, int &flag);

// The same in radians ("setEqProDirMR:" messages). Flag values: 1 a code
// above 27 (or negative), 3 the cartesian system, 4 base number 8 or 9; the
// matrix is then left as it was. Base 6 (horizontal) is handled as 1 with
// a message.
void miseteqprodirmr(int code, karven_mat3 &matrix, double longitude, double latitude, double angle, int &flag);
// Direction matrix of a centre in the coordinates of the vectors themselves
// (no system rotation): the identity below code 10, the rotation to the
// centre from 10, also by the position angle from 20 (when its magnitude
// exceeds 1e-35). Degrees and radians.
void misetdirmatd(int code, karven_mat3 &matrix, double longitude, double latitude, double angle);
void misetdirmatr(int code, karven_mat3 &matrix, double longitude, double latitude, double angle);

// The fixed rotations S from B1950.0 equatorial into the systems of base
// numbers 0 (galactic), 1 (equatorial) and 2 (old galactic), each as its
// three rows one after the other.
inline constexpr double karven_system_matrices[3][9] = {
    {-0.0669887394152, -0.872755765852, -0.4835389146322, 0.4927284660753, -0.45034695802, 0.744584633283,
     -0.8676008111514, -0.1883746017229, 0.4601997847839},
    {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0},
    {0.184638, -0.982807, 0.00087, 0.457105, 0.08666, 0.885182, -0.870038, -0.16304, 0.465242},
};
