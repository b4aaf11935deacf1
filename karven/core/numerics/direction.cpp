#include "karven/core/numerics/direction.h"

#include <bit>
#include <cmath>
#include <string_view>

#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/system_codes.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/message.h"
#include "karven/core/report.h"

namespace {

constexpr double to_radians = 0.017453292519943295;
constexpr double to_degrees = 57.29577951308232;
constexpr double full_turn = 6.283185307179586;

// One algorithm for the two units of the angle routines.
struct angle_unit {
    double from_radians;  // factor applied to the angles computed in radians
    std::string_view message;
    std::string_view label;  // padded to 18 characters
    void (*show_centre)(std::string_view, int, int, double, double, double, int);
};

constexpr angle_unit degrees_unit{to_degrees, "dirAngD: ERROR ! DIR-vector not set", "dirangd:          ", micntrmesd};
constexpr angle_unit radians_unit{1.0, "dirAngR: ERROR ! DIR-vector not set", "dirangr:          ", micntrmesr};

void direction_angles(std::span<const double, 3> v, double &longitude, double &latitude, const angle_unit &unit) {
    const double s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (s >= 0.999999995 || std::isnan(s)) {
        double l = std::atan2(v[1], v[0]);
        if (l < 0.0) l += full_turn;
        longitude = l * unit.from_radians;
        latitude = std::atan2(v[2], std::sqrt(v[0] * v[0] + v[1] * v[1])) * unit.from_radians;
        return;
    }
    mimessage3(unit.message);
    karven_terminal_line("*", {v[0], v[1], v[2]});
    unit.show_centre(unit.label, 18, 11, longitude, latitude, 0.0, 18);
    longitude = 0.0;
    latitude = 0.0;
}

void direction_vector(double l, double b, std::span<double, 3> v) {
    const double cb = std::cos(b);
    v[0] = cb * std::cos(l);
    v[1] = cb * std::sin(l);
    v[2] = std::sin(b);
}

template <class T> T dot(std::span<const T> a, std::span<const T> b, std::int64_t n) {
    T sum = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const T term = a[static_cast<std::size_t>(i)] * b[static_cast<std::size_t>(i)];
        sum = static_cast<T>(sum + term);
    }
    return sum;
}

double det3(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9) {
    return a1 * (a5 * a9 - a6 * a8) - a2 * (a4 * a9 - a6 * a7) + a3 * (a4 * a8 - a5 * a7);
}

}  // namespace

void midirvecd(double longitude, double latitude, std::span<double, 3> v) {
    direction_vector(longitude * to_radians, latitude * to_radians, v);
}

void midirvecr(double longitude, double latitude, std::span<double, 3> v) { direction_vector(longitude, latitude, v); }

void midirangd(std::span<const double, 3> v, double &longitude, double &latitude) {
    direction_angles(v, longitude, latitude, degrees_unit);
}

void midirangr(std::span<const double, 3> v, double &longitude, double &latitude) {
    direction_angles(v, longitude, latitude, radians_unit);
}

void mcvecmat(std::span<const double> a, std::span<const double> x, std::span<double> y, int n) {
    if (n == 0) {
        mimessage3("VECMAT: Dimension = 0 !");
        return;
    }
    const auto m = static_cast<std::size_t>(n < 0 ? -n : n);
    for (std::size_t i = 0; i < m; ++i) {
        double s = 0.0;
        if (n > 0)
            for (std::size_t j = 0; j < m; ++j) s += a[i * m + j] * x[j];
        else
            for (std::size_t j = 0; j < m; ++j) s += a[j * m + i] * x[j];
        y[i] = s;
    }
}

void mcvecmat(const karven_mat3 &a, std::span<const double, 3> x, std::span<double, 3> y, int n) {
    const auto flat = std::bit_cast<std::array<double, 9>>(a);
    mcvecmat(std::span<const double>(flat), x, y, n);
}

float midot4(std::span<const float> a, std::span<const float> b, std::int64_t n) { return dot(a, b, n); }

double midot8(std::span<const double> a, std::span<const double> b, std::int64_t n) { return dot(a, b, n); }

void midet3(std::span<const double, 9> a, double &det) {
    det = det3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
}

void midet4(std::span<const double, 16> a, double &det) {
    // Expansion along the first row of the 4 x 4 array read row after row.
    auto at = [&](int r, int c) { return a[static_cast<std::size_t>(4 * r + c)]; };
    auto minor = [&](int skip) {
        double m[9];
        int k = 0;
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (c != skip) m[k++] = at(r, c);
        return det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    };
    det = at(0, 0) * minor(0) - at(0, 1) * minor(1) + at(0, 2) * minor(2) - at(0, 3) * minor(3);
}

void mideltacntr(double l, double b, double l0, double b0, double &dl, double &db) {
    const double d = l - l0;
    const double sd = std::sin(d), cd = std::cos(d);
    const double sb = std::sin(b), cb = std::cos(b);
    const double sb0 = std::sin(b0), cb0 = std::cos(b0);
    dl = std::atan2(sd * cb, cd * cb * cb0 + sb * sb0);
    db = std::asin(sb * cb0 - cd * cb * sb0);
}

void micompangd(double degrees, double minutes, double seconds, double &angle, int &flag) {
    const double s = std::fabs(degrees) * 3600.0 + std::fabs(minutes) * 60.0 + std::fabs(seconds);
    if (s <= 1296000.0) {
        angle = s / 3600.0;
        if (degrees < 0.0 || minutes < 0.0 || seconds < 0.0) angle = -angle;
        return;
    }
    mimessage3("compAngD: Angles only ge.-360 and le.360 degs !");
    flag = 1;
}

void micoor(std::span<double> c, std::int64_t n, double reference, double value, double increment, int &flag) {
    const auto size = static_cast<std::int64_t>(c.size());
    if (size < n) {
        mimessage3("coor: Buffer for grid coordinates too small");
        karven_terminal_line("*", {"     Available:", size, ", required:", n});
        flag = 1;
        return;
    }
    const bool unit = std::fabs(increment - 1.0) < 1.0e-35;
    for (std::int64_t i = 1; i <= n; ++i) {
        const double steps = static_cast<double>(i) - reference;
        c[static_cast<std::size_t>(i - 1)] = unit ? value + steps : value + increment * steps;
    }
}

void misetproj2(karven_mat3 &matrix, double l0, double b0, double &angle, int system, int kind, int &flag) {
    int code = system;
    if (kind == 1) {
        if (std::fabs(angle) > 1.0e-35) {
            mimessage3("setProj2: ROTATION of absolute co-ordinate systems not allowed");
            flag = 1;
            return;
        }
        angle = 0.0;
    } else {
        code = minrsyst(system, angle);
    }
    miseteqprodirmd(code, matrix, l0, b0, angle, flag);
}
