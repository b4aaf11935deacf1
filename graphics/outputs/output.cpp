// Output slots, device set-up and the conversions between page units and pixels.
#include "graphics/outputs/output.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "graphics/message.h"
#include "graphics/tree/records.h"
#include "graphics/util.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/message.h"
#include "system/text.h"
#include "terminal/screen.h"

orbu_protocol_t orbu_protocol;

const std::array<std::string_view, 10> gt_device_list = {"NONE", "IMAGE", "XPORTRAIT", "XLANDSCAPE", "PS",
                                                         "EPS",  "PDF",   "EPDF",      "SVG",        "PNG"};
const std::array<std::string_view, gt_protocol_count> gt_protocol_list = {
    "NONE", "TEKTRO", "REGIS", "HPGL", "ARGS", "GT600", "VICOM", "HP2648", "MVAX_GPX", "X", "POSTSCRIPT", "PICT",
    "SVG",  "PNG"};

namespace {
std::string handle_text(const void *p) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(reinterpret_cast<std::intptr_t>(p)));
    return text;
}
} // namespace

// ---------------------------------------------------------------- slots

void get_free_slot_output(gt_output *&output, bool &error) {
    for (int i = 1; i <= gt_output_slots; ++i) {
        gt_output &o = orbu_protocol.all_outputs[static_cast<std::size_t>(i)];
        if (!o.in_use) {
            o.in_use = true;
            output = &o;
            return;
        }
    }
    orbu_message(seve.e, "DEVICE", "Can not create more than 20 windows");
    output = nullptr;
    error = true;
}

void get_slot_output_by_genv(const qgtk_genv *genv, gt_output *&output, bool verbose, bool &found, bool &error) {
    for (int i = 1; i <= gt_output_slots; ++i) {
        gt_output &o = orbu_protocol.all_outputs[static_cast<std::size_t>(i)];
        if (o.in_use && o.window.genv == genv) {
            output = &o;
            found = true;
            return;
        }
    }
    found = false;
    output = nullptr;
    if (verbose) {
        orbu_message(seve.e, "GET_SLOT_OUTPUT_BY_GENV",
                     "Internal error: output instance not found (genv = " + handle_text(genv) + ")");
        error = true;
    }
}

void get_slot_output_by_num(const orbu_directory *directory, int number, gt_output *&output, bool &error) {
    qgtk_genv *genv = directory ? c_get_win_genv(directory->genvs, number) : nullptr;
    bool found = false;
    get_slot_output_by_genv(genv, output, true, found, error);
    if (!found)
        orbu_message(seve.e, "GET_SLOT_OUTPUT_BY_NUM",
                     "Internal error: output instance not found (num = " + std::to_string(number) + ")");
}

void free_slot_output_by_genv(const qgtk_genv *genv, bool &error) {
    gt_output *o = nullptr;
    bool found = false, e = false;
    get_slot_output_by_genv(genv, o, false, found, e);
    if (!found) {
        orbu_message(seve.e, "FREE_SLOT_OUTPUT_BY_GENV", "Internal error: output instance not found");
        error = true;
        return;
    }
    gt_output_reset(*o);
}

void gt_bitmap_deallocate(gt_bitmap *&bitmap) {
    if (!bitmap) return;
    for (auto *&p : bitmap->planes) {
        delete[] p;
        p = nullptr;
    }
    delete bitmap;
    bitmap = nullptr;
}

void x_display_reset(x_display &w) {
    w.genv = nullptr;
    w.zoom = false;
    w.name.clear();
    w.size = {0, ' ', 0, ' '};
    w.position = {-1.0f, ' ', -1.0f, ' '};
    gt_bitmap *b = w.first_bitmap;
    while (b) {
        gt_bitmap *next = b->next;
        gt_bitmap_deallocate(b);
        b = next;
    }
    w.first_bitmap = w.last_bitmap = nullptr;
}

void gt_output_reset(gt_output &o) {
    o.in_use = false;
    o.autorotate = 0;
    o.autoscale = -1;
    o.px1 = o.px2 = o.py1 = o.py2 = 0;
    o.dash = 1;
    o.weight = 0.015f;
    o.colour_id = 1;
    x_display_reset(o.window);
}

int get_window_usernum(const orbu_directory *directory, int number, bool &error) {
    gt_output *o = nullptr;
    bool e = false;
    get_slot_output_by_num(directory, number, o, e);
    if (e || !o) {
        error = true;
        return 0;
    }
    return o->window.user_number;
}

int get_window_cnum(const orbu_directory *directory, int usernum, bool &error) {
    if (error) return -1;
    if (!directory || directory->window_count == 0) return 0;
    for (int i = 0; i < directory->window_count; ++i) {
        gt_output *o = nullptr;
        bool e = false;
        get_slot_output_by_num(directory, i, o, e);
        if (e || !o) return -1;
        if (o->window.user_number == usernum) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- devices

void orbu_default(gt_device &d) { d = gt_device{}; }

void gtx_setup(std::string_view name, gt_device &device, bool &error) {
    std::string word(name);
    zib_upper(word);
    std::string full;
    int index = 0;
    bool e = false;
    zib_ambigs("GTOPEN", word, full, index, std::span<const std::string_view>(gt_device_list), e);
    if (e) {
        error = true;
        return;
    }
    gt_device d;
    d.index = index - 1;
    if (full == "NONE") {
        d.protocol = gt_protocol_none;
        d.image_colours = 128;
    } else if (full == "IMAGE") {
        d.protocol = gt_protocol_x;
        d.px1 = 1, d.px2 = 750, d.py1 = 1, d.py2 = 545;
        d.init1 = "B", d.init_length1 = 1;
        d.init2 = "ZZ", d.init_length2 = 2;
    } else if (full == "XPORTRAIT") {
        d.protocol = gt_protocol_x;
        d.px1 = 1, d.px2 = 500, d.py1 = 1, d.py2 = 750;
    } else if (full == "XLANDSCAPE") {
        d.protocol = gt_protocol_x;
        d.px1 = 1, d.px2 = 715, d.py1 = 1, d.py2 = 545;
    } else if (full == "PS" || full == "PDF" || full == "EPS" || full == "EPDF") {
        d.protocol = gt_protocol_postscript;
        d.rxy = (full == "PS" || full == "PDF") ? 1.00503f : 1.0f;
        std::string paper = "A4";
        zib_getlog_ch("ZUN_PAPER_SIZE", paper);
        zib_upper(paper);
        const std::string p(orbu_trim(paper));
        if (p == "A4") {
            d.px1 = 180, d.px2 = 2600, d.py1 = 60, d.py2 = 1960;
        } else if (p == "8.5X11" || p == "US_LETTER") {
            d.px1 = 180, d.px2 = 2500, d.py1 = 60, d.py2 = 1900;
        } else {
            orbu_message(seve.e, "GTOPEN", "Unknown paper format " + p);
            error = true;
            return;
        }
    } else if (full == "SVG") {
        d.protocol = gt_protocol_svg;
        d.px1 = 0, d.px2 = 799, d.py1 = 559, d.py2 = 0;
        d.pixel_offset = 0.0f;
    } else if (full == "PNG") {
        d.protocol = gt_protocol_png;
        d.px1 = 1, d.px2 = 800, d.py1 = 1, d.py2 = 560;
    }
    device = d;
}

// ---------------------------------------------------------------- conversions

std::int32_t gt_nint(float v) {
    if (!std::isfinite(v)) return 0;
    const float r = std::round(v);  // halves away from zero
    if (r >= 2147483520.0f) return INT32_MAX;
    if (r <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

void get_scale_awd(const gt_output &o, float &sx, float &sy) {
    const int nx = o.px1 < o.px2 ? o.px2 - o.px1 + 1 : o.px2 - o.px1 - 1;
    const int ny = o.py1 < o.py2 ? o.py2 - o.py1 + 1 : o.py2 - o.py1 - 1;
    const float rxy = o.device ? o.device->rxy : 1.0f;
    const float ex = (o.gx2 - o.gx1) / static_cast<float>(nx);
    const float ey = (o.gy2 - o.gy1) / static_cast<float>(ny);
    const bool negate = ex / ey <= 0;
    if (std::fabs(ex) <= std::fabs(ey) * rxy) {
        sy = 1.0f / ey;
        sx = (1.0f / ey) / rxy;
        if (negate) sx = -sx;
    } else {
        sx = 1.0f / ex;
        sy = rxy / ex;
        if (negate) sy = -sy;
    }
}

void get_central_pixel_awd(const gt_output &o, float &cx, float &cy) {
    const float off = o.device ? o.device->pixel_offset : 0.5f;
    cx = static_cast<float>(o.px1 + o.px2) * 0.5f + 0.5f - off;
    cy = static_cast<float>(o.py1 + o.py2) * 0.5f + 0.5f - off;
}

void get_central_clipping_awd(const gt_output &o, float &wx, float &wy) {
    wx = (o.gx1 + o.gx2) * 0.5f;
    wy = (o.gy1 + o.gy2) * 0.5f;
}

void world_to_pixel_r4(const gt_output &o, float x, float y, float &px, float &py) {
    float sx, sy, cx, cy, wx, wy;
    get_scale_awd(o, sx, sy);
    get_central_pixel_awd(o, cx, cy);
    get_central_clipping_awd(o, wx, wy);
    px = (x - wx) * sx + cx;
    py = (y - wy) * sy + cy;
}

void world_to_pixel_i4(const gt_output &o, float x, float y, std::int32_t &px, std::int32_t &py) {
    float rx, ry;
    world_to_pixel_r4(o, x, y, rx, ry);
    px = gt_nint(rx);
    py = gt_nint(ry);
}

void pixel_to_world_r4(const gt_output &o, float px, float py, float &x, float &y) {
    float sx, sy, cx, cy, wx, wy;
    get_scale_awd(o, sx, sy);
    get_central_pixel_awd(o, cx, cy);
    get_central_clipping_awd(o, wx, wy);
    x = (px - cx) / sx + wx;
    y = (py - cy) / sy + wy;
}

void pixel_to_world_i4(const gt_output &o, std::int32_t px, std::int32_t py, float &x, float &y) {
    pixel_to_world_r4(o, static_cast<float>(px), static_cast<float>(py), x, y);
}

void world_to_pixel_size_r4(const gt_output &o, float width, float height, float &pw, float &ph) {
    float sx, sy;
    get_scale_awd(o, sx, sy);
    pw = width * std::fabs(sx);
    ph = height * std::fabs(sy);
}

void world_to_pixel_size_i4(const gt_output &o, float width, float height, std::int32_t &pw, std::int32_t &ph) {
    float rw, rh;
    world_to_pixel_size_r4(o, width, height, rw, rh);
    pw = gt_nint(rw);
    ph = gt_nint(rh);
}

void pixel_to_world_size_r4(const gt_output &o, float pw, float ph, float &width, float &height) {
    float sx, sy;
    get_scale_awd(o, sx, sy);
    width = pw / sx;
    height = ph / sy;
}

void pixel_to_world_size_i4(const gt_output &o, std::int32_t pw, std::int32_t ph, float &width, float &height) {
    pixel_to_world_size_r4(o, static_cast<float>(pw), static_cast<float>(ph), width, height);
}

// ---------------------------------------------------------------- printers

namespace {
void line_i(std::string_view label, long long value) {
    char text[96];
    std::snprintf(text, sizeof text, "  %-22.*s%8lld", static_cast<int>(label.size()), label.data(), value);
    std::cout << text << '\n';
}
void line_s(std::string_view label, std::string_view value) {
    char text[64];
    std::snprintf(text, sizeof text, "  %-22.*s", static_cast<int>(label.size()), label.data());
    std::cout << text << orbu_trim(value) << '\n';
}
} // namespace

void print_gt_device(const gt_device &d) {
    line_i("Protocol:", d.protocol);
    line_i("Linit1:", d.init_length1);
    line_s("Init1:", d.init1);
    line_i("Linit2:", d.init_length2);
    line_s("Init2:", d.init2);
    line_i("Px1 (default):", d.px1);
    line_i("Px2 (default):", d.px2);
    line_i("Py1 (default):", d.py1);
    line_i("Py2 (default):", d.py2);
    char text[64];
    std::snprintf(text, sizeof text, "  %-22s%8.3f", "Rxy:", static_cast<double>(d.rxy));
    std::cout << text << '\n';
}

void print_gt_output(const gt_output &o) {
    auto pair = [](const char *label, const char *format, double a, double b) {
        char text[96];
        std::snprintf(text, sizeof text, format, label, a, b);
        std::cout << text << '\n';
    };
    pair("Px1, Px2 (actual):", "  %-22s%8.0f  %8.0f", o.px1, o.px2);
    pair("Py1, Py2 (actual):", "  %-22s%8.0f  %8.0f", o.py1, o.py2);
    pair("Gx1, Gx2:", "  %-22s%8.3f  %8.3f", o.gx1, o.gx2);
    pair("Gy1, Gy2:", "  %-22s%8.3f  %8.3f", o.gy1, o.gy2);
}

void orbu_protocol_reset_for_tests() {
    for (auto &o : orbu_protocol.all_outputs) {
        gt_output_reset(o);
        o = gt_output{};
    }
    orbu_protocol.cw_device = gt_device{};
    orbu_protocol.cw_output = &null_output();
    null_output().device = &orbu_protocol.cw_device;
}
