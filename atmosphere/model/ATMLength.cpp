#include "atmosphere/model/ATMLength.h"

namespace atm {

double LengthUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"km", "KM"})) return v * 1000.0;
    if (unit_is(u, {"m", "M"})) return v;
    if (unit_is(u, {"mm", "MM"})) return v * 0.001;
    if (unit_is(u, {"micron", "MICRON"})) return v * 1e-6;
    if (unit_is(u, {"nm", "NM"})) return v * 1e-9;
    return v;
}

double LengthUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"km", "KM"})) return v * 0.001;
    if (unit_is(u, {"m", "M"})) return v;
    if (unit_is(u, {"mm", "MM"})) return v * 1000.0;
    if (unit_is(u, {"micron", "MICRON"})) return v * 1e6;
    if (unit_is(u, {"nm", "NM"})) return v * 1e9;
    return v;
}

} // namespace atm
