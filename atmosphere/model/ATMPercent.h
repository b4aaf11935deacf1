#pragma once
// atm::Percent: stored unit fraction (1 stands for 100 %).
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct PercentUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using Percent = Quantity<PercentUnits>;

} // namespace atm
