#pragma once
// Spherical transforms of single positions (radians).

// Horizontal offsets (x, y) about a centre into equatorial offsets (x', y')
// about the same centre, turned by the centre's parallactic angle at the
// local sidereal time t; ra0 is the centre's right ascension at the date of
// observation. Reads karven_ang, which the caller fills for that centre.
// Returns false, with x' = -x and y' = y, where the parallactic angle is not
// defined (the centre within 1e-7 rad of the zenith or of a celestial pole).
bool miradec1(double x, double y, double t, double ra0, double &xo, double &yo);

// The position (lon, lat) in the frame whose pole lies at latitude beta_p of
// the old frame (sp, cp: its sine and cosine); node: old longitude of the
// node of the two equators; origin: the new longitude the result counts
// from, so that newlon lies in [origin, origin + 2 pi).
void miradec8(double &newlon, double &newlat, double lon, double lat, double sp, double cp, double node,
              double origin);

// An equatorial position to galactic: pole declination sines (sp, cp), pole
// right ascension, longitude of the node. The longitude lies in
// [node - 2 pi, node); a position at the pole gets 123 or 303 degrees.
void miglgb(double ra, double dec, double &lon, double &lat, double sp, double cp, double pole_ra, double node);
