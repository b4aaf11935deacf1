#pragma once
// One-dimensional convolution of values at positions onto other positions
// with a tabulated kernel, and the normalisation of the weighted sums.
#include <cstdint>
#include <span>

// Adds each input value of xin/yin (lhin+1 .. lhin+nin), weighted by the
// kernel cf at its distance from each output position of xou (lhou+1 ..
// lhou+nou) within the support, to sums and weights. The distance is taken
// in units of `unit` and looked up at cfbias (1-based centre) + nearest
// integer of distance * npixper. Input positions or values inside the
// blanking window [lo, hi] are skipped. Failures: "cv2v: ERROR ! Input X not
// sorted or equal values" (1), "cv2v: ERROR ! Support of the convolution
// function = 0" (2), "cv2v: ERROR ! Convolution function not set" (3), an
// array shorter than its range "cv2v: ERROR ! Buffer too small" (4).
void micv2v(std::span<const double> xin, std::span<const double> yin, std::span<const double> xou,
            std::span<double> sums, std::span<double> weights, std::span<const double> cf, int lhin, int nin,
            int lhou, int nou, double blank, double lo, double hi, double unit, double, int nrcf, double support,
            int cfbias, int npixper, double, int &status);
// Each output of head+1 .. head+count becomes sum / weight when the weight
// exceeds the limit, else the blanking value. A limit not above 1e-35 means
// 0.2 * factor * the largest weight (0.1 when that is not above 1e-35).
// Short buffers: "norm1: SIGNALS buffer is too small" (1), "norm1: WEIGHTS
// buffer is too small" (2).
void minorm1(std::span<double> sums, std::span<const double> weights, int head, int count, double blank,
             double factor, double limit, int &status);
