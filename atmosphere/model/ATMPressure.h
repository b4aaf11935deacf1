#pragma once
// atm::Pressure: stored unit pascal.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct PressureUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using Pressure = Quantity<PressureUnits>;

} // namespace atm
