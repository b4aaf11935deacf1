#include "atmosphere/model/ATMFrequency.h"

namespace atm {

double FrequencyUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"THz", "THZ"})) return v * 1e12;
    if (unit_is(u, {"GHz", "GHZ", "ghz"})) return v * 1e9;
    if (unit_is(u, {"MHz", "MHZ", "mhz"})) return v * 1e6;
    if (unit_is(u, {"kHz", "KHZ", "khz"})) return v * 1000.0;
    return v;
}

double FrequencyUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"THz", "THZ"})) return v * 1e-12;
    if (unit_is(u, {"GHz", "GHZ", "ghz"})) return v * 1e-9;
    if (unit_is(u, {"MHz", "MHZ", "mhz"})) return v * 1e-6;
    if (unit_is(u, {"kHz", "KHZ", "khz"})) return v * 0.001;
    return v;
}

} // namespace atm
