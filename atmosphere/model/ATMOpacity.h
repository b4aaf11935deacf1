#pragma once
// atm::Opacity: stored unit neper (optical depth).
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct OpacityUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = true;
};
using Opacity = Quantity<OpacityUnits>;

} // namespace atm
