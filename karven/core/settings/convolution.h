#pragma once
// Settings of the gridding kernel and the parameter lists of its separable
// functions (1 BOX, 2 EXPONENTIAL, 3 SIN(X)/(X), 4 EXP*SINC, 5 SPHEROIDAL,
// 6 mcSinc).
#include <cstdint>
#include <span>
#include <string>

#include "karven/mapping/rec_cfpar.h"
#include "karven/mapping/rec_wf.h"

// The CONVOLUTION command (argument 1 the function; options /PARAMETERS,
// /PEDIODS, /PIXELS, /TYPE, /WEIGHTING, /WIDTH as options 1 to 6) on the
// kernel settings, or their report without arguments. changed becomes true
// when the settings are stored, width_given when /WIDTH was given. error: 0,
// or 1 (missing or unreadable value, function or type out of range), 3
// (< 4 periods), 4 (< 50 pixels per period), 5 / 6 (x / y width <= 0); a
// non-zero error on entry stops after the function number.
void misetcv(karven_cfpar_t &cf, karven_wf_t &wf, bool &changed, bool &width_given, const std::string &line,
             int &error);
// The parameter list of one axis from the periods, width w (BOX writes
// 0.5 |d| back), shape value s and pixel increment d; range out. A function
// outside 1 to 6 becomes 6. Ends with the defaults and their report.
void misetcv2cfp1(int nper, std::int32_t &nrcf, double &w, double s, double &range, double d,
                  std::span<double, 6> par);
// Both axes (functions 4 and 5 take the x width as the y width and the y
// width as the y shape).
void misetcv2cfp(int nper, std::int32_t &nrcfx, std::int32_t &nrcfy, double &wx, double &wy, double &rangex,
                 double &rangey, double dx, double dy, std::span<double, 6> xpar, std::span<double, 6> ypar);
// Parameters of 0 or below take the function's defaults; the list is reported.
void misetcv2cfp1df(std::int32_t &nrcf, std::span<double, 6> par);
void misetcv2cfpdf(std::int32_t &nrcfx, std::int32_t &nrcfy, std::span<double, 6> xpar, std::span<double, 6> ypar);
