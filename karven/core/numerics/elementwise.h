#pragma once
// Element-wise functions of the data (CALCULATE POWER, SIN, COS, EXPONENT,
// LOG, SQRT) and chi-square sums. The functions work on x(off+1) .. x(off+n)
// (1-based); a value v is blanked when lo <= v <= hi or when it is not a
// number, and blanked values are never changed. error is set (never
// cleared) on failure; the data are unchanged after a failed check.
#include <span>

// v^p; for p < 0 a negative v becomes blank. "power: DATA not defined" (1)
// for size <= 0 or off + n > size, "power: Have no DATA !" (2) for n <= 0;
// nothing is computed while error is set.
void mipower(std::span<double> x, int off, int n, double blank, double lo, double hi, double p, int &error);
// sin and cos of v degrees; v must lie in -360 .. 360, else "sin: Argument
// for SIN not within +-360" ("cos: Argument for COSINE not within +-360"),
// the value on the terminal, error 2, the rest of the range unchanged.
// "sin: ERROR !" ("cos: ERROR !"), error 1, for off + n > size.
void misin(std::span<double> x, int off, int n, double lo, double hi, int &error);
void micos(std::span<double> x, int off, int n, double lo, double hi, int &error);
// exp(v). "exp: Have no DATA !" (1) for n <= 0, "exp: ERROR !" (2) for
// off + n > size; nothing is computed while error is set.
void miexp(std::span<double> x, int off, int n, double lo, double hi, int &error);
// ln(v) and sqrt(v); v <= 1.0e-35 becomes blank. "log: ERROR !" ("sqrt:
// ERROR !"), error 1, for off + n > size.
void milog(std::span<double> x, int off, int n, double blank, double lo, double hi, int &error);
void misqrt(std::span<double> x, int off, int n, double blank, double lo, double hi, int &error);

// sum (observed - model)^2 / norm and sum weight (observed - model)^2 / norm
// over n values, summed in index order (0 / norm for n <= 0).
double michisqnw(std::span<const double> observed, std::span<const double> model, int n, double norm);
double michisqwt(std::span<const double> observed, std::span<const double> weight, std::span<const double> model,
                 int n, double norm);
