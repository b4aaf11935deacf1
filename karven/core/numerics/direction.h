#pragma once
// Direction vectors: the angles of a unit vector.
#include <span>

// Longitude (in [0, 360)) and latitude, degrees, of the direction vector v.
// A vector whose squared length is below 0.999999995 is not set: reported,
// and both angles become 0.
void midirangd(std::span<const double, 3> v, double &longitude, double &latitude);
