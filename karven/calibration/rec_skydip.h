#pragma once
// Skydip results, one entry per non-astronomy receiver pixel (capacity 100), and the state of
// the skydip fit.
#include "karven/core/record_types.h"

struct karven_skydip_t {
    std::array<double, 100> skydipjd{};
    std::array<double, 100> skydipst{};
    std::array<double, 100> skydiptau{};
    std::array<double, 100> skydiptauerr{};
    std::array<double, 100> skydipratio{};
    std::array<double, 100> skydipcal{};
    std::array<double, 100> skydippaddle{};
    std::array<double, 100> skratiol{};  // ratio, paddle and calibration values of the last stored skydip
    std::array<double, 100> skpaddlel{};
    std::array<double, 100> skcall{};
    std::array<std::array<double, 2>, 100> skratios{};  // values of skydip 1 and 2, entry index first; (2, 100), first index fastest
    std::array<std::array<double, 2>, 100> skpaddles{};  // (2, 100), first index fastest
    std::array<std::array<double, 2>, 100> skcals{};  // (2, 100), first index fastest
    std::int32_t skydiprp1{};  // first DC pixel and their number
    std::int32_t skydipnrps{};
    karven_text<20> skydipfrontend{};
    std::int32_t niter{};  // iterations of the fit
    std::int32_t nairmass{};
    std::vector<double> airmass{};  // loaded airmasses and signals of the fit
    std::vector<double> sigmean{};
    std::vector<double> sigrms{};
    std::vector<double> sigwt{};
    std::vector<double> sigfitbest{};
    zib_logical grid{};  // /GRID of CALCULATE losTau
    zib_logical tauupdated{};
    zib_logical slewskydip{};  // the scan has a subscan of type "slewElev"
};
extern karven_skydip_t karven_skydip;
