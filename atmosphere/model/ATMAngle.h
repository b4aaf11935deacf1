#pragma once
// atm::Angle: stored unit radian.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct AngleUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using Angle = Quantity<AngleUnits>;

} // namespace atm
