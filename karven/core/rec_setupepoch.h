#pragma once
// The epoch-pair quantities of the first-order change from mean to apparent
// place (precession, principal nutation term, annual aberration), written
// by misetupep for the current pair of epochs.
#include "karven/core/record_types.h"

struct setupepoch_t {
    double precm{};     // precession in right ascension, zeta + z, rad
    double precn{};     // precession in declination, theta, rad
    double sinsunl{};   // sine of the Sun's mean longitude L
    double dpsi{};      // nutation in longitude, rad
    double deps{};      // nutation in obliquity, rad
    double coblcosl{};  // cos(obliquity) cos L
    double soblcosl{};  // sin(obliquity) cos L
    double sobldpsi{};  // sin(obliquity) dpsi
};
extern setupepoch_t setupepoch;
