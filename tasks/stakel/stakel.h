#pragma once
// The cube maker's numerical core: each plane of the input is expanded E
// times along its first two axes and filled by a regularised least-squares
// fit (data term on the input pixels, bending energy weighted by P
// elsewhere), solved by a fixed number of conjugate-gradient steps.
//
// Planes are stored first axis fastest; pixel (i, j) is column i of row j.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

// The work arrays of one plane, allocated once and reused for every plane.
struct stakel_work {
    std::int64_t nx = 0, ny = 0, mx = 0, my = 0;
    std::vector<float> d, f;                       // input plane as read, patched plane
    std::vector<float> v, x, direction, gradient, product;
    std::vector<unsigned char> mask;               // 1 where v holds data
    // Sizes the arrays; false when the memory cannot be obtained.
    bool allocate(std::int64_t nx, std::int64_t ny, int e);
};

// Blank when |v - bval| <= eval.
inline bool stakel_valid(float v, float bval, float eval) { return !(std::abs(v - bval) <= eval); }

// Patches the blanks of d into f and builds the expanded data v, its data
// mask and the starting image x. Data sit only on the input pixels of the
// output grid ((i-1)*e+1, (j-1)*e+1); every other pixel is a gap, never data.
// A pixel whose patched value is still blank starts from the carried value
// (the last valid patched value in scan order, or guess).
void fill(std::int64_t nx, std::int64_t ny, std::span<const float> d, std::span<float> f, float bval,
          float eval, int e, float guess, std::int64_t mx, std::int64_t my, std::span<float> v,
          std::span<float> x, std::span<unsigned char> mask);

// y = A x with A = M + P B: M the data mask, B the Hessian of the bending
// energy over the interior pixels.
void prodtd(std::span<const unsigned char> mask, std::int64_t mx, std::int64_t my, float p,
            std::span<const float> x, std::span<float> y);

// Inner product summed in double precision.
float dot(std::span<const float> a, std::span<const float> b);

// What the iteration of one plane did: the steps run, whether it stopped
// before niter steps because a step's denominator was 0 (the gradient
// vanished: x is the solution), and the largest change of a pixel in the
// last step run (0 when it stopped that way or ran no step).
struct stakel_steps {
    int steps = 0;
    bool stopped = false;
    float last_change = 0.0f;
};

// Conjugate gradients on x in place for niter steps; the three work vectors
// come in zeroed. Stops early when a step's denominator is 0.
stakel_steps dgsm002(std::span<const float> v, std::span<const unsigned char> mask, std::int64_t mx,
             std::int64_t my, std::span<float> x, std::span<float> direction,
             std::span<float> gradient, std::span<float> product, float p, int niter);

// The iteration's loops run on up to n threads (8 at most, the default).
void stakel_threads(int n);

// fill, zeroing and dgsm002 on the plane held in w.d.
stakel_steps stakel_plane(stakel_work &w, float bval, float eval, int e, float guess, float p, int niter);
