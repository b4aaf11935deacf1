#pragma once
// Equatorial regridding of horizontal scans.
#include "karven/core/record_types.h"

struct karven_toeq_t {
    std::int32_t nxrd{};  // columns and rows of the (R.A., Dec.) source grid
    std::int32_t nyrd{};
    std::int32_t nprd{};
    std::vector<double> rgrdsi{};  // regridded signals and weights
    std::vector<double> rgrdwi{};
    std::vector<double> rof{};  // R.A. and Dec. offsets of the samples from the projection centre, arcsec (length dimrdof)
    std::vector<double> dof{};
    double xincrdas{};
    double yincrdas{};
    double oxblcas{};
    double oyblcas{};
};
extern karven_toeq_t karven_toeq;
