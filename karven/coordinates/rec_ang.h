#pragma once
// The parameters of the horizontal-to-equatorial offset transform (miradec1):
// the declination of the reference centre at the date of observation and the
// telescope latitude. Every caller of miradec1 fills all six first.
#include "karven/core/record_types.h"

struct karven_ang_t {
    double sindec{};  // sin and cos of the centre's declination at date
    double cosdec{};
    double sinlat{};  // sin and cos of the telescope latitude
    double coslat{};
    double sinsin{};  // sinlat * sindec
    double coscos{};  // coslat * cosdec
};
extern karven_ang_t karven_ang;
