#include "atmosphere/model/ATMPressure.h"

namespace atm {

double PressureUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"Pa", "PA"})) return v;
    if (unit_is(u, {"hPa", "HPA"})) return v * 100.0;
    if (unit_is(u, {"bar", "BAR"})) return v * 100000.0;
    if (unit_is(u, {"mb", "MB"})) return v * 100.0;
    if (unit_is(u, {"mbar", "MBAR"})) return v * 100.0;
    if (unit_is(u, {"atm", "ATM"})) return v * 101325.0;
    return v;
}

double PressureUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"Pa", "PA"})) return v;
    if (unit_is(u, {"hPa", "HPA", "hpa"})) return v * 0.01;
    if (unit_is(u, {"bar", "BAR"})) return v * 1e-5;
    if (unit_is(u, {"mb", "MB"})) return v * 0.01;
    if (unit_is(u, {"mbar", "MBAR"})) return v * 0.01;
    if (unit_is(u, {"atm", "ATM"})) return v / 101325.0;
    return v;
}

} // namespace atm
