#pragma once
// atm::Temperature: stored unit kelvin.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct TemperatureUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using Temperature = Quantity<TemperatureUnits>;

} // namespace atm
