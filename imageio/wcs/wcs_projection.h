#pragma once
// Map projections of the world-coordinate library: absolute spherical
// coordinates (a, d) <-> offsets (x, y) in the plane of a map, all in radians.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Projection codes, shared with image headers, their printout and the FITS writer.
enum qwcs_projection_code : std::int32_t {
    qwcs_proj_none = 0,
    qwcs_proj_gnomonic = 1,
    qwcs_proj_orthographic = 2,
    qwcs_proj_azimuthal = 3,
    qwcs_proj_stereographic = 4,
    qwcs_proj_lambert = 5,
    qwcs_proj_aitoff = 6,
    qwcs_proj_radio = 7,
    qwcs_proj_sfl = 8,
    qwcs_proj_mollweide = 9,
    qwcs_proj_ncp = 10,
    qwcs_proj_cartesian = 11,
};
inline constexpr int qwcs_projection_count = 12;

// The projection record: a plain value, set up by qwcs_projec.
struct qwcs_projection {
    double a0 = 0.0;    // centre, first coordinate
    double d0 = 0.0;    // centre, second coordinate
    double angle = 0.0; // added to the position angle of every projected point
    std::int32_t ptyp = qwcs_proj_none;
    double sina0 = 0.0, cosa0 = 1.0;
    double sind0 = 0.0, cosd0 = 1.0;
    double npole = 0.0; // y of the north celestial pole; 1e38 when it has no image
    double spole = 0.0; // y of the south celestial pole; 1e38 when it has no image
};

// Names of the codes, 13 characters, blank padded.
struct qwcs_projnam_table {
    std::array<std::string_view, qwcs_projection_count> projections{
        "NONE         ", "GNOMONIC     ", "ORTHOGRAPHIC ", "AZIMUTHAL    ",
        "STEREOGRAPHIC", "LAMBERT      ", "AITOFF       ", "RADIO        ",
        "SFL          ", "MOLLWEIDE    ", "NCP          ", "CARTESIAN    "};
};
inline constexpr qwcs_projnam_table qwcs_projnam{};

// Fills proj; the stored angle and d0 may be corrected (with a warning) for
// projections that do not support them. An unknown code sets the error.
void qwcs_projec(double a0, double d0, double angle, std::int32_t ptyp, qwcs_projection &proj,
                 bool &error);

// Forward (absolute -> offsets) and inverse conversion of n points. NONE and
// unknown codes report an error and write nothing.
void abs_to_rel_1dn8(const qwcs_projection &proj, const double *a, const double *d, double *x,
                     double *y, std::int64_t n);
void rel_to_abs_1dn8(const qwcs_projection &proj, const double *x, const double *y, double *a,
                     double *d, std::int64_t n);
void abs_to_rel_1dn4(const qwcs_projection &proj, const double *a, const double *d, double *x,
                     double *y, std::int32_t n);
void rel_to_abs_1dn4(const qwcs_projection &proj, const double *x, const double *y, double *a,
                     double *d, std::int32_t n);
// One point; the count argument is accepted and ignored.
void abs_to_rel_0d(const qwcs_projection &proj, double a, double d, double &x, double &y,
                   int n = 1);
void rel_to_abs_0d(const qwcs_projection &proj, double x, double y, double &a, double &d,
                   int n = 1);

// Clamped inverse sine and cosine (a NaN goes through unchanged).
double arcsin(double x);
double arccos(double x);

// The point reached from (a, d) over the angular distance dist along the
// position angle pa (from the d direction through the a direction).
void abs_add_distance(double a, double d, double dist, double pa, double &a2, double &d2);

// Name of a code (13 characters); "UNKNOWN" padded with an error for other codes.
std::string projnam(std::int32_t code);
// The twelve names, code 0 first, each blank padded or cut to length.
void projnam_list(std::span<std::string, qwcs_projection_count> names, std::size_t length = 13);
