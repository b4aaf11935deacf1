#pragma once
// FITS images read into files of the suite's image format: the translation
// of a FITS header into an image header, and the copy of the data.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_data.h"
#include "imageio/header/vorlan_header.h"

using fits_corner = std::array<std::int64_t, 7>;

// Converts HDU hdu of fitsname into qdfname; style blank: guessed from the
// header. blc/trc all zero: the whole data, else the sub-cube.
void fits_vorlan_sub(std::string_view fitsname, std::string_view qdfname, std::string_view style,
                     fits_corner blc, fits_corner trc, std::int32_t hdu, bool check, bool &error,
                     qfits_translate translate);
void fits2qdf_guess_style(std::int32_t &style, bool &error);
void read_all(vorlan_header &header, bool &error);
void read_sub(vorlan_header &header, bool &error, fits_corner blc, fits_corner trc);
void close_qdf(qfits_desc &fd, vorlan_header &header, float *data, bool &error);
void fitscube2qdf_patch_bval(const qfits_desc &fd, const vorlan_header &header, float *values,
                             std::int64_t n, bool &error);

// A blanking value strictly below min: -1000, or the next power of ten
// below min.
float fitscube2qdf_blank_below(float min);
// What the pixels read so far say about the blanking value chosen for the
// image: whether a valid pixel holds it, and the smallest valid pixel.
struct fits_blank_watch {
    float min = 3.4028235e38f;
    bool taken = false;
    bool moved = false; // the blanking value was moved already
};
// Adds n values (as read, before fitscube2qdf_patch_bval) to watch.
void fitscube2qdf_watch_blank(const qfits_desc &fd, const vorlan_header &header,
                              const float *values, std::int64_t n, fits_blank_watch &watch);
// Gives the image a blanking value below every valid pixel, with a warning.
void fitscube2qdf_move_blank(const fits_blank_watch &watch, vorlan_header &header);

// Header translation of the HDU at the current position of the open file.
void fitscube2qdf_header(std::string_view name, std::int32_t hdu, qfits_desc &fd,
                         vorlan_header &header, qfits_translate translate, bool &error);
// Scale of unit relative to base ("m/s" or "Hz") from its prefix.
void unit_prefix_scale(std::string_view unit, std::string_view base, double &factor, bool &error);

// UVFITS readers of UV tables.
void touvt(vorlan_header &header, std::int32_t style, bool &question, bool check, bool &error,
           std::int32_t &npar, qfits_translate translate);
void read_uvfits(vorlan_header &header, bool reduce, bool &error, std::int32_t npar);
