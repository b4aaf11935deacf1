#pragma once
// Image files of the suite written as FITS files.
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/header/vorlan_header.h"

// Writes the image or UV table qdf_name as the FITS file fits_name; style is
// "STANDARD", "UVFITS", "AIPSFITS", "SORTED_AIPSFITS", "CASA_UVFITS" or blank;
// nbits is 16, 32 or -32.
void vorlan_fits_sub(std::string_view qdf_name, std::string_view fits_name, std::string_view style,
                     std::int32_t nbits, bool &error);
void tofits(vorlan_header &header, bool check, bool &error);
void to_imfits(vorlan_header &header, bool check, bool &error);
void write_axis(vorlan_header &header, int axis, bool check, bool &error);

// Card forms of the image writer (80 characters each).
std::string fits_card_integer(std::string_view key, std::int64_t value, std::string_view comment = {});
std::string fits_card_real(std::string_view key, double value, std::string_view comment = {});
std::string fits_card_text(std::string_view key, std::string_view text);
std::string fits_card_tabbed(std::string_view key, std::string_view text, std::string_view comment);
// A real as the sign or a blank, "0.", 13 digits and the exponent (20 characters).
std::string fits_real_value(double value);

// UVFITS writer of UV tables.
void to_uvfits(vorlan_header &header, bool check, bool &error);
