#pragma once
// atm::InverseLength: stored unit per metre.
#include "atmosphere/model/ATMQuantity.h"

namespace atm {

struct InverseLengthUnits {
    static double in(double v, std::string_view u);
    static double out(double v, std::string_view u);
    static constexpr bool class_level = true;
};
using InverseLength = Quantity<InverseLengthUnits>;

} // namespace atm
