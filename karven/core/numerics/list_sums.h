#pragma once
// Sum and average of the input list's maps in 4-byte accumulators.
#include <span>
#include <string>
#include <string_view>

// Reads every map of the input list (karven_obslist olfnin 1..nobsin, each
// joined to the input directory) into data and accumulates it pixel by
// pixel into sums and weights (the number of unblanked contributions). With
// irdat >= 0 the map already in data is the list's first member. The first
// map fixes the grid (lhead .. bvmx are outputs when it is read from a file);
// later maps must agree in nx, ny, nz and nrps. At the end average divides
// the sums by the weights (misnorm44, limit 0.1, result in sums); a sum is
// copied back into data after lhead. Errors: 1 empty list, 2/3 sums/weights
// too small for the current map, 4 no name in an entry, 5/6 not a MIAC, MIBC
// or FITS file, 7 another grid, 8/9 sums/weights too small for the first map
// read; the opener's and reader's own codes are returned as they come. A
// unit opened here is closed on every return (FITS files excepted).
void miadwtrg4ol(int lunin, int lunou, std::span<double> data, std::span<float> sums, std::span<float> weights,
                 std::string_view directory, int ldirectory, std::string &fnin, int &lfnin, std::string &fnou,
                 int &lfnou, int &nrfin, std::string &fkin, int &irdat, int &lhead, int &nx, int &ny, int &nz,
                 int &nrps, int &np, int &npt, double &blankv, double &blankt, double &bvmn, double &bvmx,
                 bool average, int &error);

// For i = 1..n, data(start+i) outside [lower, upper]: weights(offset+i) += 1
// and sums(offset+i) += the value as a 4-byte real. start advances by n.
void miadwtrg4(std::span<const double> data, std::span<float> sums, std::span<float> weights, int &start, int offset,
               int n, double lower, double upper);
