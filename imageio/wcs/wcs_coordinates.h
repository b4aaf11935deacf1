#pragma once
// Sky coordinate systems of the world-coordinate library: IAU 1976
// precession, equatorial <-> galactic, rotation of positions and offsets,
// FK4 B1950 -> FK5 J2000, and the closed-form conversions on the 1950 equator.
//
// Angles are double reals in radians; offsets around a position are 4-byte
// reals in radians; equinoxes are 4-byte reals in years, -1000 when never
// set. A rotation matrix is nine doubles stored by columns, m(i,j) at
// (i-1) + 3(j-1), acting on direction cosines (cos a cos d, sin a cos d, sin d).
#include <cstdint>
#include <string_view>

inline constexpr float qwcs_unknown_equinox = -1000.0f;

// Precession angles zeta, z, theta, pi, Pi, p from Julian date jd0 to jd1.
void qprec(double jd0, double jd1, double angles[6]);

// Rotation matrix between the systems "EQ" (of an equinox) and "GA". Between
// two equal equinoxes it is the unit matrix; an unknown pair leaves it as it was.
void chgcoo(std::string_view from, std::string_view to, float equinox_in, float equinox_out,
            double matrix[9]);
// Rotated position: longitude in [0, 2 pi], latitude in [-pi/2, pi/2].
void chgref(const double matrix[9], const double in[2], double out[2]);
// Offsets (4-byte, radians) around centre_in rotated into offsets around centre_out
// (the rotated centre).
void chgoff(const double matrix[9], const double centre_in[2], const float offsets_in[2],
            const double centre_out[2], float offsets_out[2]);

// One position with offsets, each routine keeping its matrix and last result.
void equ_to_gal(double ra, double dec, float ra_offset, float dec_offset, float equinox,
                double &lii, double &bii, float &l_offset, float &b_offset, bool &error);
void gal_to_equ(double lii, double bii, float l_offset, float b_offset, double &ra, double &dec,
                float &ra_offset, float &dec_offset, float equinox, bool &error);
void equ_to_equ(double ra, double dec, float ra_offset, float dec_offset, float equinox_in,
                double &ra_out, double &dec_out, float &ra_offset_out, float &dec_offset_out,
                float equinox_out, bool &error);

// Arrays of n positions (no cache); the _2d forms take rows and columns.
void equ_gal_1d(const double *ra, const double *dec, float equinox, double *lii, double *bii,
                std::int64_t n, bool &error);
void gal_equ_1d(const double *lii, const double *bii, double *ra, double *dec, float equinox,
                std::int64_t n, bool &error);
void equ_equ_1d(const double *ra, const double *dec, float equinox_in, double *ra_out,
                double *dec_out, float equinox_out, std::int64_t n, bool &error);
void equ_gal_0d(double ra, double dec, float equinox, double &lii, double &bii, bool &error);
void gal_equ_0d(double lii, double bii, double &ra, double &dec, float equinox, bool &error);
void equ_equ_0d(double ra, double dec, float equinox_in, double &ra_out, double &dec_out,
                float equinox_out, bool &error);
void equ_gal_2d(const double *ra, const double *dec, float equinox, double *lii, double *bii,
                std::int64_t rows, std::int64_t columns, bool &error);
void gal_equ_2d(const double *lii, const double *bii, double *ra, double *dec, float equinox,
                std::int64_t rows, std::int64_t columns, bool &error);
void equ_equ_2d(const double *ra, const double *dec, float equinox_in, double *ra_out,
                double *dec_out, float equinox_out, std::int64_t rows, std::int64_t columns,
                bool &error);

// FK4 B1950 to FK5 J2000 at an epoch in years, in place. The full form takes the
// proper motions, parallax and radial velocity, which do not enter the result.
void b1950_to_j2000(float epoch, double &ra, double &dec);
void full_b1950_to_j2000(double epoch, double &ra, double &dec, double pm_ra = 0.0,
                         double pm_dec = 0.0, double parallax = 0.0, double velocity = 0.0);

// Precesses a position in place; equinox_in then holds equinox_out.
void do_precess(float &equinox_in, float equinox_out, double &ra, double &dec);

// Angles <-> direction cosines; spher gives the longitude in (-pi, pi].
void rect(const double angles[2], double vector[3]);
void spher(const double vector[3], double angles[2]);

// Closed-form conversions on the 1950 equator; the first two bring the
// longitude into [0, 2 pi), the last two do not.
void eq1950_to_gal(const double *ra, const double *dec, double *lii, double *bii, std::int64_t n);
void gal_to_eq1950(const double *lii, const double *bii, double *ra, double *dec, std::int64_t n);
void eq1950_gal(const double *ra, const double *dec, double *lii, double *bii, std::int64_t n);
void gal_eq1950(const double *lii, const double *bii, double *ra, double *dec, std::int64_t n);

// Empties the caches of equ_to_gal, gal_to_equ and equ_to_equ.
void qwcs_coordinates_reset_for_tests();
