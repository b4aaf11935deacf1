#include "atmosphere/model/ATMNumberDensity.h"

namespace atm {

double NumberDensityUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"cm**-3", "CM**-3"})) return v * 1e6;
    return v;
}

double NumberDensityUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"cm**-3", "CM**-3"})) return v * 1e-6;
    return v;
}

} // namespace atm
