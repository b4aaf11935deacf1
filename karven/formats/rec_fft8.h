#pragma once
// Work storage of the Fourier transforms.
#include "karven/core/record_types.h"

struct karven_fft8_t {
    // Capacities set by the caller before mift8alloc.
    std::int32_t maxnf{};  // entries of the factor table
    std::int32_t maxp{};  // entries of the permutation table
    std::int32_t maxf{};  // entries of each rotation-factor table
    std::vector<std::int32_t> nfac{};  // factors of the length
    std::vector<std::int32_t> npp{};  // permutation bookkeeping
    std::vector<double> at{};  // partial sums of the general odd factor, permutation buffer
    std::vector<double> ck{};  // cos and sin of the multiples of 2 pi / factor
    std::vector<double> bt{};
    std::vector<double> sk{};
    // 4-byte work vectors of the map and vector transforms of the image analysis.
    std::vector<float> dre4{};  // real and imaginary parts of the two-dimensional transform
    std::vector<float> dim4{};
    std::int32_t dimdre4{};
    std::int32_t dimdim4{};
    std::vector<float> dreim4{};  // 2 n values, real and imaginary parts alternating
    std::int32_t dimdreim4{};
    std::vector<float> dwo4{};  // work vector of 2 n values
    std::int32_t dimdwo4{};
};
extern karven_fft8_t karven_fft8;
