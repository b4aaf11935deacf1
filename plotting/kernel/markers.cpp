// Marker shapes and arrowheads, in page units.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/tree/tree.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"

namespace {
constexpr int max_sides = 256;
constexpr int buffer = 2 * max_sides + 2;

// Straight to the device: a move to the first point and lines to the others.
void polyline_unclipped(int n, const float *x, const float *y) {
    auto &k = kurvo_kernel;
    gtreloc(x[0], y[0]);
    for (int i = 1; i < n; ++i) gtdraw(x[i], y[i]);
    k.gxp = x[n - 1];
    k.gyp = y[n - 1];
}

// The angle of the direction from the tip (x, y) back to the tail (xp, yp).
double arrow_angle(float x, float y, float xp, float yp) {
    if (x < xp) return std::atan(double(y - yp) / double(x - xp));
    if (x > xp) return std::atan(double(y - yp) / double(x - xp)) + M_PI;
    if (y > yp) return -M_PI / 2;
    if (y < yp) return M_PI / 2;
    return M_PI;
}

struct arrow_head {
    float nx, ny, b1x, b1y, b2x, b2y;
};
arrow_head head_of(float x, float y) {
    const auto &k = kurvo_kernel;
    const double a = arrow_angle(x, y, k.xp, k.yp);
    const double h = 0.5 * double(k.csymb) * double(k.expand);
    return {static_cast<float>(x + 0.707 * h * std::cos(a)), static_cast<float>(y + 0.707 * h * std::sin(a)),
            static_cast<float>(x + 1.732 * h * std::cos(a + M_PI / 6)),
            static_cast<float>(y + 1.732 * h * std::sin(a + M_PI / 6)),
            static_cast<float>(x + 1.732 * h * std::cos(a - M_PI / 6)),
            static_cast<float>(y + 1.732 * h * std::sin(a - M_PI / 6))};
}
} // namespace

void gr_point(int nsides, int style) {
    auto &k = kurvo_kernel;
    const auto &K = kurvo01;
    const float xc = k.xp, yc = k.yp;
    const float r = 0.5f * k.csymb * k.expand;
    if (nsides < 2 || r == 0) {
        grdots(1, &xc, &yc);
        return;
    }
    const int n = std::min(nsides, max_sides);
    bool clip = false;
    if (!k.noclip) {
        if (xc + r < K.box_xmin || xc - r > K.box_xmax || yc + r < K.box_ymin || yc - r > K.box_ymax) return;
        clip = !(xc - r >= K.box_xmin && xc + r <= K.box_xmax && yc - r >= K.box_ymin && yc + r <= K.box_ymax);
    }
    const double step = 2 * M_PI / n;
    const double t0 = (3 * M_PI + step) / 2 + k.sangle * M_PI / 180;
    auto vx = [&](double t) { return static_cast<float>(xc + r * std::cos(t)); };
    auto vy = [&](double t) { return static_cast<float>(yc + r * std::sin(t)); };
    std::array<float, buffer> x{}, y{};
    int m = 0;
    auto put = [&](float a, float b) {
        x[std::size_t(m)] = a;
        y[std::size_t(m)] = b;
        ++m;
    };
    if (style == 1 && n != 2) {
        put(xc, yc);
        for (int i = 0; i < n; ++i) {
            put(vx(t0 + i * step), vy(t0 + i * step));
            put(xc, yc);
        }
    } else if ((style == 2 || style == 4) && n != 2) {
        put(vx(t0), vy(t0));
        for (int i = 1; i <= n; ++i) {
            const float px = x[std::size_t(m - 1)], py = y[std::size_t(m - 1)];
            const float qx = vx(t0 + i * step), qy = vy(t0 + i * step);
            put(xc + 0.25f * (px + qx - 2 * xc), yc + 0.25f * (py + qy - 2 * yc));
            put(qx, qy);
        }
    } else if (style == 3 && n != 2) {
        // The same vertices as the outline, starting from the next one.
        for (int i = 1; i <= n + 1; ++i) put(vx(t0 + i * step), vy(t0 + i * step));
    } else if (style == 0 || n == 2) {
        for (int i = 0; i <= n; ++i) put(vx(t0 + i * step), vy(t0 + i * step));
    } else {
        return;  // no shape for other styles
    }
    const bool filled = (style == 3 || style == 4) && n != 2;
    if (!filled) {
        if (clip) grpoly(m, x.data(), y.data());
        else polyline_unclipped(m, x.data(), y.data());
    } else {
        // Closed by repeating the first point, then filled.
        if (x[std::size_t(m - 1)] != x[0] || y[std::size_t(m - 1)] != y[0]) put(x[0], y[0]);
        if (clip) {
            std::array<float, buffer * 2> cx{}, cy{};
            clip_poly(m, x.data(), y.data(), cx.data(), cy.data(), static_cast<int>(cx.size()));
            gr_fillpoly(m, cx.data(), cy.data());
        } else {
            gr_fillpoly(m, x.data(), y.data());
        }
    }
    grelocate(xc, yc);
}

void garrow(float x, float y) {
    const auto &k = kurvo_kernel;
    const arrow_head h = head_of(x, y);
    gdraw(h.nx, h.ny);
    bool error = false;
    gr_segm_close(error);
    gr_segm("ARROW", error);
    setdas(1);
    std::array<float, 5> px = {h.nx, h.b1x, x, h.b2x, h.nx}, py = {h.ny, h.b1y, y, h.b2y, h.ny};
    if (!k.noclip) {
        std::array<float, 8> cx{}, cy{};
        int m = 5;
        clip_poly(m, px.data(), py.data(), cx.data(), cy.data(), 8);
        gr_fillpoly(m, cx.data(), cy.data());
    } else {
        gr_fillpoly(5, px.data(), py.data());
    }
    grelocate(x, y);
}

void garrow2(float x, float y) {
    const arrow_head h = head_of(x, y);
    gdraw(h.nx, h.ny);
    gdraw(h.b1x, h.b1y);
    gdraw(x, y);
    gdraw(h.b2x, h.b2y);
    gdraw(h.nx, h.ny);
    grelocate(x, y);
}
