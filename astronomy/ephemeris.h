#pragma once
// The ephemeris file: opening and closing, and the geocentric vectors of
// the Sun, the Moon, the planets and the solar-system barycentre.
#include <array>

// vect[j] for j = 0..nderiv: position (km), velocity (km/s), acceleration (km/s^2).
using eph_vectors = std::array<std::array<double, 3>, 3>;

void ephini(bool &error);
void ephclose(bool &error);
// code 0 Earth to barycentre, 1 Moon, 2 Sun, 3 planet (1..9 as in the body table).
void ephsta(int code, int planet, bool &error);
void ephvec(double tjj, int nderiv, eph_vectors &vect, bool &error);
