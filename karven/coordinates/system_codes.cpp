#include "karven/coordinates/system_codes.h"

#include <cmath>

int minrsyst(int system, double &position_angle) {
    if (std::fabs(position_angle) < 1e-35) {
        position_angle = 0.0;
        return system + 10;
    }
    return system + 20;
}
