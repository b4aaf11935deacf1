// Drawing primitives: pen moves and clipped lines, polylines and dots,
// connected runs of user points, markers at points, fills and hatching,
// stroke text.
#include "plotting/kernel/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "graphics/colours/colour.h"
#include "graphics/tree/polygon.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/references.h"
#include "plotting/kernel/arrays.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/interrupt.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {
auto &K = kurvo01;
auto &k = kurvo_kernel;

constexpr int chunk = 1024;  // points of one polyline sent by the connect routines

kurvo_poly_listener poly_listener = nullptr;
std::int64_t hatch_limit = 1000000;

// The polygon buffers of the fills: the polygon (closed) and its clipped form.
struct kurvo_work_t {
    std::vector<float> xwork, ywork, xworu, yworu;
};
kurvo_work_t kurvo_work;

bool finite(float v) { return std::isfinite(v); }

// Cohen and Sutherland: the visible part of a segment, false when none.
bool clip_segment(float &x1, float &y1, float &x2, float &y2) {
    int c1 = grclip(x1, y1), c2 = grclip(x2, y2);
    while (c1 != 0 || c2 != 0) {
        if ((c1 & c2) != 0) return false;
        const bool first = c1 != 0;
        const int c = first ? c1 : c2;
        float x = 0, y = 0;
        if (c & 1) {
            y = y1 + (y2 - y1) * (K.box_xmin - x1) / (x2 - x1);
            x = K.box_xmin;
        } else if (c & 2) {
            y = y1 + (y2 - y1) * (K.box_xmax - x1) / (x2 - x1);
            x = K.box_xmax;
        } else if (c & 4) {
            x = x1 + (x2 - x1) * (K.box_ymin - y1) / (y2 - y1);
            y = K.box_ymin;
        } else {
            x = x1 + (x2 - x1) * (K.box_ymax - y1) / (y2 - y1);
            y = K.box_ymax;
        }
        if (first) {
            x1 = x;
            y1 = y;
            c1 = grclip(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = grclip(x2, y2);
        }
    }
    return true;
}

void us_to_int(const double *x, const double *y, float *xp, float *yp, std::int64_t n) { us8_to_int(x, y, xp, yp, n); }
void us_to_int(const float *x, const float *y, float *xp, float *yp, std::int64_t n) { us4_to_int(x, y, xp, yp, n); }

// Centering code from a page point: its place relative to the box.
int centre(float x, float y) {
    const int column = x < K.box_xmin ? 1 : x > K.box_xmax ? 3 : 2;
    const int row = y < K.box_ymin ? 0 : y > K.box_ymax ? 6 : 3;
    return column + row;
}

// Connected runs of unblanked points, chunks of at most `chunk` points that
// overlap by one point. A point with a non-finite coordinate is blanked.
template <class T>
void connect(std::int64_t n, const T *x, const T *y, T bval, T eval) {
    if (n < 2) return;
    std::array<float, chunk> px{}, py{};
    std::array<T, chunk> ux{}, uy{};
    int m = 0;
    bool carried = false;  // the one point held was carried over from a full chunk
    auto flush = [&]() {
        if (m == 1 && !carried) {
            float a = 0, b = 0;
            us_to_int(ux.data(), uy.data(), &a, &b, 1);
            grelocate(a, b);
            gdraw(a, b);
        } else if (m > 1) {
            us_to_int(ux.data(), uy.data(), px.data(), py.data(), m);
            grpoly(m, px.data(), py.data());
        }
    };
    for (std::int64_t i = 0; i < n; ++i) {
        const T xi = x[i], yi = y[i];
        const bool blank = !std::isfinite(xi) || !std::isfinite(yi) ||
                           (eval >= 0 && std::fabs(yi - bval) <= eval);
        if (blank) {
            flush();
            m = 0;
            carried = false;
            continue;
        }
        ux[std::size_t(m)] = xi;
        uy[std::size_t(m)] = yi;
        carried = false;
        if (++m == chunk) {
            flush();
            ux[0] = ux[chunk - 1];
            uy[0] = uy[chunk - 1];
            m = 1;
            carried = true;
        }
    }
    flush();
}


template <class T>
void ufill(std::int64_t n, const T *x, const T *y) {
    if (n < 2) return;
    bool error = false;
    reallocate_poly_buffers(n, error);
    if (error) return;
    auto &W = kurvo_work;
    us_to_int(x, y, W.xwork.data(), W.ywork.data(), n);
    W.xwork[std::size_t(n)] = W.xwork[0];
    W.ywork[std::size_t(n)] = W.ywork[0];
    int m = static_cast<int>(n + 1);
    clip_poly(m, W.xwork.data(), W.ywork.data(), W.xworu.data(), W.yworu.data(), static_cast<int>(W.xworu.size()));
    gr_fillpoly(m, W.xworu.data(), W.yworu.data());
}

template <class T>
void text_at(std::int64_t n, const T *x, const T *y, std::string_view text, int centering, T bval, T eval) {
    if (n <= 0) return;
    // Code 0: the code follows the last cursor point's place relative to the box.
    const int code = centering == 0 ? centre(K.cursor_x, K.cursor_y) : centering;
    const int len = static_cast<int>(text.size());
    for (std::int64_t i = 0; i < n; ++i) {
        if (kurvo_blanked(double(y[i]), double(bval), double(eval))) continue;
        if (centering >= 0) relocate(double(x[i]), double(y[i]));
        putlabel(len, text, std::abs(code), k.tangle, false);
    }
}
} // namespace

void kurvo_set_poly_listener_for_tests(kurvo_poly_listener listener) { poly_listener = listener; }
void kurvo_set_hatch_limit_for_tests(std::int64_t limit) { hatch_limit = limit; }

// ---------------------------------------------------------------- lines

void relocate(double x, double y) {
    k.xp = kurvo_user_to_page_x(x);
    k.yp = kurvo_user_to_page_y(y);
}

void grelocate(float xp, float yp) {
    k.xp = xp;
    k.yp = yp;
}

void draw(double x, double y) { gdraw(kurvo_user_to_page_x(x), kurvo_user_to_page_y(y)); }

void gdraw(float xp, float yp) {
    float x1 = k.xp, y1 = k.yp, x2 = xp, y2 = yp;
    k.xp = xp;
    k.yp = yp;
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
    if (!k.noclip && !clip_segment(x1, y1, x2, y2)) return;
    grline(x1, y1, x2, y2);
}

void grline(float x1, float y1, float x2, float y2) {
    if (x1 != k.gxp || y1 != k.gyp) gtreloc(x1, y1);
    gtdraw(x2, y2);
    k.gxp = x2;
    k.gyp = y2;
}

int grclip(float xp, float yp) {
    int c = 0;
    if (xp < K.box_xmin) c = 1;
    else if (xp > K.box_xmax) c = 2;
    if (yp < K.box_ymin) c += 4;
    else if (yp > K.box_ymax) c += 8;
    return c;
}

void grpoly(int n, const float *xp, const float *yp) {
    if (n < 1) return;
    if (poly_listener) poly_listener(n, xp, yp);
    k.xp = xp[n - 1];
    k.yp = yp[n - 1];
    if (n == 1) return;
    // Outcodes, -1 for a point with a non-finite coordinate (never drawn).
    auto code = [](float x, float y) { return finite(x) && finite(y) ? grclip(x, y) : -1; };
    int previous = code(xp[0], yp[0]);
    for (int i = 1; i < n; ++i) {
        const int c = code(xp[i], yp[i]);
        if ((previous | c) == 0) {
            // Both ends inside: the common case, no clipping arithmetic.
            if (xp[i - 1] != k.gxp || yp[i - 1] != k.gyp) gtreloc(xp[i - 1], yp[i - 1]);
            gtdraw(xp[i], yp[i]);
            k.gxp = xp[i];
            k.gyp = yp[i];
        } else if (previous >= 0 && c >= 0 && (previous & c) == 0) {
            float x1 = xp[i - 1], y1 = yp[i - 1], x2 = xp[i], y2 = yp[i];
            if (clip_segment(x1, y1, x2, y2)) grline(x1, y1, x2, y2);
        }
        previous = c;
    }
}

void grdots(int n, const float *xp, const float *yp) {
    if (n < 1) return;
    k.xp = xp[n - 1];
    k.yp = yp[n - 1];
    int i = 0;
    while (i < n) {
        while (i < n && (!finite(xp[i]) || !finite(yp[i]) || grclip(xp[i], yp[i]) != 0)) ++i;
        const int first = i;
        while (i < n && finite(xp[i]) && finite(yp[i]) && grclip(xp[i], yp[i]) == 0) ++i;
        if (i > first) {
            bool error = false;
            orbu_points(i - first, xp + first, yp + first, error);
            if (error) return;
        }
    }
}

bool gr_clip(bool on) {
    const bool previous = !k.noclip;
    k.noclip = !on;
    return previous;
}

void cross(float x1, float y1, float x2, float y2, float xmin, float xmax, float ymin, float ymax, float &cx1,
           float &cy1, float &cx2, float &cy2, bool &inside) {
    cx1 = x1;
    cy1 = y1;
    cx2 = x2;
    cy2 = y2;
    // Cut by a vertical line x = e, keeping the side `keep_greater`.
    auto cut_x = [&](float e, bool keep_greater) {
        const bool out1 = keep_greater ? cx1 < e : cx1 > e, out2 = keep_greater ? cx2 < e : cx2 > e;
        if (out1 == out2) return;
        const float y = cy1 + (cy2 - cy1) * (e - cx1) / (cx2 - cx1);
        if (out1) {
            cx1 = e;
            cy1 = y;
        } else {
            cx2 = e;
            cy2 = y;
        }
    };
    auto cut_y = [&](float e, bool keep_greater) {
        const bool out1 = keep_greater ? cy1 < e : cy1 > e, out2 = keep_greater ? cy2 < e : cy2 > e;
        if (out1 == out2) return;
        const float x = cx1 + (cx2 - cx1) * (e - cy1) / (cy2 - cy1);
        if (out1) {
            cx1 = x;
            cy1 = e;
        } else {
            cx2 = x;
            cy2 = e;
        }
    };
    cut_x(xmin, true);
    cut_x(xmax, false);
    cut_y(ymin, true);
    cut_y(ymax, false);
    auto in = [&](float x, float y) { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; };
    inside = in(cx1, cy1) && in(cx2, cy2);
}

void relog(float yp, float xp) { grelocate(xp, yp); }
void drawg(float yp, float xp) { gdraw(xp, yp); }

// ---------------------------------------------------------------- user arrays

void gr8_connect(std::int64_t n, const double *x, const double *y, double bval, double eval) {
    connect(n, x, y, bval, eval);
}
void gr4_connect(std::int64_t n, const float *x, const float *y, float bval, float eval) {
    connect(n, x, y, bval, eval);
}

void gr8_marker(std::int64_t n, const double *x, const double *y, double bval, double eval) {
    if (n < 1) return;
    int sides = 0, style = 0;
    inqsid(sides);
    inqsty(style);
    setdas(1);
    std::int64_t first = 0, count = 0, next = 1;
    do {
        find_blank8(y, bval, eval, n, first, count, next);
        if (count > 0)
            points(&sides, &style, -1, 1, x + first - 1, y + first - 1, nullptr, count, true);
    } while (next != 0);
}

void gr4_marker(std::int64_t n, const float *x, const float *y, float bval, float eval) {
    if (n < 1) return;
    int sides = 0, style = 0;
    inqsid(sides);
    inqsty(style);
    setdas(1);
    for (std::int64_t i = 0; i < n; ++i) {
        if (kurvo_blanked(double(y[i]), double(bval), double(eval)) || !std::isfinite(x[i])) continue;
        relocate(double(x[i]), double(y[i]));
        gr_point(sides, style);
    }
}

void points(const int *nsides, const int *style, float size, float power, const double *x, const double *y,
            const double *z, std::int64_t n, bool same) {
    if (n < 1) return;
    setdas(1);
    if (same && nsides[0] < 2) {
        std::vector<float> px, py;
        try {
            px.resize(std::size_t(n));
            py.resize(std::size_t(n));
        } catch (const std::bad_alloc &) {
            bool error = false;
            failed_allocate("POINTS", "points", 1, error);
            return;
        }
        us8_to_int(x, y, px.data(), py.data(), n);
        for (std::int64_t i = 0; i < n; i += 0x40000000) {
            const int m = static_cast<int>(std::min<std::int64_t>(n - i, 0x40000000));
            grdots(m, px.data() + i, py.data() + i);
        }
        return;
    }
    const float kept = k.csymb;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::size_t j = same ? 0 : std::size_t(i);
        if (size > 0 && z) k.csymb = static_cast<float>(std::pow(std::fabs(z[i]), double(power)) * size);
        relocate(x[i], y[i]);
        gr_point(nsides[j], style[j]);
    }
    k.csymb = kept;
}

void gr8_text(std::int64_t n, const double *x, const double *y, std::string_view text, int centering, double bval,
              double eval) {
    text_at(n, x, y, text, centering, bval, eval);
}
void gr4_text(std::int64_t n, const float *x, const float *y, std::string_view text, int centering, float bval,
              float eval) {
    text_at(n, x, y, text, centering, bval, eval);
}

// ---------------------------------------------------------------- fills

void gr8_ufill(std::int64_t n, const double *x, const double *y) { ufill(n, x, y); }
void gr4_ufill(std::int64_t n, const float *x, const float *y) { ufill(n, x, y); }

void gr_fillpoly(int n, const float *xp, const float *yp) {
    if (n < 1) return;
    bool error = false;
    orbu_fillpoly(n, xp, yp, false, error);
}

void reallocate_poly_buffers(std::int64_t n, bool &error) {
    auto &W = kurvo_work;
    if (!W.xwork.empty() && std::int64_t(W.xwork.size()) >= n + 1) return;
    W = kurvo_work_t{};
    try {
        W.xwork.resize(std::size_t(n + 1));
        W.ywork.resize(std::size_t(n + 1));
        W.xworu.resize(std::size_t(3 * n / 2 + 1));
        W.yworu.resize(std::size_t(3 * n / 2 + 1));
    } catch (const std::bad_alloc &) {
        W = kurvo_work_t{};
        failed_allocate("POLY", "buffers", 1, error);
    }
}

void grfill(const std::string &line, bool &error) {
    if (zib_present(2, 1)) {
        int id = 0;
        orbu_pencol_arg2id("CONNECT", line, 2, 1, id, error);
        if (error) return;
        setcol(id);
    }
    const int nargs = zib_narg(0);
    if (nargs != 0 && nargs != 2) return;
    int type = 0;
    std::int64_t n = 0;
    zib_vardesc xd, yd;
    get_incarnation("FILL", line, type, n, xd, yd, error);
    if (error) return;
    if (type == zib_type_dble) gr8_ufill(n, static_cast<const double *>(xd.addr), static_cast<const double *>(yd.addr));
    else gr4_ufill(n, static_cast<const float *>(xd.addr), static_cast<const float *>(yd.addr));
    zib_volatile(xd);
    zib_volatile(yd);
}

void gr8_hatch(std::string_view routine, std::int64_t n, const double *x, const double *y, float angle,
               float separation, float phase, bool &error) {
    if (separation == 0) {
        kurvo_message(seve.e, routine, "Hatching separation must be non-zero");
        error = true;
        return;
    }
    if (n < 2) return;
    std::vector<float> px(std::size_t(n) + 1), py(std::size_t(n) + 1);
    us8_to_int(x, y, px.data(), py.data(), n);
    const double c = std::cos(-double(angle)), s = std::sin(-double(angle));
    float ymin = 0, ymax = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double xp = px[std::size_t(i)], yp = py[std::size_t(i)];
        px[std::size_t(i)] = static_cast<float>(c * xp - s * yp);
        py[std::size_t(i)] = static_cast<float>(s * xp + c * yp);
        if (i == 0 || py[std::size_t(i)] < ymin) ymin = py[std::size_t(i)];
        if (i == 0 || py[std::size_t(i)] > ymax) ymax = py[std::size_t(i)];
    }
    std::int32_t count = static_cast<std::int32_t>(n);
    if (px[std::size_t(n - 1)] != px[0] || py[std::size_t(n - 1)] != py[0]) {
        // The outline is closed for the crossings.
        px[std::size_t(n)] = px[0];
        py[std::size_t(n)] = py[0];
        ++count;
    }
    const double sep = std::fabs(double(separation));
    const double y0 = sep * (std::floor(double(ymin) / sep) + double(phase));
    // The line count, stepped by an integer: a separation below the float
    // spacing of the ordinates would otherwise never end.
    const double lines = std::ceil((double(ymax) - y0) / sep);
    if (!(lines <= double(hatch_limit))) {
        kurvo_message(seve.e, routine,
                      "Hatching separation too small: more than " + std::to_string(hatch_limit) + " lines");
        error = true;
        return;
    }
    std::vector<float> starts, ends;
    for (std::int64_t j = 0; j < static_cast<std::int64_t>(lines); ++j) {
        const double yl = y0 + double(j) * sep;
        if (!(yl < double(ymax))) break;
        if ((j & 1023) == 1023 && zib_ctrlc()) {
            kurvo_message(seve.w, routine, "Hatching interrupted");
            error = true;
            return;
        }
        int nspans = 0;
        gr4_bltlis(1, 1, 1, &count, px.data(), py.data(), static_cast<float>(yl), nspans, starts, ends);
        for (int p = 0; p < nspans; ++p) {
            const double xl = starts[std::size_t(p)], xu = ends[std::size_t(p)];
            grelocate(static_cast<float>(c * xl + s * yl), static_cast<float>(c * yl - s * xl));
            gdraw(static_cast<float>(c * xu + s * yl), static_cast<float>(c * yl - s * xu));
        }
    }
}

void parse_polygon_drawing(std::string_view routine, const std::string &line, int fill_option, int hatch_option,
                           polygon_drawing &d, bool &error) {
    d.outline = false;
    inqpen(d.outline_pen);
    d.filled = zib_present(fill_option, 0);
    if (d.filled) {
        inqcol(d.fill_colour);
        if (zib_present(fill_option, 1)) orbu_pencol_arg2id(routine, line, fill_option, 1, d.fill_colour, error);
        if (error) return;
    }
    d.hatched = zib_present(hatch_option, 0);
    if (!d.hatched) return;
    inqpen(d.hatch_pen);
    zib_i4(line, hatch_option, 1, d.hatch_pen, false, error);
    float degrees = 45, separation = 0.25f, phase = 0;
    zib_r4(line, hatch_option, 2, degrees, false, error);
    zib_r4(line, hatch_option, 3, separation, false, error);
    zib_r4(line, hatch_option, 4, phase, false, error);
    if (error) return;
    d.hatch_angle = static_cast<float>(double(degrees) * M_PI / 180.0);
    d.hatch_separation = separation;
    d.hatch_phase = phase - std::floor(phase);
}

// ---------------------------------------------------------------- text

void gstring(int n, std::string_view text, float angle, int extra) {
    const float size = k.cdef * k.expand;
    const float c = std::cos(angle), s = std::sin(angle);
    const float length = gtchar(n, text, size, k.xp, k.yp, c, s, 6, k.i_font, extra, grpoly);
    k.xp += length * c;
    k.yp += length * s;
}

void gstrlen(int n, std::string_view text, float &length) {
    length = gtg_charlen(n, text, k.cdef * k.expand, k.i_font);
}
