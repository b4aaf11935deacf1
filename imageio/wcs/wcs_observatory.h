#pragma once
// Observatory table, sexagesimal strings and geodesy of the world-coordinate
// library.
#include <string>
#include <string_view>

#include "imageio/header/vorlan_header.h"

// Geographic position (degrees, east positive), altitude (km), sun-avoidance
// limit (degrees) and dish diameter (m) of a telescope, looked up by the first
// four characters of its name. An unknown name sets the error and leaves
// lonlat and altitude as they were.
void qwcs_observatory_parameters(std::string_view name, double lonlat[2], double &altitude,
                                 double &slimit, float &diameter, bool &error);

// A telescope entry (name, position, altitude in metres, diameter) filled
// from the table and reported as information.
void qwcs_observatory_telesco(std::string_view name, vorlan_telescope &entry, bool &error);

// One line describing a telescope entry: name, longitude and latitude in
// sexagesimal degrees, altitude (columns 52-57) and diameter (columns 65-69).
void qwcs_print_telescope(const vorlan_telescope &entry, std::string &line);

// Decodes "[-]dd[:mm[:ss.s]]" or a plain number into a value in the units of
// the first field.
void qwcs_sexa(std::string_view text, double &value, bool &error);

// Reference ellipsoid of the geodetic conversions.
inline constexpr double qwcs_earth_radius = 6378140.0;
inline constexpr double qwcs_earth_flattening = 1.0 - 0.99664719;

// Geodetic (longitude, latitude in radians, height in metres) <-> geocentric
// x, y, z (metres) on the ellipsoid of the given radius and flattening.
void qwcs_lla2xyz(const double geodetic[3], double geocentric[3], double radius,
                  double flattening);
void qwcs_xyz2lla(const double geocentric[3], double geodetic[3], double radius,
                  double flattening);

// Longitude and latitude in degrees and altitude in km to geocentric metres
// on the reference ellipsoid.
void qwcs_lonlat2geo(double longitude, double latitude, double altitude, double geocentric[3]);

// Geocentric metres to sexagesimal longitude (in (-180, 180]) and latitude
// texts and the height in metres on the reference ellipsoid.
void qwcs_geo2lonlat(const double geocentric[3], std::string &longitude, std::string &latitude,
                     double &altitude);
