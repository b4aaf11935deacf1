#pragma once
// Weather values and opacities of the scan.
#include "karven/core/record_types.h"

struct karven_weatherpar_t {
    double pambienthpa{};  // ambient pressure, hPa
    double tambientk{};  // ambient temperature, K
    double hambient{};  // humidity
    double mjdambient{};
    double winddird{};
    double windvelms{};
    double mxwindvelms{};
    double tiptauz{};  // opacities of the last tipping
    double tiptaue{};
    double tiptauc{};
    double mjdtip{};
    double zenithtaustart{};  // zenith and line-of-sight opacity at the start and end of the scan
    double zenithtauend{};
    double lostaustart{};
    double lostauend{};
    double lostaumn{};
    double lostaumx{};
    double correxti{};  // extinction factors: last, smallest, largest, first and last usable sample
    double corrextmn{};
    double corrextmx{};
    double corrextstart{};
    double corrextend{};
    std::int32_t ntaus{};  // opacity slots of the TAU command in use
    std::array<double, 2> taus{};
    std::array<double, 2> stoftaus{};
    std::array<double, 2> jdoftaus{};
    double taul{};  // opacity of the skydip reduced last, its sidereal time and Julian date
    double stoftaul{};
    double jdoftaul{};
    std::int32_t ntau225{};  // 225 GHz opacity table
    std::int32_t dimtau225{};
    std::vector<double> tau225mjd{};
    std::vector<float> tau225{};
    std::vector<float> tau225sigma{};
    std::vector<float> tau225fit{};
};
extern karven_weatherpar_t karven_weatherpar;
