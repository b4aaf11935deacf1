#include "karven/coordinates/position_messages.h"

#include <string>

#include "karven/coordinates/epochs.h"
#include "karven/core/message.h"
#include "system/format.h"

// The line: the prefix, the label of the system (equatorial systems in hours
// of right ascension), longitude and latitude as whole units, minutes and
// seconds, and the position angle in degrees. A centre outside the ranges
// (an unset centre holds the blanking value) gives "Centre POSITION not
// set" after the prefix. The declared length of the caller's label field
// plays no part: label_length characters of it are used, blank-padded.
namespace {

std::string prefix_of(std::string_view label, int length) {
    if (length < 1) return {};
    std::string p(label.substr(0, std::min(label.size(), static_cast<std::size_t>(length))));
    p.resize(static_cast<std::size_t>(length), ' ');
    return p;
}

void centre_line(const std::string &prefix, int system, double lon, double lat, double pa) {
    const bool equatorial = system == 1 || (system >= 3 && system <= 5);
    const char *label = "(x,y) = (";
    switch (system) {
    case 0: label = "(lII,bII) = ("; break;
    case 1: case 3: case 4: case 5: label = "(R.A.,Dec.) = ("; break;
    case 2: label = "(lI,bI) = ("; break;
    case 6: label = "(Az,El) = ("; break;
    default: break;
    }
    if (equatorial) lon /= 15.0;
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    double s1 = 0.0, s2 = 0.0;
    midecompangd(lon, d1, m1, s1);
    midecompangd(lat, d2, m2, s2);
    const std::string first = prefix + label;
    const char *format = equatorial ? "(A,I2,I3,F8.4,A,I4,I3,F7.3,A,F15.10)" : "(A,I4,I4,F7.3,A,I4,I4,F7.3,A,F15.10)";
    mimessage3(zfmt_string(format, {first, d1, m1, s1, ",", d2, m2, s2, ") PA", pa}));
}

} // namespace

void micntrmesd(std::string_view label, int label_length, int system_code, double longitude, double latitude,
                double position_angle, int /*label_declared_length*/) {
    const std::string prefix = prefix_of(label, label_length);
    if (longitude < -360.0 || longitude > 360.0 || latitude < -90.0 || latitude > 90.0) {
        mimessage3(prefix + "Centre POSITION not set");
        return;
    }
    centre_line(prefix, system_code, longitude, latitude, position_angle);
}

void micntrmesr(std::string_view label, int label_length, int system_code, double longitude, double latitude,
                double position_angle, int /*label_declared_length*/) {
    constexpr double pi = 3.141592653589793;
    constexpr double degrees = 57.29577951308232;
    const std::string prefix = prefix_of(label, label_length);
    if (longitude < -2.0 * pi || longitude > 2.0 * pi || latitude < -pi / 2.0 || latitude > pi / 2.0) {
        mimessage3(prefix + "Centre POSITION not set");
        return;
    }
    centre_line(prefix, system_code, longitude * degrees, latitude * degrees, position_angle * degrees);
}
