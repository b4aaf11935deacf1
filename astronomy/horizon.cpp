#include "astronomy/horizon.h"

#include <cmath>
#include <tuple>

#include "astronomy/ephemeris.h"
#include "astronomy/state.h"
#include "imageio/wcs/wcs_coordinates.h"
#include "system/math/matrix.h"

ast_horizon_record ast_horizon;

namespace {
constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;
constexpr double eight_pi = 25.132741228718345;
constexpr double deg = 0.017453292519943295;
// Ephemeris kind of bodies 1..9: the Moon, the Sun, the planets.
int kind_of(int body) { return body == 1 ? 1 : body == 2 ? 2 : 3; }
} // namespace

double sun_distance(const double x[3]) {
    const auto &s = ast_stelo.xsun_2;
    const double dot = x[0] * s[0] + x[1] * s[1] + x[2] * s[2];
    const double norms = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) *
                         std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    return std::acos(dot / norms) * 57.29577951308232;
}

void rise_set(double ra, double dec, double sin_level, double &rise, double &set) {
    const double phi = ast_stelo.lonlat[1] * deg;
    const double a = std::sin(dec) * std::sin(phi);
    const double b = std::cos(dec) * std::cos(phi);
    const double c = (sin_level - a) / b;
    if (c <= -1.0) {
        rise = -pi;
        set = 3.0 * pi;
    } else if (c >= 1.0) {
        rise = 3.0 * pi;
        set = -pi;
    } else {
        const double h = std::acos(c);
        rise = std::fmod(ra - h + eight_pi, two_pi);
        set = std::fmod(ra + h + eight_pi, two_pi);
    }
}

void eq_planet(int body, double s[3], bool &error) {
    auto &st = ast_stelo;
    st.ra_old = st.ra;
    st.dec_old = st.dec;
    ephsta(kind_of(body), body, error);
    if (error) return;
    eph_vectors v{};
    ephvec(st.jnow_tdt, 1, v, error);
    if (error) return;
    double x[3], u[3];
    matvec(v[0].data(), &st.trfm_20[0][0], x);
    matvec(v[1].data(), &st.trfm_20[0][0], u);
    const double tau = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) / 299792.458;
    for (int i = 0; i < 3; ++i) x[i] -= tau * u[i];
    s[2] = sun_distance(x);
    double t23[9], eq[3];
    transp(&st.trfm_23[0][0], t23);
    matvec(x, t23, eq);
    double angles[2];
    spher(eq, angles);
    s[0] = angles[0];
    s[1] = angles[1];
    st.ra = s[0];
    st.dec = s[1];
}

void sunrise(bool &error) {
    auto &st = ast_stelo;
    const auto saved = std::make_tuple(st.ra, st.dec, st.ra_old, st.dec_old, st.azimuth, st.elevation,
                                       st.azimuth_old, st.elevation_old, st.parallactic_angle, st.s_1);
    // The positions of the previous call stay when the ephemeris fails.
    static double sun[3] = {}, moon[3] = {};
    eq_planet(2, sun, error);
    for (int k = 0; k < 4; ++k)
        rise_set(sun[0], sun[1], std::sin(-6.0 * k * deg), ast_horizon.sunriz[static_cast<std::size_t>(k)],
                 ast_horizon.sunset[static_cast<std::size_t>(k)]);
    eq_planet(1, moon, error);
    const double e = moon[2] * deg;
    ast_horizon.moonphse = (std::cos(pi - e) + 1.0) * 0.5 * 100.0;
    ast_horizon.moonmag =
        2.5 * (0.49714987269413385 - std::log10((1.0000009536743164 - std::cos(e)) * pi / 2.0)) - 12.699999809265137;
    std::tie(st.ra, st.dec, st.ra_old, st.dec_old, st.azimuth, st.elevation, st.azimuth_old, st.elevation_old,
             st.parallactic_angle, st.s_1) = saved;
}
