#pragma once
// Focus reduction.
#include "karven/core/record_types.h"

struct karven_focus_t {
    karven_text<1> focdir{};  // focus axis "x", "y" or "z"
    std::int32_t nfmaps{};  // scans of the focus sequence
    std::int32_t nufmaps{};
    std::int32_t nrfmap{};  // index of this scan in its sequence
    std::int32_t nrfmapo{};
    double sfcx{};  // subreflector focus from the scan header
    double sfcy{};
    double sfcz{};
    zib_logical sfcxset{};
    zib_logical sfcyset{};
    zib_logical sfczset{};
    zib_logical focvardef{};
    zib_logical focreduced{};
    zib_logical focupdated{};
    karven_text<7> focquality{};
    karven_text<20> focfrontend{};
    double focfreqghz{};
    std::int32_t focnrrp{};
    std::int32_t focnrwt{};  // weighting switch of the focus fit
    double foc_p{};  // fitted focus position
    double focrms{};
    double focrmsmn{};
    double focrmsmx{};
    double focintmn{};
    double focintmx{};
    double focvarmn{};
    double focvarmx{};
    std::int32_t nparparab{};
    std::array<double, 3> parparab{};  // parabola coefficients, bounds, steps and errors
    std::array<double, 3> parparabmn{};
    std::array<double, 3> parparabmx{};
    std::array<double, 3> parparabdelta{};
    std::array<double, 3> parparabsigma{};
};
extern karven_focus_t karven_focus;
