#pragma once
// Astronomical constants, epochs, precession, rotations and position
// messages of the coordinates area, as the readers of raw scans and the
// date parsers use them.
#include "karven/core/record_types.h"

// Fills karven_precession.
void misetupprec();
// Epoch in years of a Julian date (Besselian before 1990, Julian from 1990).
void mijdtoepoch(double jd, double &epoch);
// Julian date of an epoch in years.
void miepochtojd(double epoch, double &jd);
// Precession quantities between two epochs (years).
void misetupep(double epoch1, double epoch2);
// IAU 1976 precession matrix from Julian date jd0 to jd1, and its inverse.
void miprecnew(double jd0, double jd1, karven_mat3 &matrix, karven_mat3 &inverse);
// Rotates a spherical position (radians) by a matrix.
void mitrc(const karven_mat3 &matrix, double lon, double lat, double &newlon, double &newlat);
// Splits an angle in degrees into degrees, minutes and seconds.
void midecompangd(double angle, int &degrees, int &minutes, double &seconds);
