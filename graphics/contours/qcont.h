#pragma once
// The contouring library qcont: contour lines of a regular grid handed point
// by point to the caller's routines, and the gridding of randomly spaced
// data by triangulation. Its working data is module storage: main thread only.
#include <cstdint>
#include <string_view>

// ---- Messages ----------------------------------------------------------------------------
void qcont_message(int severity, std::string_view routine, std::string_view text);
void qcont_message_set_id(int id);

// ---- Contours ----------------------------------------------------------------------------
using qcont_frst = void (*)(std::int32_t code, bool &error);  // a level starts: 2 negative, 1 otherwise
using qcont_vect = void (*)(float x, float y, bool &error);   // next point, grid coordinates
using qcont_last = void (*)(bool &error);                     // the line is complete
using qcont_cont = void (*)(bool &error);                     // the level is complete

// Levels: the contour value of level i is levels[i]·qlev; at most 40 are kept.
void conlev(float qlev, const float *levels, std::int32_t n);
// Blanking: with on, a value v is blanked when |v − bval| ≤ eval.
void conblk(bool on, float bval, float eval);
// Contours the nx × ny grid z (first index fastest) for every level; work
// holds the list of passed start points (pairs), nwork integers.
void conreg(std::int32_t nx, std::int32_t ny, const float *z, qcont_frst frst, qcont_vect vect, qcont_last last,
            qcont_cont cont, std::int32_t *work, std::int32_t nwork, bool &error);
// Checks the grid size ("Dimension error").
void conbit(std::int32_t nx, std::int32_t ny, bool &error);
// Module defaults, once per process; later calls only forget the gridder's
// cached triangle.
void conbdn();

// ---- Gridding of random data ----------------------------------------------------------------
using qcont_pen = void (*)(float &a, float &b);              // second coordinate first
using qcont_write = void (*)(float &value, float &a, float &b);

// Options: neighbours for the derivatives (2 to 25), the value outside the
// hull, and seven flags: extrapolate, loaded, repeat, -, look, -, write values.
void gridset(std::int32_t ncp, float blank, const bool (&flags)[7]);
void gridini(std::int32_t nx, double xref, double xval, double xinc, std::int32_t ny, double yref, double yval,
             double yinc);
// Interpolates the ndp points (x, y, z) onto the grid zi (nx × ny); wk needs
// 13·ndp reals and iwk max(31, 27 + ncp)·ndp integers.
void gridran(const float *x, const float *y, const float *z, std::int32_t ndp, float *wk, std::int32_t *iwk, float *zi,
             qcont_pen pdraw, qcont_pen pmove, qcont_write pwrite, bool &error);

// Back to the start state: for tests.
void qcont_reset_for_tests();
