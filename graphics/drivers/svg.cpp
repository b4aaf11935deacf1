// The SVG driver: the tree as one SVG document in pixel coordinates, lines
// of at most 80 characters; a group per run of unchanged attributes holding
// polylines (lines and filled polygons), circles for points and images
// embedded as base64 PNG made by the PNG driver.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "graphics/colours/lut.h"
#include "graphics/drivers/drivers.h"
#include "graphics/message.h"
#include "graphics/outputs/bitmap.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/util.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

void gt_hardcopy_crop(gt_output &output, const orbu_directory *directory, bool &error);

namespace {
struct orbu_svg_t {
    int olun = 6;
    std::FILE *file = nullptr;
    std::string strbuf;
    int strpos = -1;
    bool newgrp = true;
    bool firstsvg = true;
    std::string svgpen_hexacode = "#000000";
    bool mysvg_dashed = false;
    std::array<float, 4> mysvg_pattern{};
    float mysvg_weight = 0.7f;
    bool mysvg_fill = false;
    std::string name;
    bool failed = false;
    int own_unit = 0;  // a unit the driver took for the interactive device
    int px1 = 0, px2 = 0, py1 = 0, py2 = 0;
};
orbu_svg_t svg;

std::string dec2(float v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
    return b;
}

void svg_write(std::string_view text) {
    if (!orbu_put_line(svg.file, text)) svg.failed = true;
}

// Writes the line being built and starts an empty one.
void flush_line() {
    svg_write(svg.strbuf);
    svg.strbuf.clear();
    svg.strpos = -1;
}

// Appends a part to the line, after a blank unless the line is empty.
void append(std::string_view part) {
    if (svg.strpos > 0) svg.strbuf += ' ';
    svg.strbuf += part;
    svg.strpos = static_cast<int>(svg.strbuf.size());
}

float x_scale(const gt_output &o) {
    float sx, sy;
    get_scale_awd(o, sx, sy);
    return std::fabs(sx);
}
} // namespace

void svg_image_inquire(int &levels, int &first, int &colour, int &redraw) {
    levels = 65536, first = -32768, colour = 1, redraw = 0;
}

void svg_zopen(std::string_view name_given, int unit, int px1, int px2, int py1, int py2, bool &error) {
    const std::string name(orbu_trim(name_given));
    svg.failed = false;
    if (unit != 6) {
        if (name.empty()) {
            orbu_message(seve.e, "SVG", "Missing file name");
            error = true;
            return;
        }
        const int status = zib_open(unit, name, "UNKNOWN", false);
        if (status != 0) {
            error = true;
            putios("E-SVG,  ", status);
            return;
        }
        svg.name = name;
    } else {
        svg.name = "standard output";
    }
    svg.file = orbu_unit_file(unit);
    if (!svg.file) {
        error = true;
        return;
    }
    svg.olun = unit;
    svg.strbuf.clear();
    svg.strpos = -1;
    svg.newgrp = true;
    svg.firstsvg = true;
    svg.px1 = px1, svg.px2 = px2, svg.py1 = py1, svg.py2 = py2;
    const int width = std::max(32, std::abs(px2 - px1) + 1), height = std::max(32, std::abs(py2 - py1) + 1);
    svg_write("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
              std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">");
}

void svg_open(gt_output &o, bool &error, orbu_directory *dir) {
    if (o.device) {
        int l, f, c, r;
        svg_image_inquire(l, f, c, r);
        o.device->image_colours = l, o.device->first_image_colour = f;
    }
    if (o.px1 == o.px2 && o.py1 == o.py2 && o.device)
        o.px1 = o.device->px1, o.px2 = o.device->px2, o.py1 = o.device->py1, o.py2 = o.device->py2;
    if (o.cropped && dir) gt_hardcopy_crop(o, dir, error);
    // The interactive device writes its named file on a unit of its own.
    if (o.unit == 6 && !orbu_trim(o.file).empty() && gt_protocol_of(o) == gt_protocol_svg && &o == orbu_protocol.cw_output) {
        int unit = 0;
        if (zib_getlun(unit) != 1) {
            error = true;
            return;
        }
        o.unit = unit;
        o.to_file = true;
        svg.own_unit = unit;
    }
    svg_zopen(o.file, o.unit, o.px1, o.px2, o.py1, o.py2, error);
}

void svg_stroke() {
    if (svg.strpos > 0) {
        svg_write(svg.strbuf + "\"/>");
        svg.strbuf.clear();
        svg.strpos = -1;
    }
    svg.firstsvg = true;
}

void svg_group_close() {
    svg_stroke();
    if (!svg.newgrp) {
        svg_write("</g>");
        svg.strbuf.clear();
        svg.strpos = 0;
        svg.newgrp = true;
    }
}

void svg_group_open() {
    svg.strbuf.clear();
    svg.strpos = 0;
    append("<g stroke=\"" + svg.svgpen_hexacode + "\"");
    if (svg.mysvg_dashed) {
        std::string d;
        for (std::size_t k = 0; k < 4; ++k) d += (k ? "," : "") + dec2(svg.mysvg_pattern[k]);
        append("stroke-dasharray=\"" + d + "\"");
    }
    if (svg.strpos > 59) flush_line();
    append("stroke-width=\"" + dec2(svg.mysvg_weight) + "\"");
    if (svg.strpos > 64) flush_line();
    append(svg.mysvg_fill ? "fill=\"" + svg.svgpen_hexacode + "\"" : std::string("fill=\"none\""));
    svg.strbuf += ">";
    svg_write(svg.strbuf);
    svg.strbuf.clear();
    svg.strpos = 0;
    svg.newgrp = false;
}

void svg_pen_rgb(int r, int g, int b) {
    char code[16];
    std::snprintf(code, sizeof code, "#%02X%02X%02X", r & 255, g & 255, b & 255);
    if (svg.svgpen_hexacode != code) {
        svg_group_close();
        svg.svgpen_hexacode = code;
    }
}

void svg_dash(const gt_output &o, bool dashed, const std::array<float, 4> &pattern) {
    std::array<float, 4> p = svg.mysvg_pattern;
    if (dashed) {
        const float s = x_scale(o);
        for (std::size_t k = 0; k < 4; ++k) p[k] = pattern[k] * s;
    }
    if (dashed != svg.mysvg_dashed || (dashed && p != svg.mysvg_pattern)) svg_group_close();
    svg.mysvg_dashed = dashed;
    svg.mysvg_pattern = p;
}

void svg_weigh(const gt_output &o, float w) {
    float width = w * x_scale(o);
    if (width <= 0.7f) width = 0.7f;
    if (width != svg.mysvg_weight) {
        svg_group_close();
        svg.mysvg_weight = width;
    }
}

void svg_setfill(bool fill) {
    if (fill != svg.mysvg_fill) {
        svg_group_close();
        svg.mysvg_fill = fill;
    }
}

void svg_lineto(const gt_output &o, float x, float y) {
    if (svg.strpos > 63) {
        svg_write(svg.strbuf);
        svg.strbuf.clear();
        svg.strpos = -1;
    }
    float px, py;
    world_to_pixel_r4(o, x, y, px, py);
    auto limit = [](float v, float lo, float hi) { return v <= lo ? lo : std::min(v, hi); };
    px = limit(px, static_cast<float>(o.px1) + 0.01f, static_cast<float>(o.px2) + 1.0f);
    py = limit(py, static_cast<float>(o.py2) + 0.01f, static_cast<float>(o.py1) + 1.0f);
    const std::string vertex = dec2(px) + "," + dec2(py);
    if (svg.strpos > 0 && svg.strbuf.back() != '"') svg.strbuf += ' ';
    svg.strbuf += vertex;
    svg.strpos = static_cast<int>(svg.strbuf.size());
}

void svg_moveto(const gt_output &o, float x, float y, bool fill) {
    if (!svg.file) return;
    svg_stroke();
    svg_setfill(fill);
    if (svg.newgrp) svg_group_open();
    svg.strbuf = "<polyline points=\"";
    svg.strpos = static_cast<int>(svg.strbuf.size()) - 1;
    svg_lineto(o, x, y);
    svg.firstsvg = false;
}

void svg_fill(const gt_output &o, int n, const float *x, const float *y) {
    if (!svg.file || n < 1) return;
    svg_moveto(o, x[0], y[0], true);
    for (int i = 1; i < n; ++i) svg_lineto(o, x[i], y[i]);
}

void svg_points(const gt_output &o, int n, const float *x, const float *y) {
    if (!svg.file || n < 1) return;
    svg_group_close();
    auto circle = [&](int i) {
        float px, py;
        world_to_pixel_r4(o, x[i], y[i], px, py);
        return "<circle cx=\"" + dec2(px) + "\" cy=\"" + dec2(py) + "\" r=\".4\"";
    };
    if (n == 1) return svg_write(circle(0) + " stroke=\"" + svg.svgpen_hexacode + "\"/>");
    svg_write("<g stroke=\"" + svg.svgpen_hexacode + "\">");
    for (int i = 0; i < n; ++i) svg_write(circle(i) + "/>");
    svg_write("</g>");
}

void svg_close(bool &error) {
    if (!svg.file) return;
    svg_stroke();
    svg_group_close();
    svg_write("</svg>");
    if (std::fflush(svg.file) != 0 || std::ferror(svg.file)) svg.failed = true;
    if (svg.olun != 6) zib_close(svg.olun);
    if (svg.own_unit != 0) zib_frelun(svg.own_unit);
    svg.own_unit = 0;
    svg.file = nullptr;
    if (svg.failed) {
        orbu_message(seve.e, "SVG", "Write error on " + svg.name);
        error = true;
    }
}

void gti_svgimage(gt_output &o, const gt_image &im, bool &error) {
    if (!svg.file) return;
    const auto &p = im.planes[0];
    gt_output t;
    gt_output_reset(t);
    t.device = o.device;
    t.to_file = false;
    t.file.clear();
    t.unit = svg.olun;
    t.px1 = 1, t.px2 = static_cast<int>(p.nx), t.py1 = 1, t.py2 = static_cast<int>(p.ny);
    // The image's world box: its pixel edges on the page.
    const auto &cv = im.conversion;
    const auto &pos = im.position;
    const auto &ub = im.limits;
    const float fx = (pos[1] - pos[0]) / (ub[1] - ub[0]), fy = (pos[3] - pos[2]) / (ub[3] - ub[2]);
    auto page_x = [&](float pixel) { return fx * ((cv[1] + cv[2] * (pixel - cv[0])) - ub[0]) + pos[0]; };
    auto page_y = [&](float pixel) { return fy * ((cv[4] + cv[5] * (pixel - cv[3])) - ub[2]) + pos[2]; };
    const float xa = page_x(0.5f), xb = page_x(static_cast<float>(p.nx) + 0.5f);
    const float ya = page_y(0.5f), yb = page_y(static_cast<float>(p.ny) + 0.5f);
    t.gx1 = std::min(xa, xb), t.gx2 = std::max(xa, xb), t.gy1 = std::min(ya, yb), t.gy2 = std::max(ya, yb);
    // Only the part on the SVG page is shown.
    t.gx1 = std::max(t.gx1, o.gx1), t.gx2 = std::min(t.gx2, o.gx2), t.gy1 = std::max(t.gy1, o.gy1), t.gy2 = std::min(t.gy2, o.gy2);
    if (!(t.gx1 < t.gx2 && t.gy1 < t.gy2)) return;
    t.background = 1;
    t.colour = o.colour;
    t.transparent = t.cropped = t.noblank = false;
    bool e = false;
    png_open(t, e, nullptr);
    if (e) return;
    const gt_image_clip c = clip_image(t, p.nx, p.ny, im.conversion, im.position, im.limits, false, 1.0f);
    if (!c.visible) return png_abandon(t);
    const gt_lut &lut = im.lut ? *im.lut : orbu_plot.gbl_colormap;
    gt_bitmap bm;
    bm.nx = c.window[0], bm.ny = c.window[1], bm.x0 = c.window[2], bm.y0 = c.window[3];
    bm.ax = c.transform[0], bm.bx = c.transform[1], bm.ay = c.transform[2], bm.by = c.transform[3];
    bm.image = &im;
    const std::size_t n = static_cast<std::size_t>(std::max(bm.nx, 1)) * static_cast<std::size_t>(std::max(bm.ny, 1));
    bool ok = true;
    for (int k = 0; k < (im.is_rgb ? 3 : 1); ++k) {
        bm.planes[static_cast<std::size_t>(k)] = new (std::nothrow) std::uint16_t[n];
        if (!bm.planes[static_cast<std::size_t>(k)]) ok = false;
    }
    if (!ok) {
        orbu_message(seve.e, "SVG", "Memory allocation failure");
    } else {
        // The box's corner (x1, y2) is the image's top left corner in SVG.
        svg_stroke();
        float x1, y1, x2, y2;
        world_to_pixel_r4(o, t.gx1, t.gy2, x1, y1);
        world_to_pixel_r4(o, t.gx2, t.gy1, x2, y2);
        const orbu_png_box place = {x1, y1, std::fabs(x2 - x1), std::fabs(y2 - y1)};
        gti_pngmap(im, t, bm, lut);
        png_close(t, &place, e);
        if (e) error = true, svg.failed = true;
    }
    for (auto *&plane : bm.planes) delete[] plane, plane = nullptr;
    if (!ok) png_abandon(t);
}
