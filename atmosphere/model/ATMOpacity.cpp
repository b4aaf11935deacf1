#include "atmosphere/model/ATMOpacity.h"

namespace atm {

double OpacityUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"db", "DB"})) return v / 4.34294482;
    return v;
}

double OpacityUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"db", "DB"})) return v * 4.34294482;
    return v;
}

} // namespace atm
