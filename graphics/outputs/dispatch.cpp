// Drawing on outputs through the drivers of their protocols: pen attributes,
// dashes and widths, moves and lines, clipped polylines, points, images.
#include "graphics/outputs/dispatch.h"

#include <algorithm>
#include <cmath>

#include "graphics/colours/colour.h"
#include "graphics/outputs/bitmap.h"
#include "graphics/colours/lut.h"
#include "graphics/message.h"
#include "graphics/tree/tree.h"
#include "system/message.h"

const std::array<std::array<float, 4>, 9> orbu_onoff = {{{0, 0, 0, 0},
                                                          {0, 0, 0, 0},
                                                          {0.25f, 0.2f, 0.25f, 0.2f},
                                                          {0.025f, 0.1f, 0.025f, 0.1f},
                                                          {0.25f, 0.2f, 0.075f, 0.2f},
                                                          {0.5f, 0.4f, 0.5f, 0.4f},
                                                          {0.5f, 0.2f, 0.075f, 0.2f},
                                                          {0.5f, 0.2f, 0.25f, 0.2f},
                                                          {0.1f, 0.15f, 0.1f, 0.15f}}};
const std::array<float, 9> orbu_onofflen = {0, 0, 0.9f, 0.25f, 0.725f, 1.8f, 0.975f, 1.15f, 0.5f};
const std::array<float, 5> orbu_graisse = {0.015f, 0.030f, 0.045f, 0.075f, 0.120f};

namespace {
std::array<const gt_driver *, gt_protocol_count + 2> drivers{};

const gt_driver *driver(const gt_output &o) { return gt_driver_of(gt_protocol_of(o)); }

bool drawable(const gt_output &o) { return orbu_usable() && gt_protocol_of(o) != gt_protocol_none; }

// Mean pixel scale of an output, pixels per cm.
float mean_scale(const gt_output &o) {
    float sx, sy;
    get_scale_awd(o, sx, sy);
    const orbu_directory *d = orbu_buffers.cw_directory;
    const float w = d ? d->page_x : 0, h = d ? d->page_y : 0;
    if (w + h == 0) return 0;
    return (w * std::fabs(sx) + h * std::fabs(sy)) / (w + h);
}

bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
} // namespace

const gt_driver *gt_driver_install(int protocol, const gt_driver *d) {
    if (protocol < 0 || protocol >= static_cast<int>(drivers.size())) return nullptr;
    const gt_driver *old = drivers[static_cast<std::size_t>(protocol)];
    drivers[static_cast<std::size_t>(protocol)] = d;
    return old;
}

const gt_driver *gt_driver_of(int protocol) {
    if (protocol < 0 || protocol >= static_cast<int>(drivers.size())) return nullptr;
    return drivers[static_cast<std::size_t>(protocol)];
}

void gt_drivers_reset_for_tests() { drivers.fill(nullptr); }

int gt_protocol_of(const gt_output &o) { return o.device ? o.device->protocol : gt_protocol_none; }

// ---------------------------------------------------------------- attributes

void set_attributs(gt_output &o, int dash, float weight, int colour) {
    set_dash(o, dash);
    set_weigh(o, weight);
    set_color(o, colour);
}

void set_dash(gt_output &o, int dash) {
    o.dash = dash;
    const int p = gt_protocol_of(o);
    const gt_driver *d = driver(o);
    const bool patterned = dash >= 2 && dash <= 8;
    if (p == gt_protocol_x) {
        std::array<float, 4> pixels{};
        bool dashed = false;
        if (patterned && orbu_graphic.user_hardw_line && o.device && o.device->hardware_dash) {
            const float c = mean_scale(o);
            for (std::size_t i = 0; i < 4; ++i)
                pixels[i] = std::max(1.0f, std::trunc(c * orbu_onoff[static_cast<std::size_t>(dash)][i]));
            dashed = true;
        }
        if (d && d->dash) d->dash(o, dashed, pixels);
    } else if (p == gt_protocol_postscript || p == gt_protocol_svg) {
        if (d && d->dash)
            d->dash(o, patterned, patterned ? orbu_onoff[static_cast<std::size_t>(dash)] : std::array<float, 4>{});
    }
}

std::int32_t set_weight_pixel(const gt_output &o) {
    if (o.weight <= 0.015f) return 0;
    const auto n = static_cast<std::int32_t>(std::trunc(mean_scale(o) * o.weight));
    return n < 2 ? 0 : n;
}

void set_weigh(gt_output &o, float weight) {
    o.weight = weight;
    const int p = gt_protocol_of(o);
    const gt_driver *d = driver(o);
    if (!d || !d->weight) return;
    if (p == gt_protocol_x || p == gt_protocol_png) d->weight(o, static_cast<float>(set_weight_pixel(o)));
    else if (p == gt_protocol_postscript || p == gt_protocol_svg) d->weight(o, weight);
}

void set_color(gt_output &o, int colour) {
    o.colour_id = colour;
    gtx_pen(o, colour, orbu_plot.gbl_pen);
}

void gtx_pen(gt_output &o, int id, const gt_lut &table) {
    const bool white = o.background != 0;
    int r = 0, g = 0, b = 0;
    auto named = [&](int k) {
        const auto &t = orbu_x11_rgb[static_cast<std::size_t>(k - 1)];
        r = t[0], g = t[1], b = t[2];
    };
    if (id == orbu_colour_background) named(white ? 139 : 7);
    else if (id == orbu_colour_foreground || id == orbu_colour_negative) named(white ? 7 : 139);
    else if (id >= 1 && id <= 142) named(id);
    else if (id <= -8 && id >= -23) {
        const int k = -id - 7;
        if (o.colour) {
            auto channel = [&](const std::vector<float> &v) {
                if (static_cast<int>(v.size()) < k) return 0;
                return static_cast<int>(v[static_cast<std::size_t>(k - 1)] * 255);
            };
            r = channel(table.red), g = channel(table.green), b = channel(table.blue);
        } else {
            const int j = white ? 23 + id : -id - 8;
            r = g = b = gt_nint(255.0f * static_cast<float>(j) / 15.0f);
        }
    } else {
        orbu_message(seve.e, "PEN", "Incorrect colour value");
        return;
    }
    if (!o.colour && id >= 1) {
        const int grey = gt_nint(rgb_to_grey(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)));
        r = g = b = grey;
    }
    o.colour_id = id;
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_none) return;
    if (p != gt_protocol_x && p != gt_protocol_postscript && p != gt_protocol_svg && p != gt_protocol_png) {
        orbu_message(seve.e, "PEN", "Internal error: unknown protocol");
        return;
    }
    const gt_driver *d = driver(o);
    if (!d) return;
    if (id == orbu_colour_negative && (p == gt_protocol_x || p == gt_protocol_png) && d->invert) return d->invert(o);
    if (d->colour) d->colour(o, r, g, b);
}

// ---------------------------------------------------------------- lines

void gtx_plot(gt_output &o, float x, float y, int code) {
    if (!drawable(o) || !finite(x, y)) return;
    const gt_driver *d = driver(o);
    if (!d) return;
    if (code == 3 && d->move) d->move(o, x, y);
    else if (code == 2 && d->draw) d->draw(o, x, y);
}

void gtx_weight(gt_output &o, float x1, float y1, float x2, float y2, bool first) {
    if (first) gtx_plot(o, x1, y1, 3);
    if (!o.device || o.device->hardware_weight) return gtx_plot(o, x2, y2, 2);
    const int n = std::max(1, static_cast<int>(set_weight_pixel(o)));
    const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
    for (int i = -((n - 1) / 2); i <= n / 2; ++i) {
        const float u = static_cast<float>(i) / 60.0f;
        auto shift = [&](float v, float lo, float hi) {
            v += u;
            if (i >= 1) v = std::min(v, hi);
            else if (i < 0) v = std::max(v, lo);
            return v;
        };
        if (steep) {
            gtx_plot(o, shift(x1, o.gx1, o.gx2), y1, 3);
            gtx_plot(o, shift(x2, o.gx1, o.gx2), y2, 2);
        } else {
            gtx_plot(o, x1, shift(y1, o.gy1, o.gy2), 3);
            gtx_plot(o, x2, shift(y2, o.gy1, o.gy2), 2);
        }
    }
}

void gtx_chopper(gt_output &o, float x1, float y1, float x2, float y2, bool first) {
    // A point that is not a number is not drawn, and leaves the pattern as it was.
    if (!finite(x1, y1) || !finite(x2, y2)) return;
    const int dash = o.dash;
    if (dash < 2 || dash > 8) return gtx_weight(o, x1, y1, x2, y2, first);
    const auto &piece = orbu_onoff[static_cast<std::size_t>(dash)];
    const float length = orbu_onofflen[static_cast<std::size_t>(dash)];
    o.dash_phase = std::fmod(o.dash_phase, length);
    const float phase = o.dash_phase;
    int k = 0;
    float r = phase;
    while (k < 4 && piece[static_cast<std::size_t>(k)] <= r) {
        r -= piece[static_cast<std::size_t>(k)];
        ++k;
    }
    if (k == 4) k = 0;
    bool m = first || o.restart;
    o.restart = m;
    const float D = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    float rest = piece[static_cast<std::size_t>(k)] - r;
    float cx = x1, cy = y1, left = D;
    while (true) {
        const float f = left == 0 ? 1.0f : std::min(rest, left) / left;
        const float nx = cx + f * (x2 - cx), ny = cy + f * (y2 - cy);
        if (k % 2 == 0) {
            if (o.weight <= 0.015f) {
                if (m) gtx_plot(o, cx, cy, 3);
                gtx_plot(o, nx, ny, 2);
            } else {
                gtx_weight(o, cx, cy, nx, ny, m);
            }
            o.restart = false;
            m = false;
        } else {
            m = true;
            o.restart = true;
        }
        left -= rest;
        if (left <= 0) break;
        cx = nx, cy = ny;
        k = (k + 1) % 4;
        rest = piece[static_cast<std::size_t>(k)];
    }
    o.dash_phase = phase + D;
}

int gtx_clip(const gt_output &o, float x, float y) {
    int code = 0;
    if (x < o.gx1) code |= 1;
    else if (x > o.gx2) code |= 2;
    if (y < o.gy1) code |= 4;
    else if (y > o.gy2) code |= 8;
    return code;
}

void gt_polyl(gt_output &o, const orbu_segment_data &item) {
    if (!drawable(o)) return;
    if (item.lut_ref) gtx_pen(o, o.colour_id, *item.lut_ref);
    if (item.count < 2) return;
    const bool hardware = orbu_graphic.user_hardw_line && o.device && o.device->hardware_weight &&
                          o.device->hardware_dash;
    float px = item.x[0], py = item.y[0];
    int pc = gtx_clip(o, px, py);
    bool pen_up = true;
    for (int i = 1; i < item.count; ++i) {
        const float sx2 = item.x[static_cast<std::size_t>(i)], sy2 = item.y[static_cast<std::size_t>(i)];
        float x1 = px, y1 = py, x2 = sx2, y2 = sy2;
        int c1 = pc, c2 = gtx_clip(o, x2, y2);
        bool visible = true;
        while (c1 != 0 || c2 != 0) {
            if ((c1 & c2) != 0) {
                visible = false;
                break;
            }
            const bool first_point = c1 != 0;
            const int c = first_point ? c1 : c2;
            float x = 0, y = 0;
            if (c & 1) x = o.gx1, y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
            else if (c & 2) x = o.gx2, y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
            else if (c & 4) y = o.gy1, x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
            else y = o.gy2, x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
            if (!finite(x, y)) {
                visible = false;
                break;
            }
            if (first_point) x1 = x, y1 = y, c1 = gtx_clip(o, x, y);
            else x2 = x, y2 = y, c2 = gtx_clip(o, x, y);
        }
        if (visible) {
            if (hardware) {
                if (pen_up) gtx_plot(o, x1, y1, 3);
                gtx_plot(o, x2, y2, 2);
            } else {
                gtx_chopper(o, x1, y1, x2, y2, pen_up);
            }
        }
        px = sx2, py = sy2;
        pc = gtx_clip(o, px, py);
        pen_up = pc != 0;
    }
}

void gti_points(gt_output &o, const orbu_segment_data &item) {
    if (!drawable(o)) return;
    if (item.lut_ref) gtx_pen(o, o.colour_id, *item.lut_ref);
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_x) {
        for (int i = 0; i < item.count; ++i)
            gtx_plot(o, item.x[static_cast<std::size_t>(i)], item.y[static_cast<std::size_t>(i)], 3);
        return;
    }
    const gt_driver *d = driver(o);
    if (d && d->points && item.count > 0) d->points(o, item.count, item.x.data(), item.y.data());
}

// ---------------------------------------------------------------- other items

void gti_image(gt_output &o, const gt_image &image) {
    const int p = gt_protocol_of(o);
    if (p != gt_protocol_x && p != gt_protocol_postscript && p != gt_protocol_svg && p != gt_protocol_png) return;
    // Logarithmic scaling with a low cut of 0 or less is refused on every output.
    if (!gt_image_drawable(image)) return;
    if (p == gt_protocol_x) return gti_ximage(o, image);
    const gt_driver *d = driver(o);
    if (d && d->image) d->image(o, image);
}

void gti_trace(gt_output &o, std::string_view text) {
    if (gt_protocol_of(o) != gt_protocol_postscript) return;
    const gt_driver *d = driver(o);
    if (d && d->trace) d->trace(o, text);
}

void gti_xforceupdate(gt_output &o) { o.window.force_update = 2; }

void protocol_image_inquire(gt_device &device) {
    const int p = device.protocol;
    if (p == gt_protocol_x || p == gt_protocol_postscript || p == gt_protocol_svg || p == gt_protocol_png) {
        const gt_driver *d = gt_driver_of(p);
        if (d && d->inquire) d->inquire(device);
    }
    device.lut_redraw = p == gt_protocol_x || p == gt_protocol_png;
}
