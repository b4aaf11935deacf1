#pragma once
// Fit list of Gaussian and Lorentz fits (capacity 3,000).
#include "karven/core/record_types.h"

struct karven_glfits_t {
    std::int32_t ngfits{};  // fits in the list
    std::int32_t nngfits{};  // fits made since the current data were read
    std::int32_t nlfits{};  // Lorentz fits in the list
    std::int32_t nnlfits{};
    karven_fit_table<double> gfheight{};  // height, base, integral, position angle, widths and centres of each fit
    karven_fit_table<double> gfbase{};
    karven_fit_table<double> gfintg{};
    karven_fit_table<double> gfpad{};
    karven_fit_table<double> gffwhmmajas{};
    karven_fit_table<double> gffwhmminas{};
    karven_fit_table<double> gfy0as{};
    karven_fit_table<double> gfx0as{};
    karven_fit_table<double> gfy0pix{};
    karven_fit_table<double> gfx0pix{};
    karven_fit_table<double> gfsigmax{};  // Lorentz widths, arcsec
    karven_fit_table<double> gfsigmay{};
    karven_fit_table<double> gfrho{};
    karven_fit_table<double> lfrat{};
    karven_fit_table<double> lfp{};
    karven_fit_table<double> gfxprocd{};  // centre and projection of the fitted map
    karven_fit_table<double> gfyprocd{};
    karven_fit_table<double> gfpaprocd{};
    karven_fit_table<std::int32_t> isyst1gf{};
    karven_fit_table<std::int32_t> isyst2gf{};
    karven_fit_table<std::int32_t> nrprojgf{};
    karven_fit_table<std::int32_t> korgf{};
    karven_fit_table<double> egfx0as{};  // errors
    karven_fit_table<double> egfy0as{};
    karven_fit_table<double> egffwhmmajas{};
    karven_fit_table<double> egffwhmminas{};
    karven_fit_table<double> egfpad{};
    karven_fit_table<double> egfheight{};
    karven_fit_table<double> egfbase{};
};
extern karven_glfits_t karven_glfits;
