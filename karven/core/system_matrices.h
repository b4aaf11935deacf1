#pragma once
// Coordinate-system names, classes and codes, and the direction matrices of
// the current data: rows are the unit vectors of the map's frame (row 1 the
// direction of the projection centre) in the components of one sky system.
// Matrices are karven_mat3, element (i, j) at m[j - 1][i - 1].
#include <cstdint>
#include <span>

#include "karven/core/record_types.h"

// The 10-character name of a system number; 8 and negative numbers are
// refused (error 1, name unchanged), 9 and above are "UNKNOWN   ".
void migetsystnam(int system, std::span<char> name, std::int32_t &error);
// Class of a system number: 0 galactic, 1 equatorial, 2 any other.
void migetsyst1(int &system_class, int system);
// System code of a projection for the coordinate kind (1: absolute
// coordinates, where a position angle is refused with a message and dropped).
void migetnrsys(double &position_angle, int system, int kind, int &code);
// Galactic II and I matrices from the equatorial one, and the current matrix
// for the system; error 1 (current matrix unchanged) for a system without one.
void migetdirmats(int system, const karven_mat3 &equatorial, karven_mat3 &galactic2, karven_mat3 &galactic1,
                  karven_mat3 &current, std::int32_t &error);
// The same without the old galactic system.
void migetdirmats2(int system, const karven_mat3 &equatorial, karven_mat3 &galactic2, karven_mat3 &current,
                   std::int32_t &error);
void migetgaliidirmat(const karven_mat3 &equatorial, karven_mat3 &galactic2);
// c = b * transpose(a): turns coordinates in frame a into coordinates in frame b.
void migetretmat(const karven_mat3 &a, const karven_mat3 &b, karven_mat3 &c);
// Longitude and latitude (degrees) of the matrix's first row.
void migetproj5d(const karven_mat3 &matrix, double &longitude, double &latitude);
