#include "karven/core/system_matrices.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "karven/coordinates/system_codes.h"
#include "karven/core/fields.h"
#include "karven/core/message.h"
#include "karven/core/numerics/direction.h"
#include "karven/core/rec_eqtogal.h"

namespace {

// Element (i, j), 1-based.
double at(const karven_mat3 &m, int i, int j) { return m[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)]; }
double &at(karven_mat3 &m, int i, int j) { return m[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)]; }

// e * stored, with stored holding the transposed rotation.
karven_mat3 times(const karven_mat3 &e, const karven_mat3 &stored) {
    karven_mat3 r{};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += at(e, i, k) * at(stored, k, j);
            at(r, i, j) = s;
        }
    return r;
}

void unknown_system(int system, std::int32_t &error) {
    char text[64];
    std::snprintf(text, sizeof text, "getDirMats: Unknown system #%3d", system);
    mimessage3(text);
    error = 1;
}

} // namespace

void migetsystnam(int system, std::span<char> name, std::int32_t &error) {
    static constexpr const char *names[] = {"GALACTIC  ", "EQUATORIAL", "OLD_GAL.  ", "EQUATORIAL",
                                            "EQUATORIAL", "EQUATORIAL", "HORIZONTAL", "CARTESIAN "};
    if (system < 0 || system == 8) {
        mimessage3("getSystNam: Unknown system number: " + std::to_string(system) + " !");
        error = 1;
        return;
    }
    karven_fill(name, system <= 7 ? names[system] : "UNKNOWN   ");
}

void migetsyst1(int &system_class, int system) {
    if (system == 0 || system == 2) system_class = 0;
    else if (system == 1 || (system >= 3 && system <= 5)) system_class = 1;
    else system_class = 2;
}

void migetnrsys(double &position_angle, int system, int kind, int &code) {
    if (kind == 1) {
        if (std::fabs(position_angle) > 1e-35) mimessage3("getNrSys: ROTATION of absolute co-ordinate systems not allowed");
        code = system;
        position_angle = 0.0;
        return;
    }
    code = minrsyst(system, position_angle);
}

void migetgaliidirmat(const karven_mat3 &equatorial, karven_mat3 &galactic2) {
    galactic2 = times(equatorial, karven_eqtogal.eq50togalii);
}

void migetdirmats(int system, const karven_mat3 &equatorial, karven_mat3 &galactic2, karven_mat3 &galactic1,
                  karven_mat3 &current, std::int32_t &error) {
    const karven_mat3 g2 = times(equatorial, karven_eqtogal.eq50togalii);
    const karven_mat3 g1 = times(equatorial, karven_eqtogal.eq50togali);
    galactic2 = g2;
    galactic1 = g1;
    switch (system) {
    case 0: current = g2; break;
    case 1: case 3: case 4: case 6: current = equatorial; break;
    case 2: current = g1; break;
    default: unknown_system(system, error);
    }
}

void migetdirmats2(int system, const karven_mat3 &equatorial, karven_mat3 &galactic2, karven_mat3 &current,
                   std::int32_t &error) {
    const karven_mat3 g2 = times(equatorial, karven_eqtogal.eq50togalii);
    galactic2 = g2;
    switch (system) {
    case 0: current = g2; break;
    case 1: case 3: case 4: case 6: current = equatorial; break;
    default: unknown_system(system, error);
    }
}

void migetretmat(const karven_mat3 &a, const karven_mat3 &b, karven_mat3 &c) {
    karven_mat3 r{};
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += at(b, j, k) * at(a, i, k);
            at(r, j, i) = s;
        }
    c = r;
}

void migetproj5d(const karven_mat3 &matrix, double &longitude, double &latitude) {
    const double row1[3] = {at(matrix, 1, 1), at(matrix, 1, 2), at(matrix, 1, 3)};
    midirangd(std::span<const double, 3>(row1), longitude, latitude);
}
