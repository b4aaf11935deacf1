#pragma once
// Image files of the suite written as FITS files.
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/header/vorlan_header.h"

// Writes the image or UV table qdf_name as the FITS file fits_name; style is
// "STANDARD", "UVFITS", "AIPSFITS", "SORTED_AIPSFITS", "CASA_UVFITS" or blank;
// nbits is 16, 32 or -32. The FITS file is written under a temporary name
// and renamed when complete: an existing file of that name refuses the
// conversion, or with overwrite is replaced only by a complete new file.
void vorlan_fits_sub(std::string_view qdf_name, std::string_view fits_name, std::string_view style,
                     std::int32_t nbits, bool &error, bool overwrite = false);
void tofits(vorlan_header &header, bool check, bool &error);

// How the projection of an image is written: the axis-type suffix and the
// centre and angle that the library's projection really uses (Aitoff and
// Mollweide on the equator, no angle for the whole-sky and sinusoidal
// ones), with the shift of the reference pixel (radians of offset) that
// puts a Cartesian map on the equator.
struct fits_projection {
    const char *suffix = "   ";
    double a0 = 0.0, d0 = 0.0, angle = 0.0;
    double shift_x = 0.0, shift_y = 0.0;
    bool angle_dropped = false;   // the projection takes no angle
    bool centre_moved = false;    // the projection moves its centre
    bool sfl_off_equator = false; // no standard form: kept as the library's SFL
};
fits_projection fits_projection_of(const vorlan_vrl &v);
void to_imfits(vorlan_header &header, bool check, bool &error);
void write_axis(vorlan_header &header, int axis, bool check, bool &error);

// Card forms of the image writer (80 characters each).
std::string fits_card_integer(std::string_view key, std::int64_t value, std::string_view comment = {});
std::string fits_card_real(std::string_view key, double value, std::string_view comment = {});
// Text forms: the text between quotes, a quote in it doubled.
std::string fits_card_text(std::string_view key, std::string_view text,
                           std::string_view comment = {});
std::string fits_card_tabbed(std::string_view key, std::string_view text, std::string_view comment);
// value as a reader gets it back from a real card (13 digits).
double fits_real_card_value(double value);
// BSCALE and BZERO of 16- or 32-bit output of data from min to max: min
// becomes the lowest code, max at most the code below the blank one; both
// values are exact in their cards.
void fits_integer_scaling(std::int32_t nbit, float min, float max, double &bscal, double &bzero);
// text with every quote doubled, as inside a FITS string.
std::string fits_quoted(std::string_view text);
// A real as the sign or a blank, "0.", 13 digits and the exponent (20 characters).
std::string fits_real_value(double value);

// UVFITS writer of UV tables.
void to_uvfits(vorlan_header &header, bool check, bool &error);
