#include "karven/core/numerics/direction.h"

#include <cmath>
#include <iostream>

#include "karven/coordinates/position_messages.h"
#include "karven/core/message.h"
#include "system/format.h"

void midirangd(std::span<const double, 3> v, double &longitude, double &latitude) {
    constexpr double degrees = 57.29577951308232;
    const double s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (s >= 0.999999995 || std::isnan(s)) {
        double l = std::atan2(v[1], v[0]);
        if (l < 0.0) l += 2.0 * M_PI;
        longitude = l * degrees;
        latitude = std::atan2(v[2], std::sqrt(v[0] * v[0] + v[1] * v[1])) * degrees;
        return;
    }
    mimessage3("dirAngD: ERROR ! DIR-vector not set");
    std::cout << zfmt_string("*", {v[0], v[1], v[2]}) << '\n';
    micntrmesd("dirangd:          ", 18, 11, longitude, latitude, 0.0, 18);
    longitude = 0.0;
    latitude = 0.0;
}
