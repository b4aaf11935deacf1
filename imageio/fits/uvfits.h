#pragma once
// UVFITS (random groups) to and from UV tables: the pieces behind
// to_uvfits (imageio/fits/to_fits.h) and touvt / read_uvfits
// (imageio/fits/fits_to_image.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/header/vorlan_header.h"

// The suite's calendar of UV tables: day 0 is Modified Julian Date 60549.
inline constexpr double uv_mjd_day0 = 60549.0;
inline constexpr double uv_jd_day0 = 2460549.5;
inline constexpr double uv_clight = 299792458.0;

// Antenna table extension written after the groups in the AIPS style.
void write_antenna_extension(std::string_view telescope, float diameter, std::int32_t nant,
                             bool check, bool &error);

// Stokes values of FITS and the suite's Stokes codes (-8..4, else 0).
std::int32_t stokes_from_fits(float value);
std::int32_t fits_from_stokes(std::int32_t code);

// Locates the random parameters among the npar PTYPE names of the module
// qio_fitsdef; system is the header's coordinate system.
void key_order(std::int32_t npar, std::string_view system);

// One visibility of the first pass of the writer.
void swap_antenna(float *visibility, std::int32_t nchan);
// Combines the Stokes triplets of one group into one triplet per channel
// (target code 0: weighted mean of two values).
void uvfits_stokes_select(const float *group, std::int32_t ncomplex, float *out,
                          std::int32_t nchan, std::int32_t nstokes,
                          const std::int32_t *stokes_in, std::int32_t target,
                          std::int32_t order);
