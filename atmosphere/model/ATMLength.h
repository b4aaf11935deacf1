#pragma once
// atm::Length: stored unit metre.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct LengthUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = true;
};
using Length = Quantity<LengthUnits>;

} // namespace atm
