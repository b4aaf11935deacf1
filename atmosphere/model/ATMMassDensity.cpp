#include "atmosphere/model/ATMMassDensity.h"

namespace atm {

double MassDensityUnits::in(double v, std::string_view u) {
    if (unit_is(u, {"gcm**-3", "g cm**-3", "GCM**-3", "G CM**-3"})) return v * 1000.0;
    if (unit_is(u, {"gm**-3", "g m**-3", "GM**-3", "G M**-3"})) return v * 0.001;
    return v;
}

double MassDensityUnits::out(double v, std::string_view u) {
    if (unit_is(u, {"gcm**-3", "g cm**-3", "GCM**-3", "G CM**-3"})) return v * 0.001;
    if (unit_is(u, {"gm**-3", "g m**-3", "GM**-3", "G M**-3"})) return v * 1000.0;
    return v;
}

} // namespace atm
