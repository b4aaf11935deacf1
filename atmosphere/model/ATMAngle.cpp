#include "atmosphere/model/ATMAngle.h"

namespace atm {

double AngleUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"Rad", "RAD", "rad"})) return v;
    if (unit_is(u, {"deg", "DEG"})) return v / 360.0 * 6.2831852;
    return v;
}

double AngleUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"Rad", "RAD", "rad"})) return v;
    if (unit_is(u, {"deg", "DEG"})) return v / 6.2831852 * 360.0;
    return v;
}

} // namespace atm
