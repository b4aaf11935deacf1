#include "atmosphere/model/ATMInverseLength.h"

namespace atm {

double InverseLengthUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"km-1", "KM-1"})) return v * 0.001;
    if (unit_is(u, {"m-1", "M-1"})) return v;
    if (unit_is(u, {"mm-1", "MM-1"})) return v * 1000.0;
    if (unit_is(u, {"micron-1", "MICRON-1"})) return v * 1e6;
    if (unit_is(u, {"nm-1", "NM-1"})) return v * 1e9;
    return v;
}

double InverseLengthUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"km-1", "KM-1"})) return v * 1000.0;
    if (unit_is(u, {"m-1", "M-1"})) return v;
    if (unit_is(u, {"mm-1", "MM-1"})) return v * 0.001;
    if (unit_is(u, {"micron-1", "MICRON-1"})) return v * 1e-6;
    if (unit_is(u, {"nm-1", "NM-1"})) return v * 1e-9;
    return v;
}

} // namespace atm
