#include "karven/core/numerics/polygon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karven/analysis/rec_rmspar.h"
#include "karven/core/message.h"
#include "karven/core/report.h"
#include "plotting/polygon.h"
#include "system/math/polygon_inside.h"

namespace {

bool inside(const kurvo_polygon &p, double x, double y) {
    const int n = std::min(p.nxy, kurvo_polygon::max_vertices);
    if (n < 1) return false;
    return qmath_polygon_inside(x, y, n, p.x.data(), p.y.data(), p.dx.data(), p.dy.data(), p.x_min, p.x_max,
                                p.y_min, p.y_max, [](double v) { return std::fabs(v) < 1.0e-35; });
}

// Pixel range [first, last] of one axis that covers the bounds; the whole
// axis when the conversion gives no number.
void axis_range(double lower, double upper, double ref, double val, double inc, std::int64_t n,
                std::int64_t &first, std::int64_t &last) {
    if (!(inc > 0.0)) std::swap(lower, upper);
    const double a = std::trunc((lower - val) / inc + ref);
    const double b = std::trunc((upper - val) / inc + ref) + 1.0;
    first = 1;
    last = n;
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    if (a > 1.0) first = a > static_cast<double>(n) ? n + 1 : static_cast<std::int64_t>(a);
    if (b < static_cast<double>(n)) last = b < 0.0 ? 0 : static_cast<std::int64_t>(b);
}

struct mean_kind {
    std::string_view name;       // routine name of the messages
    std::string_view mean_text;  // label of the result line
    std::string_view items;      // what the "Only" line counts
    bool square_root;
};

void polygon_mean(std::span<const double> g, std::int64_t k, std::int64_t nx, std::int64_t ny, double xref,
                  double xval, double xinc, double yref, double yval, double yinc, double lo, double hi,
                  double &mean, int &flag, const mean_kind &kind) {
    const std::string name(kind.name);
    if (kurvo_poly_isnull()) {
        mimessage3(name + ": No polygon defined !");
        flag = 1;
        return;
    }
    const bool want_inside = static_cast<bool>(karven_rmspar.statin);
    mimessage3(name + (want_inside ? ": Inside a POLYGON: " : ": Outside a POLYGON: "));
    const kurvo_polygon &poly = kurvo_poly_current();
    // The square-root mean skips the polygon test outside its bounding box.
    std::int64_t j1 = 1, j2 = nx, i1 = 1, i2 = ny;
    if (kind.square_root) {
        axis_range(poly.x_min, poly.x_max, xref, xval, xinc, nx, j1, j2);
        axis_range(poly.y_min, poly.y_max, yref, yval, yinc, ny, i1, i2);
    }
    const auto size = static_cast<std::int64_t>(g.size());
    double sum = 0.0;
    std::int32_t count = 0;
    for (std::int64_t i = 1; i <= ny; ++i) {
        const double y = yval + yinc * (static_cast<double>(i) - yref);
        const bool row_in_range = i >= i1 && i <= i2;
        for (std::int64_t j = 1; j <= nx; ++j) {
            const std::int64_t at = k + (i - 1) * nx + j - 1;
            if (at < 0 || at >= size) continue;
            const double x = xval + xinc * (static_cast<double>(j) - xref);
            const bool in = row_in_range && j >= j1 && j <= j2 && inside(poly, x, y);
            if (in != want_inside) continue;
            const double v = g[static_cast<std::size_t>(at)];
            if (!(v < lo || v > hi)) continue;
            if (v < 0.0) {
                mimessage3(name + ": The RG must be non-negative !");
                if (kind.square_root && want_inside) karven_terminal_line("*", {j, i, x, y, v});
                flag = 1;
                return;
            }
            if (v > 1.0e-35) {
                sum += kind.square_root ? std::sqrt(v) : v;
                ++count;
            }
        }
    }
    if (count >= 2) {
        mean = sum / static_cast<double>(count);
        karven_report_line("*", {kind.mean_text, mean, "pix", count});
        return;
    }
    const std::string tail = " " + std::string(kind.items) + (want_inside ? " found inside the polygon"
                                                                           : " found outside the polygon");
    karven_report_line("(A,I2,A)", {name + ": Only", count, tail});
    flag = 7;
}

constexpr mean_kind plain{"meanRGp", "          mean", "points", false};
constexpr mean_kind square_roots{"meanSqrRGp", "           mean(sqrt(rg))", "pixels", true};

}  // namespace

bool miinsidepol(double x, double y) { return inside(kurvo_poly_current(), x, y); }

void mimeanrgp(std::span<const double> g, std::int64_t k, std::int64_t nx, std::int64_t ny, double xref,
               double xval, double xinc, double yref, double yval, double yinc, double lo, double hi,
               double &mean, int &flag) {
    polygon_mean(g, k, nx, ny, xref, xval, xinc, yref, yval, yinc, lo, hi, mean, flag, plain);
}

void mimeansqrrgp(std::span<const double> g, std::int64_t k, std::int64_t nx, std::int64_t ny, double xref,
                  double xval, double xinc, double yref, double yval, double yinc, double lo, double hi,
                  double &mean, int &flag) {
    polygon_mean(g, k, nx, ny, xref, xval, xinc, yref, yval, yinc, lo, hi, mean, flag, square_roots);
}
