#include "karven/core/numerics/precession.h"

#include <cmath>

#include "karven/core/rec_setupepoch.h"
#include "karven/core/report.h"

namespace {

constexpr double aberration = 9.92413605e-05;  // radians (20.47")
constexpr double sin_obliquity = 0.39784993;
constexpr double cos_obliquity = 0.91745051;

// Steps 1 to 4 of the two-step change: the start S (base with offsets) and
// the change C at the midpoint, half a change C0 away from S (forwards for
// mode 3, backwards otherwise).
void change_at_midpoint(double a, double d, double dx, double dy, bool forwards, double &as, double &ds,
                        double &ca, double &cd) {
    ds = d + dy;
    as = a + dx / std::cos(ds);
    double c0a = 0, c0d = 0;
    miprec_simple(as, ds, c0a, c0d);
    const double half = forwards ? 0.5 : -0.5;
    miprec_simple(as + half * c0a, ds + half * c0d, ca, cd);
}

void back_to_offsets(double a1, double d1, double &dx, double &dy, double a2, double d2) {
    double as = 0, ds = 0, ca = 0, cd = 0;
    change_at_midpoint(a1, d1, dx, dy, false, as, ds, ca, cd);
    const double ap = as - ca, dp = ds - cd;
    dx = (ap - a2) * std::cos(dp);
    dy = dp - d2;
}

}  // namespace

void miprec_simple(double a, double d, double &da, double &dd) {
    const setupepoch_t &e = setupepoch;
    const double sa = std::sin(a), ca = std::cos(a);
    const double sd = std::sin(d), cd = std::cos(d);
    const double td = sd / cd;
    da = e.precm + e.precn * td * sa - aberration * (e.sinsunl * sa + e.coblcosl * ca) / cd +
         e.dpsi * (sin_obliquity * td * sa + cos_obliquity) - e.deps * td * ca;
    dd = e.precn * ca + e.deps * sa + e.sobldpsi * ca -
         aberration * (e.sinsunl * ca * sd - e.coblcosl * sa * sd + e.soblcosl * cd);
}

void miprec(int mode, double &a1, double &d1, double &dx, double &dy, double &a2, double &d2) {
    switch (mode) {
    case 1: {
        double as = 0, ds = 0, ca = 0, cd = 0;
        change_at_midpoint(a1, d1, dx, dy, false, as, ds, ca, cd);
        a2 = as - ca;
        d2 = ds - cd;
        return;
    }
    case 2:
        back_to_offsets(a1, d1, dx, dy, a2, d2);
        return;
    case 3: {
        double as = 0, ds = 0, ca = 0, cd = 0;
        change_at_midpoint(a2, d2, dx, dy, true, as, ds, ca, cd);
        a1 = as + ca;
        d1 = ds + cd;
        return;
    }
    default:
        karven_terminal_line("(A,I4)", {"PREC: Unknown MODE =", mode});
    }
}

void miprec2(double a1, double d1, double &dx, double &dy, double a2, double d2) {
    back_to_offsets(a1, d1, dx, dy, a2, d2);
}
