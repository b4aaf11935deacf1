#include "karven/core/direction_matrices.h"

#include <cmath>
#include <string_view>

#include "karven/core/message.h"
#include "karven/core/rec_setupepoch.h"
#include "system/format.h"

namespace {

constexpr double degree = 0.017453292519943295;

// The matrix D = Rx(p) Ry(b) Rz(-l) S of a centre, built as its transpose M
// (start: S transposed, whose columns are the rows of S), turned by the
// longitude and latitude from code 10 and by the angle from code 20.
void direction_matrix(const double (&rows)[9], int code, karven_mat3 &matrix, double l, double b, double p) {
    double m[3][3];  // m[i][j] = M(i + 1, j + 1)
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = rows[3 * j + i];
    if (code >= 10) {
        const double cl = std::cos(l), sl = std::sin(l), cb = std::cos(b), sb = std::sin(b);
        for (auto &r : m) {
            const double a = cl * r[0] + sl * r[1];
            r[1] = cl * r[1] - sl * r[0];
            r[0] = a;
            const double c = cb * r[0] + sb * r[2];
            r[2] = cb * r[2] - sb * r[0];
            r[0] = c;
        }
    }
    if (code >= 20 && std::fabs(p) > 1e-35) {
        const double cp = std::cos(p), sp = std::sin(p);
        for (auto &r : m) {
            const double a = cp * r[1] - sp * r[2];
            r[2] = sp * r[1] + cp * r[2];
            r[1] = a;
        }
    }
    // D = M transposed: D(i, j) = M(j, i), stored at matrix[j - 1][i - 1].
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) matrix[j][i] = m[j][i];
}

void projection_matrix(std::string_view prefix, double unit, int code, karven_mat3 &matrix, double l, double b,
                       double p, int &flag) {
    if (code > 27 || code < 0) {
        mimessage3(zfmt_string("(A,A,I4)", {prefix, " Wrong code:", code}));
        flag = 1;
        return;
    }
    int base = code < 10 ? code : code % 10;
    if (base == 6) {
        mimessage3(std::string(prefix) + " HORIZONTAL system -> handle as equatorial");
        base = 1;
    }
    if (base == 7) {
        mimessage3(std::string(prefix) + " CARTESIAN system does not have any defined rotation");
        flag = 3;
        return;
    }
    if (base >= 8) {
        mimessage3(zfmt_string("(A,A,I4)", {prefix, " Unknown system:", base}));
        flag = 4;
        return;
    }
    if (flag != 0) return;
    if (base >= 3) base = 1;
    direction_matrix(karven_system_matrices[base], code, matrix, l * unit, b * unit, p * unit);
}

} // namespace

void miseteqprodirmd(int code, karven_mat3 &matrix, double longitude, double latitude, double angle, int &flag) {
    projection_matrix("setEqProDirMD:", degree, code, matrix, longitude, latitude, angle, flag);
}

void miseteqprodirmr(int code, karven_mat3 &matrix, double longitude, double latitude, double angle, int &flag) {
    projection_matrix("setEqProDirMR:", 1.0, code, matrix, longitude, latitude, angle, flag);
}

void misetdirmatd(int code, karven_mat3 &matrix, double longitude, double latitude, double angle) {
    direction_matrix(karven_system_matrices[1], code, matrix, longitude * degree, latitude * degree, angle * degree);
}

void misetdirmatr(int code, karven_mat3 &matrix, double longitude, double latitude, double angle) {
    direction_matrix(karven_system_matrices[1], code, matrix, longitude, latitude, angle);
}

void misetupep(double first_epoch, double second_epoch) {
    constexpr double pi = 3.141592653589793;
    constexpr double arcsec = 4.848136811e-06;
    const double t = (first_epoch - second_epoch) / 100.0;
    const double T = (second_epoch - 1900.0) / 100.0;
    const double zeta = (2304.25 + 1.396 * T) * t + 0.302 * t * t + 0.018 * t * t * t;
    const double z = zeta + 0.791 * t * t;
    const double theta = (2004.682 - 0.853 * T) * t - 0.426 * t * t - 0.042 * t * t * t;
    auto &e = setupepoch;
    e.precm = (zeta + z) * arcsec;
    e.precn = theta * arcsec;
    const double days = (first_epoch - std::trunc(first_epoch)) * 365.2421988;
    const double sun = (278.5 + 0.985647 * days) * pi / 180.0;
    e.sinsunl = std::sin(sun);
    const double node = (259.183275 - 1934.142 * (T + t)) * pi / 180.0;
    e.dpsi = -8.3597e-05 * std::sin(node);
    e.deps = 4.4678e-05 * std::cos(node);
    e.coblcosl = 0.91745051 * std::cos(sun);
    e.soblcosl = 0.39784993 * std::cos(sun);
    e.sobldpsi = 0.39784993 * e.dpsi;
}
