#pragma once
// Convolution-function (gridding kernel) settings and tables.
#include "karven/core/record_types.h"

struct karven_cfpar_t {
    std::int32_t nrcf{};  // kernel type
    std::int32_t nrcfx{};
    std::int32_t nrcfy{};
    std::int32_t nrcv{};  // 1 one-dimensional kernel, else separable x and y kernels
    std::int32_t nper{};  // periods of the table
    std::int32_t npixper{};  // table entries per period
    double dnper{};
    double dnpixper{};
    double wcfxu{};  // kernel widths in data units
    double wcfyu{};
    double wcfzu{};
    double wcftu{};
    double wcfttu{};
    double wcfxtu{};  // support half-widths in data units
    double wcfytu{};
    double wcfxtp{};  // half-widths in pixels
    double wcfytp{};
    double wcfttp{};
    double wcfxtr{};
    double wcfytr{};
    double wcfxpi{};  // one grid pixel in kernel widths
    double wcfypi{};
    double wcftpi{};
    double wcfxi{};
    double wcfyi{};
    double wcfx2as{};  // end widths of a linearly varying kernel, arcsec
    double wcfy2as{};
    double wcfx2i{};
    double wcfy2i{};
    double delwcfx{};
    double delwcfy{};
    double wcfimn{};  // intensity range of a varying width
    double wcfimx{};
    zib_logical varwcf{};  // the kernel width varies linearly across the map
    double xcnvmn{};  // accepted ranges
    double xcnvmx{};
    double ycnvmn{};
    double ycnvmx{};
    double xcnvrmn{};
    double xcnvrmx{};
    double ycnvrmn{};
    double ycnvrmx{};
    std::int32_t cfxbias{};  // table index of distance 0
    std::int32_t cfybias{};
    std::vector<double> cf{};  // tabulated convolution function
    std::int32_t dimcf{};
    std::vector<double> cft{};
    std::vector<double> cfx{};
    std::int32_t dimcfx{};
    std::vector<double> cfy{};
    std::int32_t dimcfy{};
    std::array<double, 6> cftpar{};  // kernel parameters of each axis
    std::array<double, 6> cfxpar{};
    std::array<double, 6> cfypar{};
    std::int32_t dimcfpar{};
    std::vector<double> wcfsx{};  // neighbourhood widths
    std::vector<double> wcfsy{};
};
extern karven_cfpar_t karven_cfpar;
