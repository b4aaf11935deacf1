#pragma once
// atm::MassDensity: stored unit kilogram per cubic metre.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct MassDensityUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using MassDensity = Quantity<MassDensityUnits>;

} // namespace atm
