#pragma once
// atm::NumberDensity: stored unit per cubic metre.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct NumberDensityUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using NumberDensity = Quantity<NumberDensityUnits>;

} // namespace atm
