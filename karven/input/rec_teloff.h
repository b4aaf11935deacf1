#pragma once
// Telescope offsets of the samples.
#include "karven/core/record_types.h"

struct karven_teloff_t {
    std::vector<double> telxoff{};  // X and Y offsets per sample, arcsec
    std::vector<double> telyoff{};
    std::vector<double> telsyxoff{};  // horizontal offsets of each sample in the system of the data
    std::vector<double> telsyyoff{};
    std::vector<double> telxoffdescr{};  // offsets in the descriptive system
    std::vector<double> telyoffdescr{};
    std::int32_t dimteloff{};
    double telxoffdescrmn{};
    double telxoffdescrmx{};
    double telyoffdescrmn{};
    double telyoffdescrmx{};
};
extern karven_teloff_t karven_teloff;
