#pragma once
// Reports of the projection centre and of the current telescope.
#include <string_view>

// The centre (x, y, pa; degrees) of the system at its coordinate epoch and,
// for systems 1 to 5 with an observation epoch, precessed to that epoch
// (xo, yo, pao). A centre at the blanking value is reported as not defined.
void mishowproj(int system, double x, double y, double pa, double epoch, double xo, double yo, double pao,
                double epocho, double blankv, double blankt);
// Name, diameter, altitude, time zone, longitude and latitude of the
// telescope of that number (0 not set, -1 unknown, 1 to 12 the table).
void mishowtel(int nrtel, std::string_view telname, double tellond, double tellatd, double telzoneh, double telaltm,
               double teldiamm);
