#pragma once
// atm::Humidity: stored unit percent.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct HumidityUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = false;
};
using Humidity = Quantity<HumidityUnits>;

} // namespace atm
