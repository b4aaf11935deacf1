#pragma once
// Scans of one numeric array: extrema, min/max with counts of invalid
// values, median, mean and dichotomic searches. Positions are 1-based and
// 0 means none. Blanking pair (bval, eval): with eval >= 0 a value v is
// blanked when |v - bval| <= eval; eval < 0 switches blanking off.
#include <cstdint>
#include <functional>

// Extrema of the valid values; amin/amax (4-byte in both twins) are in/out.
void gr4_extrema(int64_t n, const float *x, float bval, float eval, float &amin, float &amax,
                 int64_t &imin, int64_t &imax);
void gr8_extrema(int64_t n, const double *x, float bval, float eval, float &amin, float &amax,
                 int64_t &imin, int64_t &imax);

// Min/max with counts of NaNs, infinities and blanks (reported).
void gr4_minmax(int64_t n, const float *x, float bval, float eval, float &amin, float &amax,
                int64_t &imin, int64_t &imax);
void gr8_minmax(int64_t n, const double *x, double bval, double eval, double &amin,
                double &amax, int64_t &imin, int64_t &imax);

// Copies the valid values (eval < |v - bval|, or all with eval < 0) into work.
void gr4_load(const float *x, float *work, int64_t n, float bval, float eval, int64_t &nvalid);
void gr8_load(const double *x, double *work, int64_t n, double bval, double eval,
              int64_t &nvalid);

// Median of the valid values; left unwritten when there is none.
void gr4_median(const float *x, int64_t n, float bval, float eval, float &median, bool &error);
void gr8_median(const double *x, int64_t n, double bval, double eval, double &median,
                bool &error);

// Mean of the valid values (bval, or NaN with blanking off, when none).
void gr4_mean(const float *x, int64_t n, float bval, float eval, float &mean);
void gr8_mean(const double *x, int64_t n, double bval, double eval, double &mean);

// Dichotomic searches in an ascending array.
void gr4_dicho(int64_t n, const float *x, float v, int64_t &i);
void gr8_dicho(int64_t n, const double *x, double v, bool ceil, int64_t &i, bool &error);
void gi4_dicho(int64_t n, const int32_t *x, int32_t v, bool ceil, int64_t &i, bool &error);
void gi8_dicho(int64_t n, const int64_t *x, int64_t v, bool ceil, int64_t &i, bool &error);

// Searches through caller comparisons: lt(m) when element m is below the
// searched value, gt(m) when above.
using qmath_i4_test = std::function<bool(const int32_t &)>;
using qmath_i8_test = std::function<bool(const int64_t &)>;
void gi4_dicho_with_user_ltgt(int32_t n, bool ceil, int32_t &i, const qmath_i4_test &lt,
                              const qmath_i4_test &gt, bool &error);
void gi8_dicho_with_user_ltgt(int64_t n, bool ceil, int64_t &i, const qmath_i8_test &lt,
                              const qmath_i8_test &gt, bool &error);
