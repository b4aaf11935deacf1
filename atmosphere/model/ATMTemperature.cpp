#include "atmosphere/model/ATMTemperature.h"

namespace atm {

double TemperatureUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"mK", "mk"})) return v * 0.001;
    if (unit_is(u, {"K", "k"})) return v;
    if (unit_is(u, {"C", "c"})) return v + 273.16;
    return v;
}

double TemperatureUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"mK"})) return v * 1000.0;
    if (unit_is(u, {"K"})) return v;
    if (unit_is(u, {"C", "c"})) return v - 273.16;
    return v;
}

} // namespace atm
