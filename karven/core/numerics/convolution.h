#pragma once
// Convolution of gridded data with the tabulated kernel of the gridding
// (karven_cfpar): every unblanked input pixel is spread onto the output
// pixels within the supports with the separable kernel weight
// cf(index of |dx|) cf(index of |dy|), index = floor(d scale p + 0.5) + 1;
// the sums are then normalised (misnorm88, its report on). Layout after
// offset k: nplanes planes of planesize values, row r (0-based) and column c
// (1-based) at k + (plane-1) planesize + r nx + c.
#include <span>

// S, W: signal and weight sums (at least k + nplanes planesize values, else
// "convSour28: Dimension of buffer RGS too small" (flag 1) or "... RGW too
// small" (flag 2) with the sizes, and nothing is written). nplanes below 1
// becomes 1. A value v is blanked when lower <= v <= upper. Kernel indices
// beyond the table skip that row or column with a line in the message file.
// With a positive threshold, weights below it in magnitude are skipped.
// Nothing is done when flag is set on entry.
void miconvsour28(std::span<const double> data, std::span<double> S, std::span<double> W, std::span<const double> cf,
                  int k, int nx, int &nplanes, int ny, int planesize, double blank, double lower, double upper,
                  double wlimit, double threshold, double p, double xscale, double xsupport, double yscale,
                  double ysupport, int &flag);
// The same without a pixel's own contribution: every output pixel is an
// estimate from its neighbours ("convSour282:" messages).
void miconvsour282(std::span<const double> data, std::span<double> S, std::span<double> W, std::span<const double> cf,
                   int k, int nx, int &nplanes, int ny, int planesize, double blank, double lower, double upper,
                   double wlimit, double threshold, double p, double xscale, double xsupport, double yscale,
                   double ysupport, int &flag);
