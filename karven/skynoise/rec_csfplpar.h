#pragma once
// Plots and source model of the correlated-signal filter.
#include "karven/core/record_types.h"

struct karven_csfplpar_t {
    std::int32_t i1pl{};
    std::int32_t i2pl{};
    std::int32_t nplpages{};  // plot pages
    zib_logical calcsou{};  // a source model was read in
    zib_logical souin{};
    zib_logical bordact{};
    double rmxsq{};
    double rofmnas{};  // R.A. and Dec. offset ranges, arcsec
    double rofmxas{};
    double dofmnas{};
    double dofmxas{};
    double xincrdas{};
    double yincrdas{};
};
extern karven_csfplpar_t karven_csfplpar;
