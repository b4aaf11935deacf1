#pragma once
// Non-linear least squares: the grid-search fits that adjust one parameter
// at a time (the pointing and focus reductions) and the convergence test,
// report and parameter errors of the iterative skydip fit.
#include <functional>
#include <span>

// Model routines: fill yfit(1..npts) from x and the parameters a(1..nterms).
using nllsf_model = std::function<void(std::span<const double> x, int npts, std::span<const double> a, int nterms,
                                       std::span<double> yfit)>;
// ... with an extra array and count handed through unchanged.
using nllsf_model12 = std::function<void(std::span<const double> x, int npts, std::span<const double> a, int nterms,
                                         std::span<const double> extra, int count, std::span<double> yfit)>;
// ... with an extra count handed through unchanged.
using nllsf_model13 = std::function<void(std::span<const double> x, int npts, std::span<const double> a, int nterms,
                                         int count, std::span<double> yfit)>;

// Grid search over the parameters a(1..nterms) in turn: each is stepped by
// deltaa until the chi-square (weighted with w when mode != 0, divided by
// npts - nterms) stops falling (at most 199 steps in each stepping phase),
// then placed at the minimum of the parabola through the last three values.
// sigmaa receives each parameter's error from the curvature (1000 where the
// curvature is not positive); deltaa becomes deltaa * steps / 3 for the next
// call. Parameters are held within [amin, amax]: minllsf1 and minllsf12
// report reaching a limit (verbosity 10 or more), minllsf13 does not. chisqr
// is the chi-square of the final parameters, yfit their model; nterms >=
// npts returns chisqr = 0 at once.
void minllsf1(std::span<const double> x, std::span<const double> y, std::span<const double> w, int npts,
              std::span<double> a, std::span<const double> amin, std::span<const double> amax,
              std::span<double> deltaa, std::span<double> sigmaa, int nterms, int mode, std::span<double> yfit,
              double &chisqr, const nllsf_model &model);
void minllsf12(std::span<const double> x, std::span<const double> y, std::span<const double> w, int npts,
               std::span<double> a, std::span<const double> amin, std::span<const double> amax,
               std::span<double> deltaa, std::span<double> sigmaa, int nterms, std::span<const double> extra,
               int count, int mode, std::span<double> yfit, double &chisqr, const nllsf_model12 &model);
void minllsf13(std::span<const double> x, std::span<const double> y, std::span<const double> w, int npts,
               std::span<double> a, std::span<const double> amin, std::span<const double> amax,
               std::span<double> deltaa, std::span<double> sigmaa, int nterms, int count, int mode,
               std::span<double> yfit, double &chisqr, const nllsf_model13 &model);

// At verbosity 10 or more: "nllsf1: param" j " reached the lower lim" (upper:
// " reached the upper lim") and the limit (for parameter 3 as the full width
// 2 sqrt(limit ln 2), 4-byte), through the message text. nterms is not read.
void minllsf1msg1(std::span<const double> amin, int nterms, int j);
void minllsf1msg2(std::span<const double> amax, int nterms, int j);

// Counts the parameters with |da/a| > eps into count. None: nothing else.
// Otherwise the iteration counter is advanced while below maxit; at maxit
// the report is written and stop is set to 1.
void minllsf2conv(std::span<const double> a, std::span<const double> eps, std::span<const double> da, int n,
                  int maxit, int &iteration, bool print, int &count, int &stop);
// With print on: "NLLSF2: No conversion for" count " parameters", then one
// line per parameter, " not converged" or " converged".
void minllsf2prtmsg(std::span<const double> a, std::span<const double> eps, std::span<const double> da, int n,
                    int count, bool print);
// Parameter errors from the curvature matrix alpha (nterms x nterms, column
// after column; replaced by its inverse): sigma(j) = sqrt(|chisq D_j / D|),
// D_j the determinant of alpha without row and column j. minor: (nterms-1)^2
// values, work: nterms values. A matrix the inversion cannot handle returns
// with its flag set.
void minllsf2perr(std::span<const double> y, std::span<const double> w, std::span<const double> yfit, int npts,
                  std::span<double> sigma, std::span<double> work, std::span<double> alpha, std::span<double> minor,
                  int nterms, bool weighted, double &chisq, int &error);
