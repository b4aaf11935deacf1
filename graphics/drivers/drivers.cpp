// The driver tables of the three hardcopy protocols, and the text output
// shared by the PostScript and SVG drivers.
#include "graphics/drivers/drivers.h"

#include <cstdio>

#include "graphics/outputs/dispatch.h"
#include "system/lun.h"

std::FILE *orbu_unit_file(int unit) { return unit == 6 ? stdout : zib_unit_stream(unit); }

bool orbu_put_line(std::FILE *file, std::string_view text) {
    if (!file) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fputc('\n', file) != EOF;
    return ok && !std::ferror(file);
}

namespace {
void store_inquiry(gt_device &d, int levels, int first, int colour, int redraw) {
    d.image_colours = levels;
    d.first_image_colour = first;
    d.image_cap3 = colour;
    d.image_cap4 = redraw;
}

const gt_driver postscript_driver = [] {
    gt_driver d;
    d.open = [](gt_output &o, orbu_directory *dir, bool &error) { ps_open(o, dir, error); };
    d.close = [](gt_output &, bool &error) { ps_close(error); };
    d.move = [](gt_output &, float x, float y) { ps_moveto(x, y); };
    d.draw = [](gt_output &, float x, float y) { ps_lineto(x, y); };
    d.points = [](gt_output &, int n, const float *x, const float *y) { ps_points(n, x, y); };
    d.fill = [](gt_output &, int n, const float *x, const float *y) { ps_fill(n, x, y); };
    d.image = [](gt_output &o, const gt_image &image) { gti_psimage(o, image); };
    d.dash = [](gt_output &, bool dashed, const std::array<float, 4> &p) { ps_dash(dashed, p); };
    d.weight = [](gt_output &, float w) { ps_weigh(w); };
    d.colour = [](gt_output &, int r, int g, int b) { ps_pen_rgb(r, g, b); };
    d.trace = [](gt_output &, std::string_view text) { ps_trace(text); };
    d.inquire = [](gt_device &dev) {
        int l, f, c, r;
        ps_image_inquire(l, f, c, r);
        store_inquiry(dev, l, f, c, r);
    };
    d.hard = [](gt_output &o) { ps_hard(o); };
    return d;
}();

const gt_driver svg_driver = [] {
    gt_driver d;
    d.open = [](gt_output &o, orbu_directory *dir, bool &error) { svg_open(o, error, dir); };
    d.close = [](gt_output &, bool &error) { svg_close(error); };
    d.move = [](gt_output &o, float x, float y) { svg_moveto(o, x, y, false); };
    d.draw = [](gt_output &o, float x, float y) { svg_lineto(o, x, y); };
    d.points = [](gt_output &o, int n, const float *x, const float *y) { svg_points(o, n, x, y); };
    d.fill = [](gt_output &o, int n, const float *x, const float *y) { svg_fill(o, n, x, y); };
    d.image = [](gt_output &o, const gt_image &image) {
        bool e = false;
        gti_svgimage(o, image, e);
    };
    d.dash = [](gt_output &o, bool dashed, const std::array<float, 4> &p) { svg_dash(o, dashed, p); };
    d.weight = [](gt_output &o, float w) { svg_weigh(o, w); };
    d.colour = [](gt_output &, int r, int g, int b) { svg_pen_rgb(r, g, b); };
    d.inquire = [](gt_device &dev) {
        int l, f, c, r;
        svg_image_inquire(l, f, c, r);
        store_inquiry(dev, l, f, c, r);
    };
    return d;
}();

const gt_driver png_driver = [] {
    gt_driver d;
    d.open = [](gt_output &o, orbu_directory *dir, bool &error) { png_open(o, error, dir); };
    d.close = [](gt_output &o, bool &error) { png_close(o, nullptr, error); };
    d.move = [](gt_output &o, float x, float y) { png_moveto(o, x, y); };
    d.draw = [](gt_output &o, float x, float y) { png_lineto(o, x, y); };
    d.points = [](gt_output &o, int n, const float *x, const float *y) { png_points(o, n, x, y); };
    d.fill = [](gt_output &o, int n, const float *x, const float *y) { png_fill(o, n, x, y); };
    d.image = [](gt_output &o, const gt_image &image) { gti_pngimage(o, image); };
    d.weight = [](gt_output &o, float w) { png_weigh(o, static_cast<int>(w)); };
    d.colour = [](gt_output &o, int r, int g, int b) { png_pen_rgb(o, r, g, b); };
    d.invert = [](gt_output &o) { png_pen_negative(o); };
    d.inquire = [](gt_device &dev) {
        int l, f, c, r;
        png_image_inquire(l, f, c, r);
        store_inquiry(dev, l, f, c, r);
    };
    d.hard = [](gt_output &o) { png_hard(o); };
    return d;
}();
} // namespace

void orbu_install_hardcopy_drivers() {
    gt_driver_install(gt_protocol_postscript, &postscript_driver);
    gt_driver_install(gt_protocol_svg, &svg_driver);
    gt_driver_install(gt_protocol_png, &png_driver);
}
