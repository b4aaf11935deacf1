#pragma once
// Pointing results read for the pointing plots.
#include "karven/core/record_types.h"

struct karven_plpoint_t {
    karven_text<256> fnpoi{};  // name of the pointing-results file and its length
    std::int32_t lfnpoi{};
    std::int32_t lunpoi{};
    karven_text<553> linep{};  // the line read
    karven_text<553> linep2{};
    std::vector<karven_text<553>> linesp2{};  // the selected lines
    std::int32_t npoi{};  // usable pointings
    std::int32_t npoialldate{};
    std::int32_t npoio{};
    std::int32_t npoi2sel{};
    karven_text<12> poisouname{};
    std::int32_t lpoisouname{};
    double poidate{};
    double poimjd{};
    double poiut{};
    double poicolstar{};
    double poinule{};
    std::vector<double> poimjds{};
    std::vector<double> poiuts{};
    std::vector<double> poiazs{};
    std::vector<double> poiels{};
    std::vector<double> poicolstars{};
    std::vector<double> poinules{};
    double colstaraver{};
    double colstarrms{};
    double nuleaver{};
    double nulerms{};
};
extern karven_plpoint_t karven_plpoint;
