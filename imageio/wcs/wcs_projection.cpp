#include "imageio/wcs/wcs_projection.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "imageio/wcs/wcs_message.h"
#include "system/format.h"
#include "system/message.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double halfpi = 1.5707963267948966;
constexpr double twopi = 6.283185307179586;
constexpr double sqrt2 = 1.4142135623730951;
constexpr double twosqrt2 = 2.8284271247461903;
constexpr double eps = 1e-10;     // centre tolerance
constexpr double tiny = 1e-30;    // set-up tolerance
constexpr double no_image = 1e38; // pole without an image

// Brings an angle difference into [-pi, pi] (pi itself stays pi).
inline double wrap_pi(double da)
{
    if (da > pi)
        da -= twopi * std::ceil((da - pi) / twopi);
    else if (da < -pi)
        da += twopi * std::ceil((-pi - da) / twopi);
    return da;
}

// Values of a record that the loops use, computed once per call.
struct context {
    const qwcs_projection &p;
    double cos_angle;
    double sin_angle;
    bool equator; // centre on the equator
    double wrap_centre;
};

context make_context(const qwcs_projection &p)
{
    const double c = p.a0 - twopi * std::floor(p.a0 / twopi);
    return context{p, std::cos(p.angle), std::sin(p.angle), std::abs(p.sind0) < eps, c};
}

// ---- Forward conversions -------------------------------------------------

// The azimuthal family. With (X, q) the components of the point across and
// along the central meridian in the plane of the centre and cos r its
// component towards the centre, the radial offset rho = f(r) along the
// position angle t comes out as (X, q) times rho / sin r. The distance r is
// taken from atan2(sin r, cos r), which keeps its precision near the centre.
template <int code>
inline void forward_azimuthal(const context &c, double a, double d, double &x, double &y)
{
    const qwcs_projection &p = c.p;
    const double da = a - p.a0;
    const double sd = std::sin(d), cd = std::cos(d);
    const double sda = std::sin(da), cda = std::cos(da);
    const double X = cd * sda;
    const double q = sd * p.cosd0 - cd * p.sind0 * cda;
    const double cosr = sd * p.sind0 + cd * p.cosd0 * cda;
    const double sinr = std::sqrt(X * X + q * q);
    if (cosr > 0.0 && (c.equator ? sinr < eps : sinr <= eps)) {
        // Within 1e-10 of the centre (sin r equals r there).
        x = 0.0;
        y = 0.0;
        return;
    }
    double st, ct; // sine and cosine of the position angle before the rotation
    if (sinr > 0.0) {
        st = X / sinr;
        ct = q / sinr;
    } else {
        st = 0.0;
        ct = 1.0;
    }
    double rho;
    if constexpr (code == qwcs_proj_gnomonic) {
        rho = sinr / cosr; // tan r
    } else if constexpr (code == qwcs_proj_orthographic) {
        rho = sinr;
    } else if constexpr (code == qwcs_proj_azimuthal) {
        rho = std::atan2(sinr, cosr);
    } else if constexpr (code == qwcs_proj_stereographic) {
        rho = 2.0 * sinr / (1.0 + cosr); // 2 tan(r/2): unit scale at the centre
    } else {
        const double r = std::atan2(sinr, cosr);
        rho = r < pi - eps ? 2.0 * std::sin(0.5 * r) : 2.0;
    }
    const double sn = st * c.cos_angle + ct * c.sin_angle;
    const double cs = ct * c.cos_angle - st * c.sin_angle;
    x = rho * sn;
    y = rho * cs;
}

// AITOFF, in the closed form of its equal-area formulae: with cos z =
// cos d cos h, x = 2 k cos d sin h and y = k sin d, k = sqrt(2 / (1 + cos z)).
inline void forward_aitoff(const context &c, double a, double d, double &x, double &y)
{
    const double h = 0.5 * wrap_pi(a - c.p.a0);
    if (h == 0.0 && d == 0.0) {
        x = 0.0;
        y = 0.0;
        return;
    }
    const double cd = std::cos(d);
    const double k = std::sqrt(2.0 / (1.0 + cd * std::cos(h)));
    x = 2.0 * k * cd * std::sin(h);
    y = k * std::sin(d);
}

inline void forward_radio(const context &c, double a, double d, double &x, double &y)
{
    const double da = wrap_pi(a - c.p.a0);
    x = std::cos(d) * da;
    y = d - c.p.d0;
}

inline void forward_sfl(const context &c, double a, double d, double &x, double &y)
{
    const double da = wrap_pi(a - c.p.a0);
    x = std::cos(d - c.p.d0) * da;
    y = d - c.p.d0;
}

inline void forward_mollweide(const context &c, double a, double d, double &x, double &y)
{
    if (d >= halfpi) {
        x = 0.0;
        y = c.p.npole;
        return;
    }
    if (d <= -halfpi) {
        x = 0.0;
        y = c.p.spole;
        return;
    }
    // Newton steps on u = 2 theta for u + sin u = pi sin d. The left side
    // grows with u, so the root stays bracketed in [-pi, pi]; close to a pole
    // the derivative vanishes, and a step that would leave the bracket is
    // replaced by a bisection.
    const double target = pi * std::sin(d);
    double u = 2.0 * d;
    double low = -pi, high = pi;
    for (int step = 0; step < 200; ++step) {
        const double f = std::sin(u) + u - target;
        if (f > 0.0)
            high = u;
        else
            low = u;
        double next = u - f / (std::cos(u) + 1.0);
        if (!(next >= low && next <= high))
            next = 0.5 * (low + high);
        const double delta = u - next;
        u = next;
        if (!(std::abs(delta) > 6.283185307179586e-05))
            break;
    }
    x = std::cos(0.5 * u) * (a - c.p.a0) * twosqrt2 / pi;
    y = sqrt2 * std::sin(0.5 * u);
}

// NCP turns its offsets by the projection angle as the azimuthal family
// does (the angle is added to the position angle of every point), so that a
// rotated map reads as other FITS readers read it.
inline void forward_ncp(const context &c, double a, double d, double &x, double &y)
{
    const double da = a - c.p.a0;
    const double cd = std::cos(d), cda = std::cos(da);
    const double u = cd * std::sin(da);
    const double v = std::abs(cda) >= eps ? (c.p.cosd0 - cda * cd) / c.p.sind0
                                          : c.p.cosd0 / c.p.sind0;
    x = u * c.cos_angle + v * c.sin_angle;
    y = v * c.cos_angle - u * c.sin_angle;
}

inline void forward_cartesian(const context &c, double a, double d, double &x, double &y)
{
    const double da = a - c.p.a0;
    const double dd = d - c.p.d0;
    if (std::abs(c.p.angle) > eps) {
        x = da * c.cos_angle + dd * c.sin_angle;
        y = dd * c.cos_angle - da * c.sin_angle;
    } else {
        x = da;
        y = dd;
    }
}

// Runs body(begin, end) over [0, n): in one pass for small counts, in slices
// on several threads for large ones (the points are independent). A thread
// that cannot be started leaves its slice to the calling thread.
template <typename Body>
void for_slices(std::int64_t n, Body body)
{
    constexpr std::int64_t min_slice = 1 << 16;
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::int64_t slices = std::min<std::int64_t>({std::int64_t(std::min(hardware, 8u)),
                                                        n / min_slice});
    if (slices <= 1) {
        if (n > 0)
            body(std::int64_t(0), n);
        return;
    }
    std::vector<std::thread> threads;
    std::vector<std::pair<std::int64_t, std::int64_t>> left;
    const std::int64_t step = (n + slices - 1) / slices;
    for (std::int64_t begin = step; begin < n; begin += step) {
        const std::int64_t end = std::min(n, begin + step);
        try {
            threads.emplace_back([=] { body(begin, end); });
        } catch (...) {
            left.emplace_back(begin, end);
        }
    }
    body(std::int64_t(0), std::min(n, step));
    for (auto &[begin, end] : left)
        body(begin, end);
    for (std::thread &t : threads)
        t.join();
}

template <typename Kernel>
void forward_loop(const context &c, Kernel kernel, const double *a, const double *d, double *x,
                  double *y, std::int64_t n)
{
    for_slices(n, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t i = begin; i < end; ++i)
            kernel(c, a[i], d[i], x[i], y[i]);
    });
}

// ---- Inverse conversions -------------------------------------------------

enum class radial { centre, outside, antipode, point };

// The azimuthal family. From the offsets, rho and the position angle t (the
// projection angle removed), each code gives cos r and k = sin r / rho; the
// point is then found from its components across the meridian
// (N = cos d sin da), along it (D = cos d cos da) and towards the pole (S = sin d).
template <int code>
inline void inverse_azimuthal(const context &c, double x, double y, double &a, double &d)
{
    const qwcs_projection &p = c.p;
    const double rho2 = x * x + y * y;
    const double rho = std::sqrt(rho2);
    radial kind = radial::point;
    double cosr = 1.0, k = 1.0;
    if constexpr (code == qwcs_proj_gnomonic) {
        if (std::atan(rho) <= eps) {
            kind = radial::centre;
        } else {
            cosr = 1.0 / std::sqrt(1.0 + rho2);
            k = cosr;
        }
    } else if constexpr (code == qwcs_proj_orthographic) {
        if (rho2 > 1.0)
            kind = radial::outside;
        else if (rho <= eps)
            kind = radial::centre;
        else
            cosr = std::sqrt(1.0 - rho2);
    } else if constexpr (code == qwcs_proj_azimuthal) {
        if (rho <= eps) {
            kind = radial::centre;
        } else if (rho > pi - eps) {
            kind = rho < pi + eps ? radial::antipode : radial::outside;
        } else {
            cosr = std::cos(rho);
            k = std::sin(rho) / rho;
        }
    } else if constexpr (code == qwcs_proj_stereographic) {
        // r = 2 atan(rho / 2).
        if (rho <= eps) {
            kind = radial::centre;
        } else {
            const double h2 = 0.25 * rho2;
            cosr = (1.0 - h2) / (1.0 + h2);
            k = 1.0 / (1.0 + h2);
        }
    } else {
        if (rho <= eps) {
            kind = radial::centre;
        } else if (rho2 > 4.0) {
            kind = radial::outside;
        } else {
            cosr = 1.0 - 0.5 * rho2;
            k = std::sqrt(1.0 - 0.25 * rho2);
        }
    }
    switch (kind) {
    case radial::centre:
        a = p.a0;
        d = p.d0;
        return;
    case radial::outside:
        a = 0.0;
        d = 0.0;
        return;
    case radial::antipode:
        a = p.a0 + pi;
        d = -p.d0;
        return;
    case radial::point:
        break;
    }
    // rho sin t and rho cos t.
    const double u = x * c.cos_angle - y * c.sin_angle;
    const double v = y * c.cos_angle + x * c.sin_angle;
    const double N = u * k;
    const double D = p.cosd0 * cosr - p.sind0 * v * k;
    const double S = p.cosd0 * v * k + p.sind0 * cosr;
    d = std::atan2(S, std::sqrt(N * N + D * D));
    if constexpr (code == qwcs_proj_stereographic || code == qwcs_proj_lambert) {
        if (std::abs(p.sind0) <= eps && !(halfpi - std::abs(d) > eps)) {
            a = p.a0;
            return;
        }
    }
    a = p.a0 + std::atan2(N, D);
}

inline void inverse_aitoff(const context &c, double x, double y, double &a, double &d)
{
    const double h = 0.5 * std::sqrt(0.25 * x * x + y * y);
    if (h > 1.0) {
        a = c.p.a0;
        d = halfpi;
    } else if (h <= eps) {
        a = c.p.a0;
        d = 0.0;
    } else {
        // z = 2 arcsin h is the distance from the centre; the half-longitude l
        // follows from the position angle atan2(x, 2y).
        const double cz2 = std::sqrt(1.0 - h * h); // cos(z/2)
        const double cz = 1.0 - 2.0 * h * h;       // cos z
        const double l = std::atan2(0.5 * x * cz2, cz);
        d = arccos(cz / std::cos(l));
        a = c.p.a0 + 2.0 * l;
    }
    if (y < 0.0)
        d = -d;
}

template <bool sfl>
inline void inverse_sinusoidal(const context &c, double x, double y, double &a, double &d)
{
    if (y <= c.p.spole) {
        a = c.p.a0;
        d = -halfpi;
        return;
    }
    if (y >= c.p.npole) {
        a = c.p.a0;
        d = halfpi;
        return;
    }
    d = c.p.d0 + y;
    const double q = x / std::cos(sfl ? y : d);
    if (q <= -pi)
        a = c.p.a0 - pi;
    else if (q >= pi)
        a = c.p.a0 + pi;
    else
        a = c.p.a0 + q;
}

inline void inverse_mollweide(const context &c, double x, double y, double &a, double &d)
{
    const double u = std::asin(y / sqrt2);
    a = c.p.a0 + pi * x / (twosqrt2 * std::cos(u));
    d = std::asin((std::sin(2.0 * u) + 2.0 * u) / pi);
}

inline void inverse_ncp(const context &c, double xr, double yr, double &a, double &d)
{
    // The offsets before the rotation by the projection angle.
    const double x = xr * c.cos_angle - yr * c.sin_angle;
    const double y = yr * c.cos_angle + xr * c.sin_angle;
    const double w = c.p.cosd0 - c.p.sind0 * y;
    const double l = std::atan2(x, w);
    const double cl = std::cos(l);
    if (std::abs(cl) >= eps) {
        a = c.p.a0 + l;
        d = std::acos(w / cl);
        if (c.p.d0 < 0.0)
            d = -d;
    } else if (x < 0.0) {
        a = c.p.a0 - halfpi;
        d = std::acos(-x);
    } else {
        a = c.p.a0 + halfpi;
        d = std::acos(x);
    }
}

inline void inverse_cartesian(const context &c, double x, double y, double &a, double &d)
{
    if (std::abs(c.p.angle) > eps) {
        // Rotation by -angle.
        const double cs = c.cos_angle, sn = -c.sin_angle;
        a = c.p.a0 + cs * x + sn * y;
        d = c.p.d0 + cs * y - sn * x;
    } else {
        a = c.p.a0 + x;
        d = c.p.d0 + y;
    }
}

template <typename Kernel>
void inverse_loop(const context &c, Kernel kernel, const double *x, const double *y, double *a,
                  double *d, std::int64_t n)
{
    // Longitudes come back within pi of the centre reduced to [0, 2 pi).
    const double low = c.wrap_centre - pi, high = c.wrap_centre + pi;
    for_slices(n, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t i = begin; i < end; ++i) {
            double ai, di;
            kernel(c, x[i], y[i], ai, di);
            if (ai < low)
                ai += twopi;
            else if (ai > high)
                ai -= twopi;
            a[i] = ai;
            d[i] = di;
        }
    });
}

void forward_one(const qwcs_projection &proj, double a, double d, double &x, double &y)
{
    abs_to_rel_1dn8(proj, &a, &d, &x, &y, 1);
}

} // namespace

double arcsin(double x)
{
    if (x <= -1.0)
        return -halfpi;
    if (x >= 1.0)
        return halfpi;
    return std::asin(x);
}

double arccos(double x)
{
    if (x <= -1.0)
        return pi;
    if (x >= 1.0)
        return 0.0;
    return std::acos(x);
}

void qwcs_projec(double a0, double d0, double angle, std::int32_t ptyp, qwcs_projection &proj,
                 bool &error)
{
    proj.ptyp = ptyp;
    proj.a0 = a0;
    proj.d0 = d0;
    proj.angle = angle;
    if (ptyp == qwcs_proj_none)
        return;
    proj.sind0 = std::sin(d0);
    proj.cosd0 = std::cos(d0);
    proj.sina0 = std::sin(a0);
    proj.cosa0 = std::cos(a0);
    auto refuse_angle = [&](std::string_view text) {
        if (proj.angle != 0.0) {
            qwcs_message(seve.w, "PROJECTION", text);
            proj.angle = 0.0;
        }
    };
    auto force_equator = [&] {
        proj.d0 = 0.0;
        proj.cosd0 = 1.0;
        proj.sind0 = 0.0;
    };
    // Pole images of codes 4 and 5: the y of the forward projection of each pole.
    auto project_poles = [&] {
        double x;
        forward_one(proj, 0.0, halfpi, x, proj.npole);
        forward_one(proj, 0.0, -halfpi, x, proj.spole);
    };
    switch (ptyp) {
    case qwcs_proj_gnomonic:
        proj.npole = d0 > tiny ? 1.0 / std::tan(d0) : no_image;
        proj.spole = d0 < -tiny ? 1.0 / std::tan(d0) : no_image;
        break;
    case qwcs_proj_orthographic:
        proj.npole = d0 > tiny ? proj.cosd0 : (d0 < tiny ? no_image : 1.0);
        proj.spole = d0 < tiny ? -proj.cosd0 : (d0 > tiny ? no_image : -1.0);
        break;
    case qwcs_proj_azimuthal:
        if (d0 >= 0.0) {
            proj.npole = halfpi - d0;
            proj.spole = d0 - halfpi;
        } else {
            proj.npole = d0 + halfpi;
            proj.spole = -d0 - halfpi;
        }
        break;
    case qwcs_proj_stereographic:
        if (std::abs(d0) > tiny) {
            project_poles();
        } else {
            proj.npole = 2.0;
            proj.spole = -2.0;
        }
        break;
    case qwcs_proj_lambert:
        project_poles();
        break;
    case qwcs_proj_aitoff:
        refuse_angle("AITOFF does not support a projection angle");
        force_equator();
        proj.npole = sqrt2;
        proj.spole = -sqrt2;
        break;
    case qwcs_proj_radio:
        refuse_angle("RADIO does not support a projection angle");
        proj.npole = halfpi - d0;
        proj.spole = -d0 - halfpi;
        break;
    case qwcs_proj_sfl:
        refuse_angle("SFL does not support a projection angle");
        proj.npole = halfpi - d0;
        proj.spole = -d0 - halfpi;
        break;
    case qwcs_proj_mollweide:
        refuse_angle("Mollweide does not support a projection angle");
        if (d0 != 0.0) {
            qwcs_message(seve.w, "PROJECTION", "Mollweide projection center must be on equator");
            force_equator();
        }
        proj.npole = sqrt2;
        proj.spole = -sqrt2;
        break;
    case qwcs_proj_ncp:
        if (d0 <= 0.0) {
            qwcs_message(seve.w, "PROJECTION",
                         "North Celestial Pole projection center must be in North hemisphere");
            proj.d0 = halfpi;
            proj.cosd0 = 0.0;
            proj.sind0 = 1.0;
        }
        proj.npole = proj.cosd0 / proj.sind0;
        proj.spole = no_image;
        break;
    case qwcs_proj_cartesian:
        proj.npole = halfpi - d0;
        proj.spole = -halfpi - d0;
        break;
    default:
        qwcs_message(seve.e, "PROJECTION", "Unsupported projection (1)");
        error = true;
        break;
    }
}

void abs_to_rel_1dn8(const qwcs_projection &proj, const double *a, const double *d, double *x,
                     double *y, std::int64_t n)
{
    const context c = make_context(proj);
    switch (proj.ptyp) {
    case qwcs_proj_none:
        qwcs_message(seve.e, "PROJECTION", "Illegal coordinate conversion for projection NONE (3)");
        return;
    case qwcs_proj_gnomonic:
        return forward_loop(c, forward_azimuthal<qwcs_proj_gnomonic>, a, d, x, y, n);
    case qwcs_proj_orthographic:
        return forward_loop(c, forward_azimuthal<qwcs_proj_orthographic>, a, d, x, y, n);
    case qwcs_proj_azimuthal:
        return forward_loop(c, forward_azimuthal<qwcs_proj_azimuthal>, a, d, x, y, n);
    case qwcs_proj_stereographic:
        return forward_loop(c, forward_azimuthal<qwcs_proj_stereographic>, a, d, x, y, n);
    case qwcs_proj_lambert:
        return forward_loop(c, forward_azimuthal<qwcs_proj_lambert>, a, d, x, y, n);
    case qwcs_proj_aitoff:
        return forward_loop(c, forward_aitoff, a, d, x, y, n);
    case qwcs_proj_radio:
        return forward_loop(c, forward_radio, a, d, x, y, n);
    case qwcs_proj_sfl:
        return forward_loop(c, forward_sfl, a, d, x, y, n);
    case qwcs_proj_mollweide:
        return forward_loop(c, forward_mollweide, a, d, x, y, n);
    case qwcs_proj_ncp:
        return forward_loop(c, forward_ncp, a, d, x, y, n);
    case qwcs_proj_cartesian:
        return forward_loop(c, forward_cartesian, a, d, x, y, n);
    default:
        qwcs_message(seve.e, "PROJECTION", "Unsupported projection (3)");
        return;
    }
}

void rel_to_abs_1dn8(const qwcs_projection &proj, const double *x, const double *y, double *a,
                     double *d, std::int64_t n)
{
    const context c = make_context(proj);
    switch (proj.ptyp) {
    case qwcs_proj_none:
        qwcs_message(seve.e, "PROJECTION", "Illegal coordinate conversion for projection NONE (2)");
        return;
    case qwcs_proj_gnomonic:
        return inverse_loop(c, inverse_azimuthal<qwcs_proj_gnomonic>, x, y, a, d, n);
    case qwcs_proj_orthographic:
        return inverse_loop(c, inverse_azimuthal<qwcs_proj_orthographic>, x, y, a, d, n);
    case qwcs_proj_azimuthal:
        return inverse_loop(c, inverse_azimuthal<qwcs_proj_azimuthal>, x, y, a, d, n);
    case qwcs_proj_stereographic:
        return inverse_loop(c, inverse_azimuthal<qwcs_proj_stereographic>, x, y, a, d, n);
    case qwcs_proj_lambert:
        return inverse_loop(c, inverse_azimuthal<qwcs_proj_lambert>, x, y, a, d, n);
    case qwcs_proj_aitoff:
        return inverse_loop(c, inverse_aitoff, x, y, a, d, n);
    case qwcs_proj_radio:
        return inverse_loop(c, inverse_sinusoidal<false>, x, y, a, d, n);
    case qwcs_proj_sfl:
        return inverse_loop(c, inverse_sinusoidal<true>, x, y, a, d, n);
    case qwcs_proj_mollweide:
        return inverse_loop(c, inverse_mollweide, x, y, a, d, n);
    case qwcs_proj_ncp:
        return inverse_loop(c, inverse_ncp, x, y, a, d, n);
    case qwcs_proj_cartesian:
        return inverse_loop(c, inverse_cartesian, x, y, a, d, n);
    default:
        qwcs_message(seve.e, "PROJECTION", "Unsupported projection (2)");
        return;
    }
}

void abs_to_rel_1dn4(const qwcs_projection &proj, const double *a, const double *d, double *x,
                     double *y, std::int32_t n)
{
    abs_to_rel_1dn8(proj, a, d, x, y, static_cast<std::int64_t>(n));
}

void rel_to_abs_1dn4(const qwcs_projection &proj, const double *x, const double *y, double *a,
                     double *d, std::int32_t n)
{
    rel_to_abs_1dn8(proj, x, y, a, d, static_cast<std::int64_t>(n));
}

void abs_to_rel_0d(const qwcs_projection &proj, double a, double d, double &x, double &y, int)
{
    abs_to_rel_1dn8(proj, &a, &d, &x, &y, 1);
}

void rel_to_abs_0d(const qwcs_projection &proj, double x, double y, double &a, double &d, int)
{
    rel_to_abs_1dn8(proj, &x, &y, &a, &d, 1);
}

void abs_add_distance(double a, double d, double dist, double pa, double &a2, double &d2)
{
    const double sd = std::sin(d), cd = std::cos(d);
    d2 = std::asin(sd * std::cos(dist) + std::cos(pa) * cd * std::sin(dist));
    a2 = a + std::atan2(cd * std::sin(dist) * std::sin(pa), std::cos(dist) - sd * std::sin(d2));
}

std::string projnam(std::int32_t code)
{
    if (code >= 0 && code < qwcs_projection_count)
        return std::string(qwcs_projnam.projections[static_cast<std::size_t>(code)]);
    // The number in free (list-directed) format.
    std::string number, why;
    if (zfmt_write_text("*", {static_cast<int>(code)}, number, why) != 0)
        number = std::to_string(code);
    qwcs_message(seve.e, "PROJNAM", "Unrecognized projection number " + number);
    return "UNKNOWN      ";
}

void projnam_list(std::span<std::string, qwcs_projection_count> names, std::size_t length)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name(qwcs_projnam.projections[i]);
        name.resize(length, ' ');
        names[i] = name;
    }
}
