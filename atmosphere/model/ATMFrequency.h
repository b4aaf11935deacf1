#pragma once
// atm::Frequency: stored unit hertz.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct FrequencyUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = true;
};
using Frequency = Quantity<FrequencyUnits>;

} // namespace atm
