#pragma once
// The telescope table's site values.

// Longitude, latitude (degrees), time zone (hours), altitude and diameter
// (metres) of the numbered telescope.
void misettel(int number, double &longitude, double &latitude, double &zone, double &altitude,
              double &diameter);
