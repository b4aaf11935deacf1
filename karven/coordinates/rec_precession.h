#pragma once
// Angle-unit factors and calendar constants of the astrometry (misetupprec).
#include "karven/core/record_types.h"

struct karven_precession_t {
    double stor{};  // radians per second of time
    double htor{};  // radians per hour
    double astor{};  // radians per arcsecond
    double dtor{};  // radians per degree
    double rtos{};
    double rtoh{};
    double rtoas{};
    double rtod{};
    double b1950{};  // Julian date of B1950.0
    double j2000{};  // Julian date of J2000.0
    double cctropy{};  // tropical year, days
    double ccjuly{};  // Julian year, days
    double ccjulcen{};  // Julian century, days
    double ccend1{};  // E-terms of aberration: right ascension (rad), its phase (rad),
    double ccend2{};  // the two declination terms (rad)
    double ccend3{};
    double ccend4{};
};
extern karven_precession_t karven_precession;
