#pragma once
// Fourier transforms: the mixed-radix complex transform in place (any length,
// one dimension of a multi-dimensional array per call) in 8-byte and 4-byte
// reals, and the two-dimensional transforms of maps and cube planes.
//
// Complex data are two arrays of one shape, the real and the imaginary
// parts, first index fastest. One call transforms along one dimension: ntot
// complex values in all, n the length of the dimension, nspan n times the
// spacing of its successive values (nspan = n for the first dimension, ntot
// for the last). |isn| is the spacing of the elements in the arrays (1 for
// plain arrays), its sign the sign of the exponent:
//     X(k) = sum_j x(j) exp(sign(isn) 2 pi i j k / n),   not scaled.
// The length is factored with the factors 4 (for each 16) first, then the
// odd square factors, then the square-free rest, the square factors mirrored
// after it; the result comes back in natural order.
#include <cstdint>
#include <span>

// 8-byte transform with the caller's work storage: the factor table nfac, the
// permutation table np and the rotation-factor tables at, ck, bt, sk (their
// sizes are the capacities; the odd factors and the permutation bookkeeping
// must fit them). n < 2 does nothing. On failure isn = 0, error = 1 and
// "CFT8:" lines on the terminal: "CFT8: Too many factors of N !",
// "CFT8: ERROR ! Too many factors of N" (each with the "     Max. possible"
// line), "CFT8: Array bounds exceeded !" with the "     Parameter maxp ="
// or "     Parameter maxf =" line. The checks are made before any value is
// changed. error is left alone on success.
void micft8(std::span<double> a, std::span<double> b, std::span<std::int32_t> nfac, std::span<std::int32_t> np,
            std::span<double> at, std::span<double> ck, std::span<double> bt, std::span<double> sk, int ntot, int n,
            int nspan, int &isn, int &error);

// 4-byte twin with its own fixed tables: 21 factors, 999 permutation entries,
// odd factors up to 1001. An odd factor above 1001 writes
// " array bounds exceeded within subroutine CFT4, parameter maxf =  1001
// must be >= parameter jf = " and the factor; a square-free product above
// 1000 fails without a line. isn = 0 and error = 1 on failure.
void micft4(std::span<float> a, std::span<float> b, int ntot, int n, int nspan, int &isn, int &error);

// Two-dimensional transform of one 4-byte map of nx x ny values (ntot = nx*ny)
// in place, scaled by 1/sqrt(ntot). sign -1: backward (the imaginary parts are
// used); any other sign: forward of a real map (the imaginary parts are set to
// 0 first). "ft44: IMAGINARY part array too small" (error 1) when im holds
// fewer than ntot values; micft4's failures end it with error 1.
void mift44(std::span<float> re, std::span<float> im, int nx, int ny, int ntot, int sign, int &error);

// Two-dimensional transform of every plane of a 4-byte cube (nx x ny x planes)
// in place, computed plane by plane in 8-byte reals through re8 and im8 (nx*ny
// values each) and scaled by 1/sqrt(nx*ny); the imaginary parts are used as
// they are. sign -1 backward, else forward. The work storage of karven_fft8
// (capacities 10000, 999, 1000) is allocated for the call and released on
// every return. "ft448: Not sufficient data !" (error 1) when nx*ny < 2.
void mift448(std::span<float> re4, std::span<float> im4, std::span<double> re8, std::span<double> im8, int nx,
             int ny, int planes, int sign, int &error);
