#include "atmosphere/model/ATMPercent.h"

namespace atm {

double PercentUnits::in(double v, std::string_view u) {
    if (u == "%") return v / 100.0;
    return v;
}

double PercentUnits::out(double v, std::string_view u) {
    if (u == "%") return v * 100.0;
    return v;
}

} // namespace atm
