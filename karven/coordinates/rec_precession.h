#pragma once
// Angle-unit factors.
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
};
extern karven_precession_t karven_precession;
