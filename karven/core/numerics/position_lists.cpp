#include "karven/core/numerics/position_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/direction.h"
#include "karven/core/report.h"

namespace {

constexpr double to_radians = 0.017453292519943295;

// The elements s+1 .. last that all the spans hold (0-based [first, end)).
std::int64_t range_end(std::int64_t last, std::initializer_list<std::size_t> sizes) {
    std::int64_t end = last;
    for (std::size_t n : sizes) end = std::min(end, static_cast<std::int64_t>(n));
    return end;
}

bool blanked(double v, double lo, double hi) { return (lo < v && v < hi) || std::isnan(v); }

bool angle_too_small(double angle, std::string_view routine) {
    if (std::fabs(angle) >= 1.0e-35) return false;
    mimessage3(std::string(routine) + ": ROTATION too small ! No action.");
    return true;
}

void shift_onto(std::span<double> xa, std::span<double> ya, std::span<const double> xb, std::span<const double> yb,
                std::int64_t sa, std::int64_t ea, std::int64_t sb, std::int64_t eb, double tx, double ty,
                double &shift_x, double &shift_y, std::int32_t &count, std::string_view routine) {
    const std::string name(routine);
    const std::int64_t end_a = range_end(ea, {xa.size(), ya.size()});
    const std::int64_t end_b = range_end(eb, {xb.size(), yb.size()});
    double sxa = 0, sya = 0, sxb = 0, syb = 0;
    for (std::int64_t j = std::max<std::int64_t>(sb, 0); j < end_b; ++j) {
        const double x = xb[static_cast<std::size_t>(j)], y = yb[static_cast<std::size_t>(j)];
        for (std::int64_t k = std::max<std::int64_t>(sa, 0); k < end_a; ++k) {
            const double u = xa[static_cast<std::size_t>(k)], v = ya[static_cast<std::size_t>(k)];
            if (std::fabs(x - u) < tx && std::fabs(y - v) < ty) {
                ++count;
                sxa += u;
                sya += v;
                sxb += x;
                syb += y;
            }
        }
    }
    if (count == 0) {
        shift_x = shift_y = 0.0;
        mimessage3(name + ": No common positions");
        return;
    }
    shift_x = (sxb - sxa) / count;
    shift_y = (syb - sya) / count;
    karven_free_message({name + ": Shifts", static_cast<float>(shift_x), static_cast<float>(shift_y), " using", count,
                         " positions"});
    for (std::int64_t k = std::max<std::int64_t>(sa, 0); k < end_a; ++k) {
        xa[static_cast<std::size_t>(k)] += shift_x;
        ya[static_cast<std::size_t>(k)] += shift_y;
    }
}

// The box selection with any number of value lists moving along.
template <std::size_t N>
void select_in_box(std::span<double> x, std::span<double> y, const std::array<std::span<double>, N> &values,
                   std::int64_t s, std::int64_t &n, double xmin, double xmax, double ymin, double ymax, int &flag,
                   std::string_view routine, std::string_view kind) {
    const std::string name(routine), data(kind);
    if (n < 1) {
        mimessage3(name + ": Don't have any data");
        flag = 1;
        return;
    }
    std::int64_t end = range_end(n, {x.size(), y.size()});
    for (const auto &v : values) end = std::min(end, static_cast<std::int64_t>(v.size()));
    double xlo = 1.0e38, xhi = -1.0e37, ylo = 1.0e38, yhi = -1.0e37;
    std::int64_t kept = 0;
    for (std::int64_t k = std::max<std::int64_t>(s, 0); k < end; ++k) {
        const double xv = x[static_cast<std::size_t>(k)], yv = y[static_cast<std::size_t>(k)];
        if (xv < xlo) xlo = xv;
        if (xv > xhi) xhi = xv;
        if (yv < ylo) ylo = yv;
        if (yv > yhi) yhi = yv;
        if (!(xmin <= xv && xv <= xmax && ymin <= yv && yv <= ymax)) continue;
        const auto to = static_cast<std::size_t>(s + kept), from = static_cast<std::size_t>(k);
        ++kept;
        if (to == from) continue;
        x[to] = xv;
        y[to] = yv;
        for (const auto &v : values) v[to] = v[from];
    }
    n = s + kept;
    const zfmt_item limits[] = {"      ", static_cast<float>(xmin), static_cast<float>(xmax),
                                static_cast<float>(ymin), static_cast<float>(ymax)};
    if (kept > 0) {
        karven_free_message({name + ":", static_cast<std::int32_t>(kept), " " + data + " data selected within:"});
        karven_report_line("*", {limits[0], limits[1], limits[2], limits[3], limits[4]});
        return;
    }
    mimessage3(name + ": No " + data + " data selected within");
    karven_report_line("*", {limits[0], limits[1], limits[2], limits[3], limits[4]});
    karven_report_line("*", {"       Extremes", xlo, xhi, ylo, yhi});
    flag = 1;
}

}  // namespace

void mirotxy1(std::span<double> x, std::span<double> y, std::int64_t s, std::int64_t n, double blank, double lo,
              double hi, double angle) {
    if (angle_too_small(angle, "rotXY1")) return;
    const double c = std::cos(angle * to_radians), sn = std::sin(angle * to_radians);
    const std::int64_t end = range_end(s + n, {x.size(), y.size()});
    for (std::int64_t i = std::max<std::int64_t>(s, 0); i < end; ++i) {
        double &xv = x[static_cast<std::size_t>(i)];
        double &yv = y[static_cast<std::size_t>(i)];
        if (blanked(xv, lo, hi)) {
            if (!blanked(yv, lo, hi)) yv = blank;
        } else if (blanked(yv, lo, hi)) {
            xv = blank;
        } else {
            const double u = xv, v = yv;
            xv = c * u + sn * v;
            yv = c * v - sn * u;
        }
    }
}

void mirotxy2(std::span<const double> x, std::span<const double> y, std::span<double> xout, std::span<double> yout,
              std::int64_t s, std::int64_t n, double blank, double lo, double hi, double angle) {
    if (angle_too_small(angle, "rotXY2")) return;
    const double c = std::cos(angle * to_radians), sn = std::sin(angle * to_radians);
    const std::int64_t end = range_end(s + n, {x.size(), y.size(), xout.size(), yout.size()});
    for (std::int64_t i = std::max<std::int64_t>(s, 0); i < end; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double u = x[k], v = y[k];
        if (blanked(u, lo, hi) || blanked(v, lo, hi)) {
            xout[k] = yout[k] = blank;
        } else {
            xout[k] = c * u + sn * v;
            yout[k] = c * v - sn * u;
        }
    }
}

void mireprojxy(std::span<double> longitude, std::span<double> latitude, std::int64_t s, std::int64_t e,
                const karven_mat3 &matrix, int code) {
    const std::int64_t end = range_end(e, {longitude.size(), latitude.size()});
    for (std::int64_t i = std::max<std::int64_t>(s, 0); i < end; ++i) {
        double &l = longitude[static_cast<std::size_t>(i)];
        double &b = latitude[static_cast<std::size_t>(i)];
        double ld = l / 3600.0;
        if (ld < 0.0) ld += 360.0;
        std::array<double, 3> v{}, w{};
        midirvecd(ld, b / 3600.0, v);
        mcvecmat(matrix, v, w, -3);
        midirangd(w, l, b);
        if (code > 9) {
            if (l > 180.0) l -= 360.0;
            else if (l < -180.0) l += 360.0;
        }
    }
}

void mishpos1(std::span<double> xa, std::span<double> ya, std::span<const double> xb, std::span<const double> yb,
              std::int64_t sa, std::int64_t ea, std::int64_t sb, std::int64_t eb, double tolerance_x,
              double tolerance_y, double &shift_x, double &shift_y, std::int32_t &count) {
    count = 0;
    if (sa == ea) {
        shift_x = shift_y = 0.0;
        mimessage3("shPos1: Nothig to do");
    }
    shift_onto(xa, ya, xb, yb, sa, ea, sb, eb, tolerance_x, tolerance_y, shift_x, shift_y, count, "shPos1");
}

void mishpos2(std::span<double> xa, std::span<double> ya, std::span<const double> xb, std::span<const double> yb,
              std::int64_t na, std::int64_t nb, double tolerance_x, double tolerance_y, double &shift_x,
              double &shift_y, std::int32_t &count) {
    count = 0;
    shift_onto(xa, ya, xb, yb, 0, na, 0, nb, tolerance_x, tolerance_y, shift_x, shift_y, count, "shPos2");
}

void mixyfcfnb1(std::span<const double> xa, std::span<const double> ya, std::span<const double> va,
                std::span<const double> xb, std::span<const double> yb, std::span<const double> vb,
                std::span<double> xout, std::span<double> yout, std::span<double> vaout, std::span<double> vbout,
                std::int64_t na, std::int64_t nb, std::int32_t &count, double tolerance_x, double tolerance_y) {
    count = 0;
    const std::int64_t end_a = range_end(na, {xa.size(), ya.size(), va.size()});
    const std::int64_t end_b = range_end(nb, {xb.size(), yb.size(), vb.size()});
    const std::int64_t room = range_end(std::numeric_limits<std::int64_t>::max(),
                                        {xout.size(), yout.size(), vaout.size(), vbout.size()});
    for (std::int64_t j = 0; j < end_a; ++j) {
        const auto a = static_cast<std::size_t>(j);
        for (std::int64_t k = 0; k < end_b; ++k) {
            const auto b = static_cast<std::size_t>(k);
            if (!(std::fabs(xa[a] - xb[b]) < tolerance_x && std::fabs(ya[a] - yb[b]) < tolerance_y)) continue;
            if (count >= room) {
                karven_free_message({"xyFcfNb1: Room for only", static_cast<std::int32_t>(room),
                                     " common sources; the others are left out"});
                return;
            }
            const auto o = static_cast<std::size_t>(count++);
            xout[o] = (xa[a] + xb[b]) * 0.5;
            yout[o] = (ya[a] + yb[b]) * 0.5;
            vaout[o] = va[a];
            vbout[o] = vb[b];
        }
    }
}

void miselxybh(std::span<double> x, std::span<double> y, std::span<double> b, std::span<double> h, std::int64_t s,
               std::int64_t &n, double xmin, double xmax, double ymin, double ymax, int &flag) {
    select_in_box<2>(x, y, {b, h}, s, n, xmin, xmax, ymin, ymax, flag, "selXYBH", "XYBH");
}

void miselxys(std::span<double> x, std::span<double> y, std::span<double> v, std::int64_t s, std::int64_t &n,
              double xmin, double xmax, double ymin, double ymax, int &flag) {
    select_in_box<1>(x, y, {v}, s, n, xmin, xmax, ymin, ymax, flag, "selXYS", "XYS");
}
