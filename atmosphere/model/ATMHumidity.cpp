#include "atmosphere/model/ATMHumidity.h"

namespace atm {

double HumidityUnits::in(double v, std::string_view u) {
    (void)u;
    return v;
}

double HumidityUnits::out(double v, std::string_view u) {
    (void)u;
    return v;
}

} // namespace atm
