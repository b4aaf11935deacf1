// The time state of the astronomy package and STELO\TIME.
#include <cmath>

#include "astronomy/ephemeris.h"
#include "astronomy/handlers.h"
#include "astronomy/horizon.h"
#include "astronomy/package.h"
#include "astronomy/state.h"
#include "astronomy/time.h"
#include "astronomy/time_state.h"
#include "imageio/wcs/wcs_coordinates.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/program_variables.h"
#include "system/math/matrix.h"
#include "system/message.h"

namespace {
constexpr double deg = 0.017453292519943295;
constexpr double two_pi = 6.283185307179586;
constexpr double pi = 3.141592653589793;

double sunrise_ut = 0.0, sunset_ut = 0.0;
bool sun_variables = false;

void precession_matrix(double from, double to, ast_matrix &m) {
    double a[6];
    qprec(from, to, a);
    eulmat(a[4], a[3], -a[5] - a[4], &m[0][0]);
}

// Unit vector of the approximate Sun n days after J2000, and g (degrees).
void approximate_sun(double n, double x[3], double &g) {
    const double l = std::fmod(280.46 + 0.9856473803520203 * n + 36000.0, 360.0);
    g = std::fmod(357.528 + 0.9856002926826477 * n + 36000.0, 360.0);
    const double lambda =
        (l + 1.9149999618530273 * std::sin(g * deg) + 0.019999999552965164 * std::sin(2.0 * g * deg)) * deg;
    const double angles[2] = {lambda, 0.0};
    rect(angles, x);
}

void set_vector(ast_vector &v, const double x[3]) { v = {x[0], x[1], x[2]}; }
} // namespace

void do_stelo_time(double jutc, double dut1, double dtdt, bool &error) {
    auto &s = ast_stelo;
    s.jnow_utc = jutc;
    s.jnow_ut1 = jutc + dut1 / 86400.0;
    s.jnow_tdt = jutc + dtdt / 86400.0;
    s.d_ut1 = dut1;
    s.d_tdt = dtdt;

    ast_matrix m1{}, m2{}, m3{}, m1p{};
    precession_matrix(2451545.0, s.jnow_utc, m1);
    const double eps = oblimo(s.jnow_utc);
    double dpsi = 0.0, deps = 0.0;
    nuta(s.jnow_utc, dpsi, deps);
    eulmat(-dpsi, 0.0, 0.0, &m2[0][0]);
    mulmat(&m1[0][0], &m2[0][0], &m3[0][0]);
    eulmat(0.0, -(eps + deps), 0.0, &m1p[0][0]);
    mulmat(&m3[0][0], &m1p[0][0], &s.trfm_30[0][0]);

    s.lst = tsmg(s.jnow_ut1) + dpsi * std::cos(eps + deps) + s.lonlat[0] * deg;
    if (s.lst < 0.0) s.lst += two_pi;
    else if (s.lst >= two_pi) s.lst -= two_pi;
    const double cl = std::cos(s.lst), sl = std::sin(s.lst);
    s.trfm_43 = {{{cl, -sl, 0.0}, {sl, cl, 0.0}, {0.0, 0.0, 1.0}}}; // columns of rows (c s 0), (-s c 0), (0 0 1)

    ast_matrix t24{};
    eulmat(pi / 2.0, pi / 2.0 - s.lonlat[1] * deg, -pi / 2.0, &t24[0][0]);
    mulmat(&s.trfm_43[0][0], &t24[0][0], &s.trfm_23[0][0]);
    mulmat(&s.trfm_30[0][0], &s.trfm_23[0][0], &s.trfm_20[0][0]);

    // The approximate Sun, and the Earth's motion derived from it.
    const double n = s.jnow_tdt - 2451545.0;
    double x[3], v[3], g = 0.0, g1 = 0.0;
    approximate_sun(n, x, g);
    approximate_sun(n + 1.0, v, g1);
    const double r = (1.00014 - 0.01671 * std::cos(g * deg) - 0.00014 * std::cos(2.0 * g * deg)) * 149597870.0;
    for (int i = 0; i < 3; ++i) {
        v[i] = (v[i] - x[i]) / 86400.0 * r;
        x[i] *= r;
    }
    precession_matrix(s.jnow_tdt, 2451545.0, s.trfm_05);
    double y[3];
    matvec(x, &s.trfm_05[0][0], y);
    set_vector(s.xsun_0, y);
    set_vector(s.xg_0, y);
    matvec(v, &s.trfm_05[0][0], y);
    set_vector(s.vg_0, y);

    // The ephemeris, where it can answer.
    error = false;
    eph_vectors e{};
    bool failed = false;
    ephsta(0, 0, failed);
    if (!failed) ephvec(s.jnow_tdt, 1, e, failed);
    if (failed) {
        stelo_message(seve.w, "STELO_TIME", "Using approximate Earth motion");
    } else {
        s.xg_0 = e[0];
        s.vg_0 = e[1];
    }
    failed = false;
    ephsta(2, 0, failed);
    if (!failed) ephvec(s.jnow_tdt, 1, e, failed);
    if (failed) stelo_message(seve.w, "STELO_TIME", "Using approximate Sun position");
    else s.xsun_0 = e[0];

    matvec(s.xsun_0.data(), &s.trfm_20[0][0], y);
    set_vector(s.xsun_2, y);
    s.nsplot = 0;
    sunrise(error);

    const double day = s.jnow_utc + 0.5 - std::trunc(s.jnow_utc + 0.5);
    sunrise_ut = ((ast_horizon.sunriz[0] - s.lst) / two_pi + day) * 24.0;
    sunset_ut = ((ast_horizon.sunset[0] - s.lst) / two_pi + day) * 24.0;
    if (!sun_variables) {
        bool failed_definition = false;
        zib_def_dble("SUNRISE", sunrise_ut, 1, 1, true, failed_definition);
        zib_def_dble("SUNSET", sunset_ut, 1, 1, true, failed_definition);
        sun_variables = !failed_definition;
    }
}

void stelo_time(const std::string &line, bool &error) {
    error = false;
    ast_date date{};
    if (zib_narg(0) >= 1) {
        std::string time_text, date_text = "*";
        int length = 0;
        zib_ch(line, 0, 1, time_text, 12, length, true, error);
        if (error) return;
        zib_ch(line, 0, 2, date_text, 40, length, false, error);
        if (error) return;
        ctimen(time_text, date, error);
        if (error) return;
        cdaten(date_text, date, error);
        if (error) return;
    } else {
        utc(date);
    }
    double jd = 0.0;
    datejj(date, jd);
    if (jd == 0.0) {
        // A date the calendar cannot convert (such as 5-14 October 1582).
        stelo_message(seve.e, "CDATEN", "Date conversion error");
        error = true;
        return;
    }
    const auto &s = ast_stelo;
    // Options: 1 /UT1, 2 /TDT, 3 /NODRAW, 4 /ZONE.
    if (zib_present(4, 0)) {
        float zone = 0.0f;
        zib_r4(line, 4, 1, zone, true, error);
        if (error) return;
        jd -= zone / 24.0;
    } else if (zib_present(1, 0)) {
        jd -= s.d_ut1 / 86400.0;
    } else if (zib_present(2, 0)) {
        jd -= s.d_tdt / 86400.0;
    }
    do_stelo_time(jd, s.d_ut1, s.d_tdt, error);
    if (error || zib_present(3, 0)) return;
    if (s.xsun_2[2] < -0.03490658503988659) return;
    const std::string_view frame = ast_get(s.frame);
    if (frame != "HORIZONTAL" && frame != "EQUATORIAL") return;
    // The Sun avoidance circle is drawn by the sky primitives.
    stelo_message(seve.e, "STELO", "small_circle: not available in this build");
    error = true;
}
