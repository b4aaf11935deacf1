#pragma once
// Rotation of the gridded map.
#include "karven/core/record_types.h"

struct karven_rot_t {
    zib_logical rotated{};
    karven_mat3 rotmat{};
};
extern karven_rot_t karven_rot;
