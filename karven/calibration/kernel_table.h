#pragma once
// Tabulation of a convolution kernel along one axis.
#include <span>

// Tabulates kernel type nrcf with the parameters par (par[0]: the support
// half-width in kernel units) at npixper points per unit into cf; cfbias
// receives the 1-based index of the centre. The table needs npixper * 2 * n
// + 1 entries, n the nearest integer to max(1, par[0] + 0.995); a shorter
// table: "calcCV2CF: Convolution Function too small" with the sizes, status
// 1. Type 1 is a box: 1 below par[0], 0.5 at it, 0 beyond.
void micalccv2cf(int nrcf, std::span<const double> par, int nper, int npixper, std::span<double> cf,
                 int &cfbias, int &status);
