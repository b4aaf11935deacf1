#include "karven/calibration/sphere_offsets.h"

#include <array>

#include "karven/core/numerics/direction.h"

namespace {

using vector_of = void (*)(double, double, std::span<double, 3>);
using angles_of = void (*)(std::span<const double, 3>, double &, double &);

struct unit {
    vector_of vector;
    angles_of angles;
    double half_turn;
};
constexpr unit degrees{midirvecd, midirangd, 180.0};
constexpr unit radians{midirvecr, midirangr, 3.141592653589793};

// order 3: the transposed product M^T v; order -3: M v.
void turn(const karven_mat3 &m, double a, double b, double &c, double &d, int order, const unit &u) {
    std::array<double, 3> v{}, w{};
    u.vector(a, b, v);
    mcvecmat(m, v, w, order);
    u.angles(w, c, d);
}

void to_offsets(const karven_mat3 &m, double longitude, double latitude, double &x, double &y, const unit &u) {
    turn(m, longitude, latitude, x, y, -3, u);
    if (x > u.half_turn) x -= 2.0 * u.half_turn;
}

}  // namespace

void miofftoabsd(const karven_mat3 &matrix, double x, double y, double &longitude, double &latitude) {
    turn(matrix, x, y, longitude, latitude, 3, degrees);
}

void miofftoabsr(const karven_mat3 &matrix, double x, double y, double &longitude, double &latitude) {
    turn(matrix, x, y, longitude, latitude, 3, radians);
}

void miabstooffd(const karven_mat3 &matrix, double longitude, double latitude, double &x, double &y) {
    to_offsets(matrix, longitude, latitude, x, y, degrees);
}

void miabstooffr(const karven_mat3 &matrix, double longitude, double latitude, double &x, double &y) {
    to_offsets(matrix, longitude, latitude, x, y, radians);
}
