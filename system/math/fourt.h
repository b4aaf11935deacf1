#pragma once
// Fast Fourier transform of complex arrays of one or more dimensions, in
// place: X(k) = sum_j x(j) exp(s 2 pi i j k / n) along every dimension, with
// s = -1 for isign < 0 and +1 otherwise; natural order, not normalised.
// Data: (real, imaginary) pairs of 4-byte reals, first dimension fastest.
// iform <= 0 declares real input (imaginary parts zero).
#include <cstdint>

// work: at least twice the largest dimension, 4-byte reals.
void fourt(float *data, const int32_t *nn, int32_t ndim, int32_t isign, int32_t iform, float *work);
// Planning hook of the accelerated mode: does nothing.
void fourt_plan(float *data, const int32_t *nn, int32_t ndim, int32_t isign, int32_t iform);
// The general transform of any size.
void fourct(float *data, const int32_t *nn, int32_t ndim, int32_t isign, int32_t iform, float *work);
// The power-of-two paths (sizes 2 .. 8192).
void fft1d(float *data, int32_t n, int32_t isign, int32_t log2n, float *wr, float *wi);
void fft2d(float *data, int32_t nx, int32_t ny, int32_t isign, int32_t log2nx, int32_t log2ny,
           float *wr, float *wi, int32_t nmax);
// Split-radix transform of sign -1 on separate real and imaginary arrays,
// output in bit-reversed order (tables from inifft for this size).
void fftcfr(float *re, float *im, int32_t log2n, int32_t n);
// Builds the tables for size n unless they are built already.
void inifft(int32_t *bitrev, int32_t log2n, int32_t n);
// Number of sizes whose transform tables are cached (for tests).
int64_t fourt_cached_sizes();
// k when n = 2^k for k = 1..13, else -1.
int32_t power_of_two(int32_t n);

struct qmath_fourt_record {
    int32_t idfft = 0;       // log2 of the size of the tables, 0 for none
    int32_t bitrev[8192]{};  // bit reversal of 0..n-1, plus one
    float w1c[2048]{};       // cos(2 pi k / n), k = 1 .. n/4-1
    float w3c[2048]{};       // cos(6 pi k / n), k = 1 .. n/4-1
};
extern qmath_fourt_record qmath_fourt;

struct qmath_fftw_record {
    bool fftw_use = false;
    bool fftw_debug = false;
};
extern qmath_fftw_record qmath_fftw;

struct fourt_usage {
    bool fast = false;
    bool debug = false;
};
void fourt_set_usage(fourt_usage &usage);
void fourt_get_usage(fourt_usage &usage);

// Rounds a map size to a size with small prime factors. tolerance in
// ]0, 0.3] and exponent 0, 1 or 2 are remembered when given (pass a null
// pointer to keep the current ones).
void gi4_round_forfft(int32_t size_in, int32_t &size_out, bool &error,
                      const float *tolerance = nullptr, const int32_t *exponent = nullptr);
