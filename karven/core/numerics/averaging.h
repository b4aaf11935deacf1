#pragma once
// Averaging of neighbouring samples, in place.
#include <span>

// Sorts the samples by X (Y following) and merges each run of samples whose
// X lies within tol of the run's first sample into one sample with that
// first X and the mean Y; C receives the number merged into each (from its
// first element). Blanked X values (lower <= X <= upper) are skipped and the
// absorbed ones are set to blank. n becomes the number of merged samples,
// written after the offset. error: 1 for tol <= 0 ("avXY_X: Tolerance < or =
// 0 !") or too little room ("avXY_X: ERROR ! Allocated buffers too small"),
// the allocation status for the work vectors.
void miavxy_x(std::span<double> x, std::span<double> y, std::span<double> c, int offset, int &n, double blank,
              double lower, double upper, double tol, int &error);

// Groups the samples first+1 .. last whose X and Y lie within the tolerances
// (X strictly) of a group centre, refines the groups (at most 5 passes) and
// replaces the samples by the group means of X, Y, S and W (also into gx,
// gy, gs, gw); last becomes first + the number of groups. flags: one work
// entry per sample. With merge off every sample is kept. error 1 on failure
// ("avF2NB1: ..." messages).
void miavf2nb1(std::span<double> x, std::span<double> y, std::span<double> s, std::span<double> w,
               std::span<double> gx, std::span<double> gy, std::span<double> gs, std::span<double> gw,
               std::span<int> flags, int first, int &last, double xtol, double ytol, bool merge, int &error);
