// Drawings of data sets: ERRORBAR, HISTOGRAM and ARROW.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/references.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/arrays.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
// Scratch descriptors released whatever the outcome.
struct scratch {
    std::vector<zib_vardesc> d;
    explicit scratch(std::size_t n) : d(n) {}
    // A converted copy may be its source itself: each storage is freed once.
    ~scratch() {
        for (std::size_t i = 0; i < d.size(); ++i) {
            bool seen = false;
            for (std::size_t j = 0; j < i; ++j) seen = seen || (d[j].addr == d[i].addr && d[j].status == d[i].status);
            if (!seen) zib_volatile(d[i]);
        }
    }
    zib_vardesc &operator[](std::size_t i) { return d[i]; }
};

std::int64_t elements(const zib_vardesc &d) {
    std::int64_t n = 1;
    for (int i = 0; i < d.ndim; ++i) n *= d.dims[i];
    return n;
}

bool valid(double y, double bval, double eval) { return !(y != y) && std::fabs(y - bval) > eval; }

const std::array<std::string_view, 9> bar_types = {"X", "+X", "-X", "Y", "+Y", "-Y", "O", "+O", "-O"};

template <class T>
void bars_impl(std::string_view type, std::int64_t n, const T *x, const T *y, const T *z, const T *o, T bval,
               T eval) {
    if (n < 1) return;
    auto &K = kurvo01;
    float text_angle = 0, marker_angle = 0;
    inqang(text_angle, marker_angle);
    const char axis = type.back();
    const int side = type.size() == 2 ? (type[0] == '+' ? 1 : -1) : 0;
    double h = 0;
    if (axis == 'X') setang(text_angle, 90);
    else if (axis == 'Y') setang(text_angle, 0);
    else if (axis == 'O') {
        const double sx = std::fabs(K.x_scale), sy = std::fabs(K.y_scale);
        h = kurvo_kernel.csymb * 0.5 / std::sqrt(sx * sy);
        if (sy < sx * 0.999999 || sy > sx * 1.000001) kurvo_message(seve.w, "BARS", "O code with mismatched axes");
    } else {
        kurvo_message(seve.e, "BARS", "Unknown orientation code");
        return;
    }
    int dash = 1;
    inqdas(dash);
    if (kurvo_pen.penupd) setpen(kurvo_pen.cpen);
    // The two ends of the bar of point i (the first may be the point itself).
    auto ends = [&](std::int64_t i, double &x1, double &y1, double &x2, double &y2, int &nticks) {
        double dx = 0, dy = 0;
        const double e = double(z[i]);
        if (axis == 'X') dx = e;
        else if (axis == 'Y') dy = e;
        else {
            const double t = double(o[i]) * std::numbers::pi / 180;
            dx = e * std::cos(t), dy = e * std::sin(t);
        }
        const double cx = double(x[i]), cy = double(y[i]);
        if (side == 0) x1 = cx - dx, y1 = cy - dy, x2 = cx + dx, y2 = cy + dy, nticks = 2;
        else x1 = cx, y1 = cy, x2 = cx + side * dx, y2 = cy + side * dy, nticks = 1;
    };
    auto tick = [&](std::int64_t i, double px, double py) {
        if (axis != 'O') {
            relocate(px, py);
            gr_point(2, 0);
            return;
        }
        const double t = double(o[i]) * std::numbers::pi / 180;
        const double ux = h * std::sin(t), uy = -h * std::cos(t);
        relocate(px + ux, py + uy);
        draw(px - ux, py - uy);
    };
    auto ticks = [&](std::int64_t i) {
        double x1, y1, x2, y2;
        int nt = 0;
        ends(i, x1, y1, x2, y2, nt);
        tick(i, x2, y2);
        if (nt == 2) tick(i, x1, y1);
    };
    for (std::int64_t i = 0; i < n; ++i) {
        if (!valid(double(y[i]), double(bval), double(eval))) continue;
        double x1, y1, x2, y2;
        int nt = 0;
        ends(i, x1, y1, x2, y2, nt);
        relocate(x1, y1);
        draw(x2, y2);
        if (dash == 1) ticks(i);
    }
    if (dash != 1) {
        bool error = false;
        gr_segm_close(error);
        gr_segm("ERRORTICK", error);
        setdas(1);
        for (std::int64_t i = 0; i < n; ++i)
            if (valid(double(y[i]), double(bval), double(eval))) ticks(i);
        setdas(dash);
        kurvo_pen.penupd = true;
    }
    setang(text_angle, marker_angle);
}

template <class T>
void histo_impl(std::int64_t n, const T *x, const T *y, double bval, double eval, const double *base,
                std::int64_t nbase) {
    if (n < 2) return;
    auto edge = [&](std::int64_t i) {  // edge before point i (0-based), i = n the right edge
        if (i == 0) return double(x[0]) - (double(x[1]) - double(x[0])) / 2;
        if (i == n) return double(x[n - 1]) + (double(x[n - 1]) - double(x[n - 2])) / 2;
        return (double(x[i - 1]) + double(x[i])) / 2;
    };
    auto b = [&](std::int64_t i) { return nbase == n ? base[i] : base ? base[0] : 0.0; };
    const bool with_base = base != nullptr;
    bool down = false;
    if (valid(double(y[0]), bval, eval)) {
        if (with_base) {
            relocate(edge(0), b(0));
            draw(edge(0), double(y[0]));
        } else {
            relocate(edge(0), double(y[0]));
        }
        down = true;
    }
    for (std::int64_t i = 1; i < n; ++i) {
        const double e = edge(i);
        if (valid(double(y[i]), bval, eval)) {
            if (!down) {
                if (with_base) {
                    relocate(e, b(i));
                    draw(e, double(y[i]));
                } else {
                    relocate(e, double(y[i]));
                }
                down = true;
            } else {
                draw(e, double(y[i - 1]));
                if (with_base) draw(e, b(i));
                draw(e, double(y[i]));
            }
        } else if (down) {
            draw(e, double(y[i - 1]));
            if (with_base) draw(e, b(i - 1));
            down = false;
        }
    }
    if (down) {
        draw(edge(n), double(y[n - 1]));
        if (with_base) draw(edge(n), b(n - 1));
    }
}
} // namespace

void gr8_bars(std::string_view type, std::int64_t n, const double *x, const double *y, const double *z,
              const double *o, double bval, double eval) {
    bars_impl(type, n, x, y, z, o, bval, eval);
}
void gr4_bars(std::string_view type, std::int64_t n, const float *x, const float *y, const float *z, const float *o,
              float bval, float eval) {
    bars_impl(type, n, x, y, z, o, bval, eval);
}

void bars(const std::string &line, bool &error) {
    constexpr std::string_view rname = "ERRORBAR";
    std::string type;
    int len = 0;
    zib_ke(line, 0, 1, type, 4, len, true, error);
    if (error) return;
    if (std::find(bar_types.begin(), bar_types.end(), type) == bar_types.end()) {
        kurvo_message(seve.e, rname, "Invalid error bar type " + type);
        error = true;
        return;
    }
    const bool oriented = type.back() == 'O';
    const int nargs = zib_narg(0);
    if (!(nargs == 1 || nargs == 4 || (nargs == 5 && oriented))) {
        kurvo_message(seve.e, rname, "1 or 4 arguments required");
        error = true;
        return;
    }
    scratch d(4);
    std::int64_t n = 0;
    if (nargs == 1) {
        get_kurvo_inca(rname, "X", zib_type_dble, n, d[0], error);
        if (!error) get_kurvo_inca(rname, "Y", zib_type_dble, n, d[1], error);
        if (!error) get_kurvo_inca(rname, "Z", zib_type_dble, n, d[2], error);
    } else {
        for (int i = 0; i < nargs - 1 && !error; ++i)
            get_same_inca(rname, line, 0, i + 2, zib_type_dble, n, d[std::size_t(i)], error);
    }
    if (error) return;
    std::vector<double> orientation;
    if (oriented) {
        if (nargs == 5) {
            const auto *o = static_cast<const double *>(d[3].addr);
            orientation.assign(o, o + n);
        } else {
            orientation.assign(std::size_t(n), kurvo_kernel.sangle);
        }
    }
    gr_segm("ERRORBAR", error);
    gr8_bars(type, n, static_cast<const double *>(d[0].addr), static_cast<const double *>(d[1].addr),
             static_cast<const double *>(d[2].addr), orientation.empty() ? nullptr : orientation.data(),
             kurvo01.blank_value, kurvo01.blank_tolerance);
    bool closing = false;
    gr_segm_close(closing);
}

// ---------------------------------------------------------------------------
void gr8_histo(std::int64_t n, const double *x, const double *y, double bval, double eval) {
    histo_impl(n, x, y, bval, eval, nullptr, 0);
}
void gr4_histo(std::int64_t n, const float *x, const float *y, float bval, float eval) {
    histo_impl(n, x, y, double(bval), double(eval), nullptr, 0);
}
void gr8_histo_base(std::int64_t n, const double *x, const double *y, std::int64_t nbase, const double *base,
                    double bval, double eval) {
    histo_impl(n, x, y, bval, eval, base, nbase);
}

void gr8_histo_hatchfill(std::int64_t n, const double *x, const double *y, std::int64_t nbase, const double *base,
                         double bval, double eval, const polygon_drawing &drawing, bool &error) {
    if (n < 2) return;
    auto edge = [&](std::int64_t i) {
        if (i == 0) return x[0] - (x[1] - x[0]) / 2;
        if (i == n) return x[n - 1] + (x[n - 1] - x[n - 2]) / 2;
        return (x[i - 1] + x[i]) / 2;
    };
    auto b = [&](std::int64_t i) { return nbase == n ? base[i] : nbase > 0 ? base[0] : 0.0; };
    std::vector<double> px, py;
    px.reserve(std::size_t(3 * n + 3));
    py.reserve(std::size_t(3 * n + 3));
    std::int64_t first = 0, count = 0, next = 1;
    while (next != 0) {
        find_blank8(y, bval, eval, n, first, count, next);
        if (count <= 0) break;
        const std::int64_t f = first - 1, last = f + count - 1;
        px.clear();
        py.clear();
        auto add = [&](double a, double c) { px.push_back(a), py.push_back(c); };
        add(edge(f), b(f));
        add(edge(f), y[f]);
        for (std::int64_t j = f + 1; j <= last; ++j) {
            add(edge(j), y[j - 1]);
            add(edge(j), y[j]);
        }
        add(edge(last + 1), y[last]);
        add(edge(last + 1), b(last));
        if (nbase == n)
            for (std::int64_t k = last; k >= f; --k) add(x[k], base[k]);
        add(px[0], py[0]);
        if (drawing.filled) gr8_ufill(std::int64_t(px.size()), px.data(), py.data());
        if (drawing.hatched) {
            gr8_hatch("HISTO", std::int64_t(px.size()), px.data(), py.data(), drawing.hatch_angle,
                      drawing.hatch_separation, drawing.hatch_phase, error);
            if (error) return;
        }
    }
}

void ghisto(const std::string &line, bool &error) {
    enum { o_blanking = 1, o_fill, o_base, o_hatch };
    constexpr std::string_view rname = "HISTOGRAM";
    const int nargs = zib_narg(0);
    if (nargs != 0 && nargs != 2) {
        // Drawing nothing here would pass for success: refused as POINTS and CURVE do.
        kurvo_message(seve.e, rname, "Two arguments or none");
        error = true;
        return;
    }
    double bval = kurvo01.blank_value, eval = kurvo01.blank_tolerance;
    zib_r8(line, o_blanking, 1, bval, false, error);
    if (!error) zib_r8(line, o_blanking, 2, eval, false, error);
    if (error) return;
    if (kurvo_pen.penupd) setpen(kurvo_pen.cpen);
    int colour = 0, pen = 0;
    inqcol(colour);
    inqpen(pen);
    polygon_drawing drawing;
    parse_polygon_drawing(rname, line, o_fill, o_hatch, drawing, error);
    if (error) return;
    scratch d(4);
    int type = zib_type_dble;
    std::int64_t n = 0;
    get_incarnation(rname, line, type, n, d[0], d[1], error);
    if (error) return;
    const auto *x = static_cast<const double *>(d[0].addr);
    const auto *y = static_cast<const double *>(d[1].addr);
    std::vector<double> base = {0.0};
    const bool has_base = zib_present(o_base, 0);
    if (has_base && zib_present(o_base, 1)) {
        zib_de(line, o_base, 1, d[2], true, error);
        if (error) return;
        if (d[2].ndim > 1) {
            kurvo_message(seve.e, rname, "/BASE argument must scalar or 1D");
            error = true;
            return;
        }
        const std::int64_t nb = elements(d[2]);
        if (d[2].ndim == 1 && nb != n) {
            kurvo_message(seve.e, rname, "/BASE argument must be scalar or same size as X and Y arrays");
            error = true;
            return;
        }
        zib_incarnate_desc(zib_type_dble, d[2], d[3], error);
        if (error) return;
        const auto *bv = static_cast<const double *>(d[3].addr);
        base.assign(bv, bv + nb);
    }
    const auto nbase = std::int64_t(base.size());
    bool closing = false;
    gr_segm(rname, error);
    if (drawing.hatched) {
        if (drawing.filled) {
            setcol(drawing.fill_colour);
            polygon_drawing fill = drawing;
            fill.hatched = false;
            gr8_histo_hatchfill(n, x, y, nbase, base.data(), bval, eval, fill, error);
            gr_segm_close(closing);
            setcol(colour);
            gr_segm(rname, closing);
        }
        polygon_drawing hatch = drawing;
        hatch.filled = false;
        setpen(hatch.hatch_pen);
        gr8_histo_hatchfill(n, x, y, nbase, base.data(), bval, eval, hatch, error);
    } else if (!has_base) {
        if (drawing.filled) setcol(drawing.fill_colour);
        gr8_histo(n, x, y, bval, eval);
    } else if (drawing.filled) {
        setcol(drawing.fill_colour);
        gr8_histo_hatchfill(n, x, y, nbase, base.data(), bval, eval, drawing, error);
    } else {
        gr8_histo_base(n, x, y, nbase, base.data(), bval, eval);
    }
    gr_segm_close(closing);
    setpen(pen);
    setcol(colour);
}

// ---------------------------------------------------------------------------
void kurvo_arrow_loop(const float *x, const float *y, const float *length, const float *angle,
                      const std::array<std::int64_t, 4> &counts, float fraction, bool &error) {
    const std::int64_t n = *std::max_element(counts.begin(), counts.end());
    gr_segm("ARROW", error);
    if (kurvo_pen.penupd) setpen(kurvo_pen.cpen);
    setdas(1);
    auto at = [&](const float *v, int k, std::int64_t i) { return counts[std::size_t(k)] == 1 ? v[0] : v[i]; };
    for (std::int64_t i = 0; i < n; ++i) {
        const float ux = at(x, 0, i), uy = at(y, 1, i);
        float px = 0, py = 0;
        gr4_user_phys(&ux, &uy, &px, &py, 1);
        const float a = at(angle, 3, i) * float(std::numbers::pi) / 180, w = at(length, 2, i), f = fraction;
        const float c = std::cos(a), s = std::sin(a);
        grelocate(px - w * f * c, py - w * f * s);
        garrow2(px + w * (1 - f) * c, py + w * (1 - f) * s);
    }
    bool closing = false;
    gr_segm_close(closing);
}

void kurvo_arrow_do(const zib_vardesc &x, const zib_vardesc &y, const zib_vardesc &length, const zib_vardesc &angle,
                    float fraction, bool &error) {
    const std::array<std::int64_t, 4> counts = {elements(x), elements(y), elements(length), elements(angle)};
    const std::int64_t n = *std::max_element(counts.begin(), counts.end());
    for (auto c : counts)
        if (c != 1 && c != n) {
            kurvo_message(seve.e, "ARROW", "Array mismatch");
            error = true;
            return;
        }
    kurvo_arrow_loop(static_cast<const float *>(x.addr), static_cast<const float *>(y.addr),
                     static_cast<const float *>(length.addr), static_cast<const float *>(angle.addr), counts, fraction,
                     error);
}

void kurvo_arrow_desc(const zib_vardesc &x, const zib_vardesc &y, const zib_vardesc &length,
                      const zib_vardesc &angle, float fraction, bool &error) {
    scratch r(4);
    const std::array<const zib_vardesc *, 4> in = {&x, &y, &length, &angle};
    for (std::size_t i = 0; i < 4 && !error; ++i) zib_incarnate_desc(zib_type_real, *in[i], r[i], error);
    if (!error) kurvo_arrow_do(r[0], r[1], r[2], r[3], fraction, error);
}

void kurvo_arrow(const std::string &line, bool &error) {
    scratch d(4);
    for (int i = 0; i < 4 && !error; ++i) zib_de(line, 0, i + 1, d[std::size_t(i)], true, error);
    float fraction = 0.5f;
    if (!error) zib_r4(line, 0, 5, fraction, false, error);
    if (!error) kurvo_arrow_desc(d[0], d[1], d[2], d[3], fraction, error);
}
